#pragma once

namespace korvo {

void dbgPageDraw();

} // namespace korvo
