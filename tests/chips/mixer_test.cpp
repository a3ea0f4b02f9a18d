/*
 * Checks what the mixer makes of its three sources: the YM2149 behind its capacitor, the DMA sound
 * and the synthesised drive noises. A test queues YM writes in `ymPage.ymEventBuffer`, sets DMA
 * registers or starts a noise, and then calls listen(), which runs whole frames and returns the
 * samples. Filter, capacitor and noise positions carry over from one listen() to the next, so the
 * order of the calls within a test matters. The drive noises are also checked directly as PCM,
 * without the mixer.
 */
#include "chips/sound/dac.h"
#include "chips/sound/drive_synth.h"
#include "chips/sound/scope.h"
#include "chips/sound/ym_registers.h"
#include "sound_fixture.h"

#include <cmath>

namespace korvo {
namespace {

using testing::Each;

/// Lets the DMA sound hold both channels at one value.
void holdDac(i8 value) {
    constexpr Registers page{dacRegisterTable};
    // In the mix a sample is scaled by 256, so 1 is heard as 256 and 127 as 32,512.
    copyToRam(0, Bytes(2, value));
    page.writeByte(0x13, 2);
    page.writeByte(0x01, 3);
}

// Gathers the parts in one vector because std::span has no == for EXPECT_EQ to use.
std::vector<i16> joined(std::initializer_list<std::span<const i16>> parts) {
    std::vector<i16> whole;
    for (const std::span<const i16> part : parts)
        whole.insert(whole.end(), part.begin(), part.end());
    return whole;
}

i32 largestJump(std::span<const i16> samples) {
    i32 largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

/// Channel A at its loudest, from the start of the frame, with its tone on when it has a period.
void playYm(int period = 0) {
    // The assignment drops events queued earlier. Period 284 is split into 0x1C and 0x01. With
    // period 0 the mixer value 0x3F keeps the tone off, and the channel stands at a steady level.
    ymPage.ymEventBuffer = {{0, YM_TONE_A, lowByte(period)},
                            {0, YM_TONE_A + 1, highByte(lowWord(period))},
                            {0, YM_MIXER, lowByte(period != 0 ? 0x3E : 0x3F)},
                            {0, YM_VOLUME_A, 15}};
}

double rms(std::span<const i16> samples) {
    double sum = 0;
    for (const i16 sample : samples)
        sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

using MixerTest = SoundFixture;

TEST_F(MixerTest, TheYm2149sCapacitorKeepsASteadyTonesLevel) {
    // A square wave that swings by V around zero has an RMS of V / 2.
    constexpr double FULL_SQUARE = ymVolumeTable[15] / 2.0;
    for (const int period : {28, 284, 1000, 4095}) {
        soundPowerOn();
        playYm(period);
        // The capacitor settles during these frames, so they are not measured.
        listen(25);
        const std::vector<i16> heard = listen(50);
        EXPECT_NEAR(20 * std::log10(rms(heard) / FULL_SQUARE), 0, 1) << "period " << period;
        const auto [low, high] = std::ranges::minmax(heard);
        EXPECT_LE(std::abs(low + high), 4) << "centred, period " << period;
    }
}

TEST_F(MixerTest, TheYm2149sCapacitorLetsANoteDieAwayWithoutAStep) {
    playYm(284);
    listen(10);
    ymPage.ymEventBuffer = {{80'000, YM_VOLUME_A, 0}};
    const std::vector<i16> heard = listen(20);
    EXPECT_GT(measureSwing(std::span(heard).first(440)), ymVolumeTable[15] - 100);
    // A tone at volume 0 still swings by ymVolumeTable[0], so jumps of that size are allowed from
    // sample 440 on, where the write at cycle 80,000 is first heard.
    EXPECT_LE(largestJump(std::span(heard).subspan(440)), ymVolumeTable[0] + 3);
    EXPECT_LE(std::abs(heard.back()), ymVolumeTable[0]);
}

TEST_F(MixerTest, AYm2149VolumeChangedOnceAFrameMakesNoStepWhereTheFramesMeet) {
    playYm();
    std::vector<i16> heard;
    for (u8 volume = 14; volume > 0; --volume) {
        // Appended rather than assigned, since the first frame still needs the events that
        // playYm() queued.
        ymPage.ymEventBuffer.push_back({80'000, YM_VOLUME_A, volume});
        const std::vector<i16> frame = listen();
        if (!heard.empty()) {
            EXPECT_LE(std::abs(frame.front() - heard.back()), 6) << "volume " << int{volume};
        }
        EXPECT_NEAR(frame[440] - frame[439], ymVolumeTable[volume] - ymVolumeTable[volume + 1], 6);
        heard = frame;
    }
}

TEST_F(MixerTest, TheFilterRunsOnAcrossFramesAndTheSumIsClamped) {
    settings.bLowPass = 1;
    holdDac(127);
    // The last three samples are weighted 1, 2 and 1 and divided by 4, so a step to 32,512 comes
    // through as a quarter, three quarters and the whole.
    EXPECT_EQ(listen(1, 3), std::vector<i16>({8128, 24384, 32512}));
    holdDac(-128);
    // (-32,768 + 2 * 32,512 + 32,512) / 4 = 16,192 is reached only if the filter still has the
    // last two samples of the frame before.
    EXPECT_EQ(listen(1, 3), std::vector<i16>({16192, -16448, -32768}));

    settings.bLowPass = 0;
    holdDac(127);
    ymPage.ymEventBuffer = {{0, YM_VOLUME_A, 15}};
    EXPECT_THAT(listen(1, 3), Each(32767));
    holdDac(-128);
    ymPage.ymEventBuffer = {{0, YM_VOLUME_A, 0}};
    EXPECT_THAT(listen(1, 3), Each(-32768));
}

TEST_F(MixerTest, EachSourceHasItsSwitch) {
    holdDac(1);
    ymPage.ymEventBuffer = {{0, YM_TONE_A, 100}, {0, YM_MIXER, 0xFE}, {0, YM_VOLUME_A, 15}};
    driveNoiseStart(DriveNoise::Seek);
    settings.FastDisk = 1;
    listen(25);
    // The tone's half waves sag by less than 60 through the capacitor.
    const auto near = [](i32 level) {
        return testing::AllOf(testing::Ge(level - 60), testing::Le(level + 60));
    };
    EXPECT_THAT(listen(), Each(testing::AnyOf(near(256 - 5461), near(256 + 5461))));

    settings.YMSound = settings.FastDisk = settings.DiskSound = 0;
    EXPECT_THAT(listen(), Each(256));

    settings.bDacSound = 0;
    settings.DiskSound = 1;
    // The seek begins at its first sample although 27 frames have passed since it was started: a
    // noise that is switched off keeps its place.
    EXPECT_EQ(listen(), joined({driveNoisePcm(DriveNoise::Seek).first(FRAME_SAMPLES)}));
}

TEST_F(MixerTest, TheLastMixIsStretchedOverAnotherCountBetweenItsSamples) {
    const std::span<const i16> step = driveNoisePcm(DriveNoise::Step).subspan(100, 4);
    driveNoiseStart(DriveNoise::Step);
    listen(1, 100);
    EXPECT_EQ(listen(1, 4), joined({step}));
    const auto between = [&](std::size_t at) { return step[at] + (step[at + 1] - step[at]) / 2; };

    // Two samples are taken from places 0 and 2 of the four, and eight from every half place.
    // Place 3.5 has no right neighbour to blend with.
    EXPECT_EQ(joined({stretchSound(2)}), std::vector<i16>({step[0], step[2]}));
    EXPECT_EQ(joined({stretchSound(4)}), joined({step}));
    const std::vector<i16> twice = joined({stretchSound(8)});
    for (std::size_t at = 0; at < 3; ++at) {
        EXPECT_EQ(twice[2 * at], step[at]);
        EXPECT_NEAR(twice[2 * at + 1], between(at), 1);
    }
    EXPECT_EQ(twice.back(), step[3]) << "the frame's last sample is held";
    EXPECT_EQ(mixer.scopeSampleCount, 8);
}

TEST_F(MixerTest, DriveNoisesRunOnIntoTheMotorUntilItStops) {
    const std::span<const i16> spin = driveNoisePcm(DriveNoise::Spin);
    driveNoiseStart(DriveNoise::SpinUp);
    // 70 frames are 61,740 samples: 17,420 of spin-up, one motor loop of 43,252 and the first 1068
    // of the next.
    EXPECT_EQ(listen(70), joined({driveNoisePcm(DriveNoise::SpinUp), spin, spin.first(1068)}));

    driveNoiseStart(DriveNoise::Step);
    // The step takes 2211 of the 2646 samples, and then the loop goes on from 1068, where it was
    // interrupted, instead of from its start.
    EXPECT_EQ(listen(3), joined({driveNoisePcm(DriveNoise::Step), spin.subspan(1068, 435)}));

    driveNoiseStart(DriveNoise::Seek);
    EXPECT_EQ(listen(16), joined({driveNoisePcm(DriveNoise::Seek), spin.subspan(1503, 573)}));

    driveNoiseMotorOff();
    EXPECT_EQ(listen(16), joined({driveNoisePcm(DriveNoise::SpinDown), std::vector<i16>(930)}));
}

TEST_F(MixerTest, TheScopeJoinsTheSamplesOfTheLastMix) {
    std::vector<u16> pixels(FRAME_WIDTH * FRAME_LINES);
    const HostFrame frame{pixels.data(), FRAME_WIDTH / 2};
    listen(1, 7);
    drawSoundScope(frame);
    EXPECT_THAT(pixels, Each(0));

    listen();
    std::ranges::fill(mixer.soundOutBuffer, 0x0A00);
    mixer.soundOutBuffer[0] = 0x7F00;
    mixer.soundOutBuffer[2] = -0x8000;
    drawSoundScope(frame);
    for (const auto& [x, y, colour] : {std::tuple{1, 21, 0},
                                       {1, 22, 0xFFFF},
                                       {0, 149, 0xFFFF},
                                       {1, 277, 0xFFFF},
                                       {1, 278, 0},
                                       {2, 138, 0},
                                       {799, 139, 0xFFFF},
                                       {799, 149, 0xFF00}})
        EXPECT_EQ(frame.line(y)[x], colour) << x << ", " << y;
}

TEST(DriveSynthTest, TheMotorIsQuietAndStartsLoopsAndStopsWithoutAClick) {
    const std::span<const i16> spin = driveNoisePcm(DriveNoise::Spin);
    EXPECT_GT(measureSwing(spin), 400);
    EXPECT_LT(measureSwing(spin), 2000);
    EXPECT_GT(measureSwing(driveNoisePcm(DriveNoise::Step)), 2 * measureSwing(spin));

    const std::vector<i16> silence(1);
    const std::vector<i16> run =
        joined({silence, driveNoisePcm(DriveNoise::SpinUp), spin, spin, driveNoisePcm(DriveNoise::Step), spin,
                driveNoisePcm(DriveNoise::SpinDown), silence});
    // The first samples of the parts in `run`, each compared with the last sample of the part
    // before. The start of the step, at 103,925, is left out. The silence at both ends shows that
    // the motor also starts and stops near zero.
    for (const std::size_t join : {1, 17'421, 60'673, 106'136, 149'388, 162'570})
        EXPECT_LT(std::abs(run.at(join) - run[join - 1]), largestJump(spin) / 2) << "at " << join;
}

} // namespace
} // namespace korvo
