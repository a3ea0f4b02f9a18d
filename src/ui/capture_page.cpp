/*
 * Carries out what the capture page's controls ask for and keeps the shared capturePage in step
 * with the files. Overwriting and erasing look the slot up again afterwards, while a successful
 * load sets the machine running. Results reach the user as a message box or as the caption and
 * status texts on the page.
 */
#include "ui/capture_page.h"

#include "base/settings.h"
#include "base/text.h"
#include "capture/recorder.h"
#include "capture/snapshot.h"
#include "ui/dialogs.h"
#include "ui/menu.h"

namespace korvo {
namespace {

// Slots count from 0 in the settings and from 1 on the screen.
int slotNumber() {
    return settings.nCurrentSlot + 1;
}

void report(std::string text) {
    showMessage(MessageKind::Note, versionText, std::move(text));
}

void reportFailure(const char* verb, const Status& status) {
    report(formatText("ERROR: Unable to %s slot %d\n%s", verb, slotNumber(), status.reason().c_str()));
}

std::string startRecording() {
    const Status started =
        recorderStart(captureChoices.recordWav ? RecordingFormat::Wav : RecordingFormat::Ym);
    // The recorder, and with it the path, is read only once the start has succeeded.
    return started ? formatText("Recording music file %s ...", activeRecorder->path.c_str())
                   : started.reason();
}

std::string stopRecording() {
    const Result<Path> file = recorderStop();
    return file ? formatText("Music file %s saved.", file->c_str()) : file.reason();
}

/// Whether the chosen slot's file is there to be loaded or erased, now. Leaves its picture in
/// screenCapture.loadedThumbnail, black for an empty slot.
bool slotIsFilled() {
    // With no slot chosen, which is a negative number, no file is read and the loaded picture
    // stays as it was.
    return settings.nCurrentSlot >= 0 && snapshotReadSlotThumbnail(settings.nCurrentSlot);
}

/// Shows the chosen slot as its file is.
void showSlot() {
    capturePage.slotHoldsSnapshot = slotIsFilled();
    capturePage.preview = &screenCapture.loadedThumbnail;
}

} // namespace

void capturePageOpen() {
    capturePage = {};
    // Not showSlot(): the reset has just pointed the preview at the screenshot, and there it stays
    // until a slot is chosen.
    capturePage.slotHoldsSnapshot = slotIsFilled();
    capturePage.caption = formatText("Screen Shot Preview (%d colour%s) :", screenCapture.colourCount,
                                     screenCapture.colourCount == 1 ? "" : "s");
    if (activeRecorder)
        capturePage.recordingStatus = "SOUND is actually recording !";
}

void captureChooseSlot(int slot) {
    settings.nCurrentSlot = slot;
    showSlot();
}

void captureLoadSlot() {
    if (const Status loaded = snapshotLoadSlot(settings.nCurrentSlot))
        menuRun();
    else
        reportFailure("load", loaded);
}

void captureOverwriteSlot() {
    if (const Status saved = snapshotSaveSlot(settings.nCurrentSlot))
        report(formatText("Slot %d has been overwritten.", slotNumber()));
    else
        reportFailure("owerwrite", saved);
    // Looked up after a failure as well, so the page follows the file and not the hoped-for
    // result.
    showSlot();
}

void captureEraseSlot() {
    if (const Status erased = snapshotEraseSlot(settings.nCurrentSlot); !erased)
        reportFailure("erase", erased);
    showSlot();
}

void captureSaveScreenshot() {
    // Filled in by screenshotSave(), and named in the caption on success and failure alike.
    Path name;
    const Status saved = screenshotSave(captureChoices.screenshotGif, name);
    capturePage.caption = formatText(saved ? "%s saved." : "ERROR: Unable to create %s !", name.c_str());
    capturePage.preview = &screenCapture.thumbnail;
}

void captureToggleRecording() {
    capturePage.recordingStatus = activeRecorder ? stopRecording() : startRecording();
}

} // namespace korvo
