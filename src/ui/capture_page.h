// The capture page: the ten snapshot slots, the screenshot of the moment that F12 was pressed, and the
// sound recorder. The ST stands still meanwhile, so a recording gets its sound from the runs that follow.

#pragma once

#include "capture/screenshot.h"

namespace korvo {

/// Last as long as the program runs.
struct CaptureChoices {
    bool screenshotGif = true;
    bool recordWav = true;
    bool waitYmWrite = true; ///< Only kept: a YM recording always waits.
};

struct CapturePage {
    bool slotHoldsSnapshot = false; ///< Looked up whenever the page opens or the slot is chosen or changed.
    const Thumbnail* preview = &screenCapture.thumbnail;
    std::string caption;
    std::string recordingStatus;
};

inline CaptureChoices captureChoices;
inline CapturePage capturePage;

void capturePageOpen();
void capturePageDraw();

/// Sets nCurrentSlot, which the next three need.
void captureChooseSlot(int slot);
void captureLoadSlot();
void captureOverwriteSlot();
void captureEraseSlot();

void captureSaveScreenshot();
void captureToggleRecording();

} // namespace korvo
