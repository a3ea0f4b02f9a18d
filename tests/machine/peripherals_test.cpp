// The keyboard, the sound chips and the blitter as 68000 programs meet them.

#include "support/sound.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvo {
namespace {

TEST(PeripheralsTest, AProgramReadsKeysMouseAndJoystickInItsInterrupt) {
    TestMachine st;
    InputQueue& input = st.host.input.events;
    st.boot("keyboard");
    input.key(KEY_ESCAPE, true);
    input.key(KEY_ESCAPE, false);
    st.runFrames(2);
    input.button(MouseButton::Right, true);
    input.move(200, -3);
    st.runFrames();
    input.key(KEY_LEFT, true);
    st.runFrames();

    // A mouse packet carries a signed byte for each axis, so the move of 200 arrives as 127 and
    // then 73. The -3 fits in the first packet as 0xFD, which leaves 0 for the second.
    EXPECT_EQ(copyFromRam(TestMachine::RESULTS + 4, st.result()),
              Bytes({0xF0, 0x01, 0x81, 0xF9, 127, 0xFD, 0xF9, 73, 0, 0xFF, JOYSTICK_LEFT}));
}

TEST(PeripheralsTest, AProgramsToneAndSampleReachTheSoundCardAtTheirPitch) {
    Settings dmaSoundOnly = TestMachine::ste();
    // With the YM2149 silenced, the second pitch can come only from the sample.
    dmaSoundOnly.YMSound = 0;
    for (const auto& [chosen, pitch] : {std::pair{Settings{}, 441.3}, {dmaSoundOnly, 500.0}}) {
        TestMachine st(chosen);
        st.boot("sound");
        st.runFrames(3);
        st.host.audio.collecting = true;
        st.runFrames(25);
        ASSERT_FALSE(st.host.audio.collected.empty());
        EXPECT_NEAR(measureFrequency(st.host.audio.collected), pitch, 0.2);
    }
}

TEST(PeripheralsTest, TheYm2149HearsTheWritesOfTheFirstFrameAfterAReset) {
    TestMachine st;
    st.boot("tone_after_reset");
    st.runFrames(10);
    st.host.audio.collecting = true;
    st.runFrames(25);
    EXPECT_NEAR(measureFrequency(st.host.audio.collected), 441.3, 0.2);
    // A faint tone could have the right pitch too, so the swing is checked as well.
    EXPECT_GT(measureSwing(st.host.audio.collected), 10'000);
}

TEST(PeripheralsTest, ABlitIsChargedToTheInstructionThatStartsIt) {
    TestMachine st(TestMachine::ste());
    st.boot("blit_loop");
    st.runFrames(10);
    // One pass of the loop takes 876 cycles, 800 of them for the blit, so ten frames of 160,256
    // cycles hold about 1829 passes. If the blit cost nothing, a pass would take 76 cycles and the
    // count would be about 21,000.
    EXPECT_NEAR(st.result(0), 10 * 160'256.0 / (8 + 100 * 8 + 16 + 16 + 24 + 12), 1);
    EXPECT_EQ(st.result(1), 0u);
}

TEST(PeripheralsTest, TheManualsLoopWaitsForABlitWithoutRepeatingIt) {
    TestMachine st(TestMachine::ste());
    st.boot("blit_restart");
    st.runFrames(2);
    Bytes expected(32, 0);
    // The sixteen zero bytes behind the filled ones would show a blit that had run on past its
    // end.
    std::fill_n(expected.begin(), 16, 0xA5);
    EXPECT_EQ(copyFromRam(0x3000, 32), expected);
    EXPECT_EQ(st.result(0), 1u);
    EXPECT_EQ(st.result(1), 0u);
}

TEST(PeripheralsTest, TheStfmHasNoBlitter) {
    TestMachine st;
    st.boot("blit_loop");
    st.runFrames();
    // The same program completes no pass here and sets result 1, which stays 0 on the STE.
    EXPECT_EQ(st.result(0), 0u);
    EXPECT_EQ(st.result(1), 1u);
}

} // namespace
} // namespace korvo
