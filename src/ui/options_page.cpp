/*
 * Holds what the options page does beyond drawing: it builds the page's lists when the page opens,
 * and carries out the choices that need more than a plain write to settings. A choice goes to
 * settings at once; some then reach the running machine through a further call, while others, by
 * way of setForNextStart, tell the user that a restart is needed.
 */
#include "ui/options_page.h"

#include "base/settings.h"
#include "base/text.h"
#include "chips/video/video.h"
#include "host/display.h"
#include "host/input.h"
#include "machine/memory_maps.h"
#include "ui/dialogs.h"
#include "ui/rom_table.h"

#include <algorithm>
#include <utility>

namespace korvo {
namespace {

void showNotice(const char* text) {
    showMessage(MessageKind::Note, "Korvo Message", text);
}

/// For the settings that are read only when the program starts.
template <class T> void setForNextStart(T& setting, std::type_identity_t<T> value) {
    // exchange hands back the old value, so choosing what is already set gives no notice.
    if (std::exchange(setting, value) != value)
        showNotice("You must restart Korvo to validate that change.");
}

void optionsFillAdapterLists() {
    for (const AdapterInfo& adapter : display.adapters)
        optionsPage.adapterLines.push_back(adapter.description);
    for (const i32 rate : display.selectedAdapter->refreshRates) {
        if (rate == settings.VideoRefresh)
            optionsPage.refreshRateLine = static_cast<int>(optionsPage.refreshRateLines.size());
        optionsPage.refreshRateLines.push_back(formatText("%d Hz", rate));
    }
    settings.VideoRefresh = display.selectedAdapter->refreshRateAt(optionsPage.refreshRateLine);
}

} // namespace

void optionsPageOpen() {
    // Emptied first, because the lists are filled by appending and would double each time the page
    // is opened.
    optionsPage = {};
    optionsPage.fullscreenControls = settings.bFullscreen;
    optionsFillAdapterLists();
    romTableOpen();
}

void optionsChooseAdapter(int line) {
    setForNextStart(settings.VideoAdapter, line);
}

void optionsChooseRefreshRate(int line) {
    optionsPage.refreshRateLine = line;
    setForNextStart(settings.VideoRefresh, display.selectedAdapter->refreshRateAt(line));
}

void optionsChooseRendering(bool texture) {
    if (!texture || display.texturesReady)
        settings.bUseTexture = texture;
}

void optionsChooseMachine(bool ste) {
    if (ste)
        showMessage(MessageKind::Warning, "Warning !",
                    "Korvo STE mode is far to be perfect. Use STFM mode with TOS 1.0 if you encounter "
                    "compatibility problem.");
    settings.Machine = ste;
    videoKeepMachineColourBits();
}

void optionsChooseRamSize(i32 size) {
    settings.RAMSize = size;
    setRamSize(size);
}

void optionsToggleStickyFocus() {
    setForNextStart(settings.bSoundStickyFocus, !settings.bSoundStickyFocus);
}

void optionsToggleArrowKeys() {
    settings.bArrowForJoystick = !settings.bArrowForJoystick;
    dinputMapArrowKeys();
}

void optionsToggleFullscreen() {
    setForNextStart(settings.bFullscreen, !settings.bFullscreen);
}

void optionsToggleForceDesktop() {
    if (!settings.bForceDesktop)
        showNotice("The screen will be streched to the desktop resolution only in GPU mode. (not CPU)");
    setForNextStart(settings.bForceDesktop, !settings.bForceDesktop);
}

void optionsStepFrameSkip(int step) {
    // Summed in 64 bits so that the addition can't overflow; 0 with a step of -1 stays 0.
    settings.FrameSkip = static_cast<i32>(std::clamp<i64>(i64{settings.FrameSkip} + step, 0, MAX_FRAME_SKIP));
}

} // namespace korvo
