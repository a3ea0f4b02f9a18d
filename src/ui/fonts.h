// The menu's fonts. They are rendered at the screen's real size, and hold only Latin-1 and the characters
// that have been asked for, so that a name in any script costs no more than its own letters.

#pragma once

#include <imgui.h>

#include <string_view>

namespace korvo {

/// A character of Fixed is 8 units wide.
enum class Font { Normal, Bold, Fixed, Large, Small };

/// Renders the fonts again if the scale or the characters have changed. Comes between frames.
void fontsPrepare();

/// A character of the text that the font lacks will be there in the next frame.
ImFont& fontFor(std::string_view text, Font font);

/// In units of the canvas.
float fontHeight(Font font);

} // namespace korvo
