#pragma once

#include "ui/canvas.h"

namespace korvo {

void menuBarDraw();

} // namespace korvo
