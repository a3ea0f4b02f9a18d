// How a source's event becomes an interrupt. Inline, because the scheduler asks several times in every line.

#pragma once

#include "chips/mfp/mfp.h"
#include "cpu/cpu.h"

namespace korvo {

inline constexpr int MFP_LEVEL = 6;

inline constexpr u8 VR_VECTOR_BASE = 0xF0;
/// A channel stays in service, and holds off itself and all below it, until its handler says otherwise.
inline constexpr u8 VR_SOFTWARE_END = 0x08;

/// The pairs of registers with a bit for each channel: 15-8 in the A register, 7-0 in the B register.
enum class MfpFlag : u8 { Enabled = IERA, Pending = IPRA, InService = ISRA, Unmasked = IMRA };

constexpr u8 mfpFlagRegister(MfpFlag flag, MfpChannel channel) {
    return lowByte(static_cast<u8>(flag) + (channel >= MfpChannel::TimerB ? 0 : IERB - IERA));
}

constexpr u8 mfpChannelBit(MfpChannel channel) {
    return lowByte(1 << static_cast<u8>(channel) % 8);
}

inline bool mfpIs(MfpFlag flag, MfpChannel channel) {
    return mfp[mfpFlagRegister(flag, channel)] & mfpChannelBit(channel);
}

inline void mfpSet(MfpFlag flag, MfpChannel channel) {
    mfp[mfpFlagRegister(flag, channel)] |= mfpChannelBit(channel);
}

inline void mfpClear(MfpFlag flag, MfpChannel channel) {
    mfp[mfpFlagRegister(flag, channel)] &= lowByte(~mfpChannelBit(channel));
}

/// Unmasked, and with no channel at or above it in service.
inline bool mfpMayInterrupt(MfpChannel channel) {
    return mfpIs(MfpFlag::Unmasked, channel) &&
           makeWord(mfp[ISRA], mfp[ISRB]) >> static_cast<u8>(channel) == 0;
}

/// Whether an earlier event has been held back and could be requested now.
inline bool mfpIsWaiting(MfpChannel channel) {
    return mfpIs(MfpFlag::Pending, channel) && mfpIs(MfpFlag::Enabled, channel) && mfpMayInterrupt(channel);
}

/// False while the CPU has yet to take the MFP's last request.
inline bool mfpRequest(MfpChannel channel) {
    const int vector = (mfp[VR] & VR_VECTOR_BASE) | static_cast<u8>(channel);
    if (cpuRaiseInterrupt(MFP_LEVEL, vector) != InterruptRequest::Recorded)
        return false;
    mfpClear(MfpFlag::Pending, channel);
    if (mfp[VR] & VR_SOFTWARE_END)
        mfpSet(MfpFlag::InService, channel);
    return true;
}

/// The event of an enabled channel. True when its interrupt was requested; otherwise it is left pending.
inline bool mfpSignal(MfpChannel channel) {
    if (mfpMayInterrupt(channel) && mfpRequest(channel))
        return true;
    mfpSet(MfpFlag::Pending, channel);
    return false;
}

} // namespace korvo
