// One-line messages, drawn in white over the top of the picture while bProfile is set.

#pragma once

#include "host/host_frame.h"

#include <array>
#include <optional>
#include <string>

namespace korvo {

struct OsdMessage {
    bool used = false;
    std::string text;
    std::optional<i64> expiryMs;
    bool blink = false;
};

inline std::array<OsdMessage, 8> osdSlots;

/// The two slots that the program opens at its start and never frees.
inline constexpr int OSD_FLOPPY_SLOT = 0;
inline constexpr int OSD_PROFILE_SLOT = 1;

inline constexpr i32 OSD_PERMANENT = -1;

/// Shows a message for `ms` in the first free slot, or else in slot 0, and returns the slot.
int osdAdd(std::string_view text, i32 ms, bool blink);
/// These two ignore a slot that is not in use.
void osdSetText(int slot, std::string_view text);
void osdRemove(int slot);

/// Draws the messages and frees those whose time is up.
void osdDraw(const HostFrame& frame);

} // namespace korvo
