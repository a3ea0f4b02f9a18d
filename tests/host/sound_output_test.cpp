/*
 * Checks what holds the emulation to real speed: the sound card, or the clock when the card is
 * missing or stalled. Time on the headless clock passes only while dsoundWrite sleeps or a test
 * moves it, so the waiting can be measured exactly. Writing comes after dsoundInit and
 * dsoundRestart, which start() calls in that order.
 */
#include "host/sound_output.h"

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

using namespace std::chrono_literals;

struct SoundOutputTest : testing::Test {
    void start() {
        dsoundInit();
        dsoundRestart();
    }

    /// On the headless clock, which moves only by sleeping.
    double secondsFor(int frames, std::size_t samples = 882) {
        const Duration start = host.clock.time;
        const std::vector<i16> frame(samples);
        for (int i = 0; i < frames; ++i)
            dsoundWrite(frame, true);
        return std::chrono::duration<double>(host.clock.time - start).count();
    }

    HeadlessPlatform host;
};

TEST_F(SoundOutputTest, TheCardSetsThePaceOnceTheRingIsFull) {
    start();
    // The first four frames fit in the ring without a wait. After that 5000 * 882 / 44100 is 100
    // seconds, and 600 frames of 735 samples make 10.
    EXPECT_EQ(secondsFor(4), 0);
    EXPECT_NEAR(secondsFor(5000), 100, 0.05);
    EXPECT_NEAR(secondsFor(600, 735), 10, 0.05);

    dsoundStop();
    EXPECT_EQ(secondsFor(10), 0);
}

TEST_F(SoundOutputTest, WithoutACardTheClockSetsThePace) {
    host.audio.fault = AudioFault::Device;
    start();
    EXPECT_EQ(host.window.messages.at(0).text, "Unable to create Direct Sound device.");
    EXPECT_NEAR(secondsFor(500), 10, 0.001);

    // After a jump of five seconds, 50 frames must still take their full second and not rush to
    // catch up.
    host.clock.time += 5s;
    EXPECT_NEAR(secondsFor(50), 1, 0.001) << "lost time is not made up for";
}

TEST_F(SoundOutputTest, TheClockStandsInForAStalledCard) {
    host.audio.collecting = true;
    start();
    secondsFor(10);
    host.audio.stalled = true;
    // The frames themselves last 10 seconds. The other 0.2 go by around the change from card to
    // clock.
    EXPECT_NEAR(secondsFor(500), 10.2, 0.05);

    host.audio.stalled = false;
    host.audio.collected.clear();
    EXPECT_NEAR(secondsFor(500), 10, 0.1);
    EXPECT_GE(host.audio.collected.size(), 499u * 882);
}

TEST_F(SoundOutputTest, ProgressCountsFromTheSecondCallAndAcrossTheRingsEnd) {
    start();
    host.clock.time += 80ms;
    // The first call only notes where the card is, so the 80 ms before it count for nothing. The
    // next 20 ms are 882 samples.
    EXPECT_EQ(dsoundPlayProgress(), 0);
    host.clock.time += 20ms;
    EXPECT_EQ(dsoundPlayProgress(), 882);

    dsoundWrite(std::vector<i16>(882), false);
    EXPECT_EQ(soundOutput.writePosition, host.audio.cursor) << "only what has been played is written over";
}

} // namespace
} // namespace korvo
