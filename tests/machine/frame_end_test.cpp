/*
 * Checks what happens once a frame has been emulated: how long the machine waits, how many samples
 * go to the sound card, and what reaches the display. The fixture runs one frame first, and the
 * tests then change the fake host's clock, display and audio or the chip registers, run further
 * frames and compare sample counts, elapsed time and pixels.
 */
#include "chips/video/video.h"
#include "machine/machine_fixture.h"
#include "machine/profile.h"

namespace korvo {
namespace {

using namespace std::chrono_literals;

constexpr Registers videoPage{videoRegisterTable};
constexpr u8 SYNC_MODE = 0x0A;
constexpr u8 BACKGROUND = 0x40;
constexpr u16 RED = 0x700;
constexpr u16 BLUE = 0x007;

struct FrameEndTest : MachineFixture {
    FrameEndTest() {
        host.audio.collecting = true;
        runFrames();
    }

    std::size_t samplesOfAFrame() {
        host.audio.collected.clear();
        runFrames();
        return host.audio.collected.size();
    }
};

TEST_F(FrameEndTest, TheSoundCardKeepsTheMachineInRealTime) {
    runFrames(10);
    const Duration start = host.clock.time;
    runFrames(100);
    // At 50 Hz, 100 frames last 2 s, or 200 units of 10 ms. Adding 5 ms makes the division round
    // to the nearest unit.
    EXPECT_EQ((host.clock.time - start + 5ms) / 10ms, 200);

    // At 44,100 samples a second a 50 Hz frame has 882 samples, and a 60 Hz frame has 735.
    EXPECT_EQ(samplesOfAFrame(), 882u);
    videoPage.writeByte(SYNC_MODE, 0);
    EXPECT_EQ(samplesOfAFrame(), 735u);
}

TEST_F(FrameEndTest, PacedByTheDisplayTheCardGetsWhatItPlayedAndTheTapAWholeFrame) {
    std::size_t heard = 0;
    soundTap = [&heard](std::span<const i16> samples) { heard += samples.size(); };
    settings.ForceVBLSync = 1;
    host.display.promisesBlank = true;
    host.display.presentTakes = 30ms;
    EXPECT_EQ(samplesOfAFrame(), 882u) << "in a window";

    display.fullscreen = true;
    EXPECT_EQ(samplesOfAFrame(), 0u);
    // The 30 ms that the display took are 1323 samples at 44,100 a second, whereas the tap gets
    // 882 for each frame regardless.
    EXPECT_EQ(samplesOfAFrame(), 1323u);
    EXPECT_EQ(heard, 3 * 882u) << "also the frame of which the card took nothing";
}

TEST_F(FrameEndTest, AFrameThatCannotBeDrawnKeepsItsWrites) {
    host.display.lost = true;
    videoPage.writeWord(BACKGROUND, RED);
    runFrames();
    host.display.lost = false;
    // The colour is not written again, so red can appear here only if the lost frame's write was
    // kept.
    runFrames();
    EXPECT_EQ(pixel(0, 0), stColourToHost(RED));
}

TEST_F(FrameEndTest, InterlacedFramesTakeTurnsAtTheRows) {
    settings.g_softwareMode = LINES_INTERLACE;
    for (const u16 colour : {RED, BLUE}) {
        videoPage.writeWord(BACKGROUND, colour);
        runFrames();
    }
    // The red frame drew row 0 and the blue one row 1, so each row still holds its own frame's
    // colour.
    EXPECT_EQ(pixel(0, 0), stColourToHost(RED));
    EXPECT_EQ(host.display.backBuffer[CANVAS_WIDTH], stColourToHost(BLUE));
}

TEST_F(FrameEndTest, AfterASnapshotTheScreenIsTakenFromTheLoadedBase) {
    constexpr u32 LOADED_BASE = 0x7'8000;
    videoPage.writeWord(BACKGROUND, BLUE);
    video.videoCounterBase = LOADED_BASE;
    video.shifter.hostPalette[1] = ~0u;
    ramWord(LOADED_BASE) = 0xFFFF;
    resumeAfterSnapshot();
    cpuDebugWriteByte(LOADED_BASE + 8, 0xFF);
    runFrames();

    const std::vector<u16> pixels = picture();
    // The word at the base sets 16 pixels in the first plane. The byte 8 bytes on, where the next
    // group of four planes begins, sets 8 more, and each pixel is two wide in the picture.
    EXPECT_EQ(std::ranges::count(pixels, 0xFFFF), 2 * (16 + 8));
    EXPECT_EQ(pixel(0, 0), 0);
}

TEST_F(FrameEndTest, TheProfileLineLeavesOutTheWaitForTheSoundCard) {
    profileCalibrate();
    settings.bProfile = 1;
    osdAdd("", OSD_PERMANENT, false);
    osdAdd("", OSD_PERMANENT, false);
    host.display.presentTakes = 3ms;
    soundTap = [this](std::span<const i16>) { host.clock.sleep(1ms); };
    runFrames(100);
    // The parts 2.00, 0.00 and 1.00 add up to the 3.00 of T, far below the 20 ms that a 50 Hz
    // frame lasts.
    EXPECT_EQ(osdSlots[OSD_PROFILE_SLOT].text, "T:3.00 C:2.00 G:0.00 S:1.00");
    EXPECT_NE(std::ranges::count(line(10), 0xFFFF), 0);
}

} // namespace
} // namespace korvo
