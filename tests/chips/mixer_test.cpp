#include "chips/sound/dac.h"
#include "chips/sound/drive_synth.h"
#include "chips/sound/scope.h"
#include "chips/sound/ym_registers.h"
#include "sound_fixture.h"

namespace korvo {
namespace {

using testing::Each;

/// Lets the DMA sound hold both channels at one value.
void holdDac(i8 value) {
    constexpr Registers page{dacRegisterTable};
    copyToRam(0, Bytes(2, value));
    page.writeByte(0x13, 2);
    page.writeByte(0x01, 3);
}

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

using MixerTest = SoundFixture;

TEST_F(MixerTest, TheFilterRunsOnAcrossFramesAndTheSumIsClamped) {
    settings.bLowPass = 1;
    holdDac(127);
    EXPECT_EQ(listen(1, 3), std::vector<i16>({16256, 32767, 32767}));
    holdDac(-128);
    EXPECT_EQ(listen(1, 3), std::vector<i16>({32384, -32768, -32768}));
}

TEST_F(MixerTest, EachSourceHasItsSwitch) {
    holdDac(1);
    ymPage.ymEventBuffer = {{0, YM_TONE_A, 100}, {0, YM_MIXER, 0xFE}, {0, YM_VOLUME_A, 15}};
    driveNoiseStart(DriveNoise::Seek);
    settings.FastDisk = 1;
    EXPECT_THAT(listen(), Each(testing::AnyOf(512 - 5461, 512 + 5461)));

    settings.YMSound = settings.FastDisk = settings.DiskSound = 0;
    EXPECT_THAT(listen(), Each(512));

    settings.bDacSound = 0;
    settings.DiskSound = 1;
    EXPECT_EQ(listen(), joined({driveNoisePcm(DriveNoise::Seek).first(FRAME_SAMPLES)}));
}

TEST_F(MixerTest, DriveNoisesRunOnIntoTheMotorUntilItStops) {
    const std::span<const i16> spin = driveNoisePcm(DriveNoise::Spin);
    driveNoiseStart(DriveNoise::SpinUp);
    EXPECT_EQ(listen(70), joined({driveNoisePcm(DriveNoise::SpinUp), spin, spin.first(1068)}));

    driveNoiseStart(DriveNoise::Step);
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
    for (const std::size_t join : {1, 17'421, 60'673, 106'136, 149'388, 162'570})
        EXPECT_LT(std::abs(run.at(join) - run[join - 1]), largestJump(spin) / 2) << "at " << join;
}

} // namespace
} // namespace korvo
