#pragma once

#include "base/types.h"

#include <string>

namespace korvo {

inline constexpr const char* versionText = "Korvo v1.40";

/// The values of `g_softwareMode`: what becomes of the second host line of every ST line.
enum LineMode : i32 { LINES_NORMAL, LINES_HALF, LINES_INTERLACE, LINES_BLEND };

/// Everything that Korvo.ini keeps besides the ROM list. Fields are spelt like their keys, and hold
/// whatever number the file gave: users of a field must not assume that it is in range.
struct Settings {
    // [Graphics]
    i32 ForceVBLSync = 0; ///< In full screen, pace by the display instead of the sound card.
    i32 FrameSkip = 0;    ///< Further vertical blanks to wait for with ForceVBLSync.
    i32 VideoDevice = 0;  ///< Only kept.
    i32 VideoAdapter = 0;
    i32 VideoRefresh = 0;
    bool bFullscreen = false; ///< For the next start; the mode in force is the display's.
    bool bAskFullscreen = true;
    i32 bConfirmQuit = 1;
    i32 bForceDesktop = 0;
    i32 nCurrentSlot = -1;

    // [Machine]
    i32 RAMSize = 2; ///< 512 KB, 1 MB, 2 MB.
    i32 FastDisk = 0;
    i32 YMSound = 1;
    i32 bDacSound = 1;
    i32 bLowPass = 1;
    i32 bProfile = 0;
    i32 bSoundDebug = 0;
    i32 DiskSound = 1;
    i32 Machine = 0;   ///< Bit 0 selects the STE.
    i32 bDontShow = 0; ///< Only kept.
    i32 bSoundStickyFocus = 0;
    i32 bDefautMemRun = 1;
    i32 bUseJoystick = 0;
    i32 bArrowForJoystick = 1;
    bool bUseTexture = false;
    bool bUseTextureFiltering = false;
    i32 g_softwareMode = LINES_HALF;

    // [Disks]
    std::string DriveA;
    std::string DriveB; ///< Only kept.
    std::string Directory;
    i32 AutoInsertDiskA = 1;
    i32 FloppyAProtected = 0;
    i32 AutoAskReset = 1;
};

inline Settings settings;

inline constexpr i32 MAX_FRAME_SKIP = 9;

/// The most characters that DriveA, DriveB and Directory hold.
inline constexpr std::size_t MAX_SETTING_PATH = 511;

inline bool isSte() {
    return settings.Machine & 1;
}

} // namespace korvo
