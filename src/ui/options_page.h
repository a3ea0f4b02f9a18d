// The options page. Every control writes its setting at once; here are those that do more than that.

#pragma once

#include "base/types.h"

#include <string>

namespace korvo {

struct OptionsPage {
    std::vector<std::string> adapterLines;
    std::vector<std::string> refreshRateLines; ///< Of the adapter in use, whichever is chosen for next time.
    int refreshRateLine = 0;
    bool fullscreenControls = false; ///< Whether they are enabled: bFullscreen as the page found it.
};

inline OptionsPage optionsPage;

/// Replaces a VideoRefresh that the adapter does not offer.
void optionsPageOpen();
void optionsPageDraw();

void optionsChooseAdapter(int line);
void optionsChooseRefreshRate(int line);
void optionsChooseRendering(bool texture);
void optionsChooseMachine(bool ste);
void optionsChooseRamSize(i32 size);
void optionsToggleStickyFocus();
void optionsToggleArrowKeys();
void optionsToggleFullscreen();
void optionsToggleForceDesktop();
void optionsStepFrameSkip(int step);

} // namespace korvo
