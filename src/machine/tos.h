// Fills the two ROM areas of the machine block from files.

#pragma once

#include "base/result.h"
#include "base/types.h"

namespace korvo {

/// Of the TOS that was installed last.
inline std::string tosPath;
/// Cleared by a failed tosLoad(). The machine is not run without it.
inline bool tosLoaded = false;

/// A file that can be mapped where its header says.
struct TosImage {
    std::string path;
    u32 base = 0;
    Bytes contents;
};

/// Reads and checks an image without touching the machine.
Result<TosImage> tosRead(const std::string& path);
/// Maps the image and copies its reset vectors to address 0. Makes no reset.
void tosInstall(const TosImage& image);
/// Both of the above. A failure leaves the ROM area and the maps as they were.
Status tosLoad(const std::string& path);

/// Copies the first two longs of the TOS to address 0.
void tosRestoreResetVectors();

/// Fills the cartridge area from the active cartridge, and with $FF as far as there is none. Fails when the
/// active cartridge's file cannot be read, which leaves the area all $FF.
Status cartridgeLoad();

} // namespace korvo
