#pragma once

namespace korvo {

void menuBarDraw();

} // namespace korvo
