/*
 * Draws the capture page and passes clicks straight to the page's actions. Each frame it reads
 * settings, captureChoices, capturePage and activeRecorder anew and keeps nothing itself. The
 * slots and the screenshot button come before the preview because their clicks can point it at
 * another picture, which then shows in the same frame.
 */
#include "base/settings.h"
#include "base/text.h"
#include "capture/recorder.h"
#include "capture/snapshot.h"
#include "ui/capture_page.h"
#include "ui/widgets.h"

namespace korvo {
namespace {

constexpr Box SLOTS = PAGE.at(7, 2, 101, 0);
// The corner is in dialog units but the size in canvas units, so the picture is not stretched: 115
// and 17 give x = 172 and, below the menu bar's 64, y = 91.
constexpr Box PREVIEW = PAGE.at(115, 17, 0, 0).part(0, 0, THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
constexpr Box SCREENSHOT = PAGE.at(390, 2, 137, 0);
constexpr Box RECORDER = PAGE.at(7, 214, 520, 0);
constexpr Box TAPE_RECORDER = PAGE.at(436, 247, 0, 0).part(0, 0, 128, 106);

void capturePaintPreview(const Thumbnail& picture) {
    // The picture is stored from the bottom up.
    ImGui::GetWindowDrawList()->AddImage(platform.gui->setPicture(picture, THUMBNAIL_WIDTH),
                                         PREVIEW.topLeft(), PREVIEW.bottomRight(), {0, 1}, {1, 0});
    // A negative inset grows the box, so the frame lies one unit outside the picture.
    outlineBox(PREVIEW.inset(-1, -1), EDGE_COLOUR);
    label(PREVIEW.part(0, -24, PREVIEW.width, 22), capturePage.caption);
}

void drawSlots() {
    heading(SLOTS, Icon::Chip, "Memory Snapshot :");
    Rows rows(PAGE.at(10, 24, 60, 0), 19);
    for (int slot = 0; slot < SNAPSHOT_SLOTS; ++slot)
        if (radioButton(rows.next(), formatText("Slot %d", slot + 1), settings.nCurrentSlot == slot))
            captureChooseSlot(slot);
    // Loading and erasing need a snapshot in the slot, overwriting only a chosen slot.
    if (button(PAGE.at(7, 147, 101, 15), "Load && Run Slot !", capturePage.slotHoldsSnapshot))
        captureLoadSlot();
    if (button(PAGE.at(7, 167, 101, 15), "Overwrite Slot", settings.nCurrentSlot >= 0))
        captureOverwriteSlot();
    if (button(PAGE.at(7, 187, 101, 15), "Erase Slot", capturePage.slotHoldsSnapshot))
        captureEraseSlot();
}

void drawScreenshot() {
    heading(SCREENSHOT, Icon::Camera, "Screen Shot :");
    label(PAGE.at(390, 25, 65, 10), "Picture Format :", {MUTED_COLOUR});
    if (const auto gif = eitherOr(PAGE.at(459, 25, 68, 10), "TGA", "GIF", captureChoices.screenshotGif))
        captureChoices.screenshotGif = *gif;
    if (button(PAGE.at(390, 44, 137, 15), "Save Screenshot"))
        captureSaveScreenshot();
}

void drawRecorder() {
    heading(RECORDER, Icon::Speaker, "Sound Recorder");
    label(PAGE.at(7, 237, 101, 10), "Sound Format", {MUTED_COLOUR});
    // The second choice is YM, while the setting is true for WAV, hence the negation both ways:
    // picking YM yields true and stores false.
    if (const auto ym = eitherOr(PAGE.at(10, 250, 80, 10), "WAV", "YM", !captureChoices.recordWav))
        captureChoices.recordWav = !*ym;
    settingBox(PAGE.at(10, 265, 98, 10), "Wait YM write", captureChoices.waitYmWrite);
    // Comes before the status label, so a click's outcome is shown in the same frame.
    if (button(PAGE.at(7, 283, 101, 15), activeRecorder ? "Stop Recording" : "Start Recording"))
        captureToggleRecording();

    label(PAGE.at(115, 237, 275, 10), "Recording Status :", {MUTED_COLOUR});
    label(PAGE.at(115, 250, 310, 10), capturePage.recordingStatus);
    drawTapeRecorder(TAPE_RECORDER, activeRecorder.has_value());
}

} // namespace

void capturePageDraw() {
    drawSlots();
    drawScreenshot();
    capturePaintPreview(*capturePage.preview);
    drawRecorder();
}

} // namespace korvo
