// The instruction stream. It is read straight from the host memory of one fetch region. A jump only moves
// the position: the run loop looks for another region when it finds that the position has left this one.

#pragma once

#include "base/bits.h"
#include "cpu/exec_state.h"
#include "cpu/regions.h"

namespace korvo::m68k {

inline u32 addressAt(std::size_t position) {
    return exec.fetchLow + static_cast<u32>(position);
}

/// Past the opcode and the extension words taken so far.
inline u32 currentPc() {
    return addressAt(exec.fetchPosition);
}

inline void jumpTo(u32 address) {
    exec.fetchPosition = address - exec.fetchLow;
}

inline void jumpBy(i32 distance) {
    exec.fetchPosition += distance;
}

inline u32 fetchLimitOf(const FetchRegion& region) {
    return (region.high | 1) - region.low;
}

/// The word of code at any address, or all ones if no fetch region holds the whole of it.
[[gnu::cold, gnu::pure]] u16 codeWordAt(u32 address);

inline u16 fetchWord() {
    const std::size_t position = exec.fetchPosition;
    exec.fetchPosition = position + 2;
    if (position >= exec.fetchLimit)
        return codeWordAt(addressAt(position));
    return loadRaw<u16>(exec.fetchBase + position);
}

inline u32 fetchLong() {
    const u16 high = fetchWord();
    return makeLong(high, fetchWord());
}

} // namespace korvo::m68k
