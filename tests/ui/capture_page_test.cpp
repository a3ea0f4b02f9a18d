#include "menu_fixture.h"

#include "capture/recorder.h"
#include "ui/capture_page.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;

constexpr const char* SLOT_3 = "MemoryShot/KorvoMemoryShot_3.Korvo";
constexpr u16 RED = 0x7C00;

class Capture : public MenuFixture {
protected:
    Capture() {
        captureChoices = {};
        screenCapture = {};
        screenCapture.thumbnail.fill(RED);
        loadTos();
        resetMachine(true);
        menuShowPage(MenuPage::Capture);
    }

    static void fillSlot3() {
        captureChooseSlot(2);
        captureOverwriteSlot();
        ASSERT_EQ(answer(), "Korvo v1.40|Slot 3 has been overwritten.");
    }

    void runAWhile() {
        menuRun();
        machine.runFrames(5);
        setRunState(RunState::Menu);
        menuShowPage(MenuPage::Capture);
    }
};

TEST_F(Capture, ASlotIsSavedPreviewedLoadedAndErased) {
    markRam();
    fillSlot3();
    captureChooseSlot(0);
    EXPECT_FALSE(capturePage.slotHoldsSnapshot);
    EXPECT_EQ(capturePage.preview->front(), 0);
    captureChooseSlot(2);
    EXPECT_TRUE(capturePage.slotHoldsSnapshot);
    EXPECT_EQ(capturePage.preview->front(), RED);

    resetMachine(true);
    captureLoadSlot();
    EXPECT_TRUE(ramIsMarked());
    EXPECT_EQ(runState, RunState::Running);

    menuShowPage(MenuPage::Capture);
    captureEraseSlot();
    EXPECT_FALSE(fs::exists(SLOT_3));
    EXPECT_EQ(capturePage.preview->front(), 0);
    captureEraseSlot();
    EXPECT_THAT(answer(), HasSubstr("ERROR: Unable to erase slot 3"));
}

TEST_F(Capture, AfterAnOverwriteOrAnEraseTheSlotShowsItsFile) {
    captureChooseSlot(2);
    EXPECT_FALSE(capturePage.slotHoldsSnapshot);
    captureOverwriteSlot();
    answer();
    EXPECT_TRUE(capturePage.slotHoldsSnapshot);
    EXPECT_EQ(capturePage.preview->front(), RED);

    captureChooseSlot(0);
    captureChooseSlot(2);
    captureEraseSlot();
    EXPECT_FALSE(capturePage.slotHoldsSnapshot);
    EXPECT_EQ(capturePage.preview->front(), 0);
    reopen(MenuPage::Capture);
    EXPECT_FALSE(capturePage.slotHoldsSnapshot);
}

TEST_F(Capture, ASlotThatFailsToLoadCostsTheMachineNothing) {
    fillSlot3();
    fs::resize_file(SLOT_3, fs::file_size(SLOT_3) - 1);
    markRam();
    captureLoadSlot();
    EXPECT_THAT(answer(), StartsWith("Korvo v1.40|ERROR: Unable to load slot 3\n"));
    EXPECT_TRUE(ramIsMarked());
    EXPECT_EQ(menuCurrentPage, MenuPage::Capture);
}

TEST_F(Capture, TheCaptionCountsColoursAndThenTellsOfTheScreenshot) {
    EXPECT_EQ(capturePage.caption, "Screen Shot Preview (0 colours) :");
    screenCapture.colourCount = 1;
    reopen(MenuPage::Capture);
    EXPECT_EQ(capturePage.caption, "Screen Shot Preview (1 colour) :");

    captureChooseSlot(0);
    captureSaveScreenshot();
    EXPECT_EQ(capturePage.caption, "shot/Korvo_000.gif saved.");
    EXPECT_EQ(capturePage.preview->front(), RED);
}

TEST_F(Capture, AFullDiskIsReported) {
    const FullDisk fullDisk;
    captureChooseSlot(9);
    captureOverwriteSlot();
    EXPECT_THAT(answer(), HasSubstr("ERROR: Unable to owerwrite slot 10\n"));
    captureChoices.screenshotGif = false;
    captureSaveScreenshot();
    EXPECT_EQ(capturePage.caption, "ERROR: Unable to create shot/Korvo_000.tga !");
}

TEST_F(Capture, ARecordingLastsAcrossRuns) {
    captureToggleRecording();
    EXPECT_EQ(capturePage.recordingStatus, "Recording music file sound/song_000.wav ...");
    runAWhile();
    EXPECT_EQ(capturePage.recordingStatus, "SOUND is actually recording !");
    captureToggleRecording();
    EXPECT_EQ(capturePage.recordingStatus, "Music file sound/song_000.wav saved.");
}

TEST_F(Capture, ARecordingThatNeverBeganOrFailedIsNotCalledSaved) {
    captureChoices.recordWav = false;
    captureToggleRecording();
    captureToggleRecording();
    EXPECT_EQ(capturePage.recordingStatus, "Recording canceled.");

    captureChoices.recordWav = true;
    captureToggleRecording();
    const FullDisk fullDisk;
    runAWhile();
    captureToggleRecording();
    EXPECT_THAT(capturePage.recordingStatus, HasSubstr("File too large"));

    fs::remove_all("sound");
    putFile("sound", "");
    captureToggleRecording();
    EXPECT_FALSE(activeRecorder);
    EXPECT_THAT(capturePage.recordingStatus, HasSubstr("Not a directory"));
}

} // namespace
} // namespace korvo
