/*
 * Checks the YM2149 itself: its register page, tones, noise, envelope, reset and saved chunk.
 * Tests write through the page with cycle stamps, which fills `ymPage.ymEventBuffer`; listen()
 * then renders that log straight to samples, and pitch, swing or edges are measured on them.
 * Writes that are still logged also count for a snapshot, so a chunk may be saved in the middle of
 * a frame.
 */
#include "chips/sound/ym_chip.h"

#include "chips/timing.h"
#include "sound_fixture.h"
#include "support/chunks.h"

namespace korvo {
namespace {

constexpr Registers page{ymRegisterTable};
constexpr i32 FULL_SWING = 10922;

void write(int reg, int value, Cycles stamp = 0) {
    // The register has to be selected through offset 0 before its value goes to offset 2.
    // lowByte() also cuts a negative value such as ~1 down to 0xFE.
    page.writeByte(0, lowByte(reg));
    page.writeByte(2, lowByte(value), stamp);
}

void playTone(int channel, u16 period) {
    write(YM_TONE_A + 2 * channel, lowByte(period));
    // A period has 12 bits, so the four bits set by 0xF0 must make no difference to the pitch.
    write(YM_TONE_A + 2 * channel + 1, highByte(period) | 0xF0);
    write(YM_MIXER, ~(1 << channel));
    write(YM_VOLUME_A + channel, 15);
}

/// The places where a sample differs from the one before.
std::vector<std::size_t> edges(const std::vector<i16>& samples) {
    std::vector<std::size_t> found;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i] != samples[i - 1])
            found.push_back(i);
    return found;
}

/// The level of one of the envelope's first 96 steps, from a picture of its first six ramps.
int levelAt(std::string_view ramps, int step) {
    // Each character covers 16 steps: in `\/\/\/` step 18 is step 2 of the second ramp, which
    // rises, so its level is 2. An underscore falls to the default, 0.
    switch (ramps[step / 16]) {
    case '\\': return 15 - step % 16;
    case '/': return step % 16;
    case '^': return 15;
    default: return 0;
    }
}

/// Hears the chip as it is, before the capacitor after it takes its DC away.
struct YmTest : SoundFixture {
    static std::vector<i16> listen(int frames = 1, i32 samplesPerFrame = FRAME_SAMPLES) {
        std::vector<i16> heard;
        std::vector<i32> frame(static_cast<std::size_t>(samplesPerFrame));
        for (int count = 0; count < frames; ++count) {
            // Rendering without the mixer leaves the level of a steady channel in the samples.
            // This listen() hides the one in SoundFixture.
            ymRender(ymPage.ymEventBuffer, frame);
            soundStartFrame();
            heard.insert(heard.end(), frame.begin(), frame.end());
        }
        return heard;
    }
};

TEST_F(YmTest, ThePageRepeatsAndReadsBackWholeBytes) {
    // The registers repeat every 4 bytes and sit on the even ones, so 0x40 selects register 1 and
    // 0x42 sets it to 0xAB, while the byte written to 0x03 is lost.
    page.writeWord(0x40, 0x0100);
    page.writeWord(0x42, 0xAB00);
    page.writeByte(0x03, 0x55);
    EXPECT_EQ(page.readByte(0xFC), 0xAB);
    EXPECT_EQ(page.readWord(0x00), 0xABFF);
    EXPECT_EQ(page.readWord(0x02), 0x01FF);
    EXPECT_EQ(page.readByte(0x01), 0xFF);

    write(17, 0x22);
    EXPECT_EQ(page.readWord(0x00), 0xFFFF);
    listen();
    // The page reads back all of 0xAB, but the chip uses only the lower four bits of this
    // register.
    EXPECT_EQ(ymDumpRegisters().registers[1], 0x0B);
}

TEST_F(YmTest, AToneHasThePitchOfItsPeriodOnEveryChannelAndAtBothFrameRates) {
    for (const auto& [channel, period, samples] :
         {std::tuple{0, 284, 882}, {1, 6, 882}, {2, 1000, 882}, {0, 47, 735}, {1, 500, 4096}}) {
        soundPowerOn();
        playTone(channel, lowWord(period));
        const std::vector<i16> heard = listen(50, samples);
        // Period 284 gives 2,005,312 / 16 / 284 = 441.3 Hz.
        const double expected = 2'005'312.0 / 16 / period;
        EXPECT_NEAR(measureFrequency(heard), expected, expected * 0.001) << "period " << period;
        EXPECT_EQ(measureSwing(heard), FULL_SWING);
        EXPECT_EQ(std::ranges::max(heard), FULL_SWING + 2 * ymVolumeTable[0]) << "and two silent channels";
    }
}

TEST_F(YmTest, TheSixteenEnvelopeShapes) {
    constexpr std::string_view shapes[16] = {R"(\_____)", R"(\_____)", R"(\_____)", R"(\_____)",
                                             R"(/_____)", R"(/_____)", R"(/_____)", R"(/_____)",
                                             R"(\\\\\\)", R"(\_____)", R"(\/\/\/)", R"(\^^^^^)",
                                             R"(//////)", R"(/^^^^^)", R"(/\/\/\)", R"(/_____)"};
    constexpr int PERIOD = 20;
    // At 44,100 Hz a step lasts about 7 samples, so the 96 steps take some 676 and fit into one
    // frame of 882. Each level is read in the middle of its step, away from the edges.
    constexpr double SAMPLES_PER_STEP = 16.0 * PERIOD * SAMPLE_RATE / 2'005'312;
    write(YM_VOLUME_B, 0x10);
    write(YM_ENVELOPE_FINE, PERIOD);
    for (int shape = 0; shape < 16; ++shape) {
        write(YM_ENVELOPE_SHAPE, shape);
        const std::vector<i16> heard = listen();
        // Each shape passes through level 0, so the lowest sample shows how much the two other
        // channels add.
        const i32 offset = ymVolumeTable[0] - std::ranges::min(heard);
        for (int step = 0; step < 96; ++step)
            ASSERT_EQ(heard[static_cast<std::size_t>((step + 0.5) * SAMPLES_PER_STEP)] + offset,
                      ymVolumeTable[levelAt(shapes[shape], step)])
                << "shape " << shape << ", step " << step;
    }

    write(YM_ENVELOPE_FINE, 0);
    write(YM_ENVELOPE_SHAPE, 10);
    EXPECT_EQ(measureSwing(listen()), 0) << "a period of 0 stops the envelope";
}

TEST_F(YmTest, NoiseChangesOnHalfOfItsClocksAndPassesAToneThatIsHeldHigh) {
    // Period 5 would be a tone of 25,066 Hz, above half the sample rate. It is held high, so the
    // edges counted below come from the noise alone.
    playTone(2, 5);
    write(YM_MIXER, ~0x24);
    write(YM_NOISE, 20);
    const double clocksInTenSeconds = 10 * 2'005'312.0 / 16 / 20;
    EXPECT_NEAR(static_cast<double>(edges(listen(500)).size()) / clocksInTenSeconds, 0.5, 0.02);

    write(YM_NOISE, 2);
    write(YM_VOLUME_C, 0, 80'000);
    EXPECT_EQ(edges(listen()).size(), 1u) << "only the volume is heard";
}

TEST_F(YmTest, AWriteIsHeardAtItsCycle) {
    for (const auto& [samples, on, off] : {std::tuple{882, 55, 550}, {735, 45, 458}}) {
        write(YM_VOLUME_A, 3, 10'000);
        write(YM_VOLUME_A, 15, 10'000);
        write(YM_PORT_A, 0xFF, 50'000);
        write(YM_VOLUME_A, 0, 100'000);
        // Of the two writes at cycle 10,000 the later one wins, and they make a single edge; the
        // port write makes none. In a frame of 882 samples cycle 10,000 falls on sample 55, in one
        // of 735 on sample 45.
        EXPECT_THAT(edges(listen(1, samples)), testing::ElementsAre(on, off));
    }
}

TEST_F(YmTest, AWriteAfterTheLastSampleStillEndsTheNote) {
    for (const Cycles stamp : {CYCLES_PER_FRAME - 4, CYCLES_PER_FRAME + 8, 25'000'000}) {
        playTone(0, 100);
        write(YM_VOLUME_A, 0, stamp);
        // One period of this tone is about 35 samples, so 30 of them contain both of its levels.
        EXPECT_EQ(measureSwing(std::span<const i16>(listen()).last(30)), FULL_SWING);
        EXPECT_EQ(measureSwing(listen()), ymVolumeTable[0]) << "stamp " << stamp;
    }
}

TEST_F(YmTest, AResetSilencesTheChipAtItsCycleAndWritesAfterItAreHeard) {
    playTone(0, 100);
    soundReset(80'000);
    // The 14 registers start at byte 8. The reset leaves the 100 in register 0, sets the mixer to
    // 0x7F and clears the others, although the frame has not been rendered yet.
    EXPECT_EQ(saveChunk(ymSaveChunk),
              Bytes({1, 0, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0, 0, 0, 0}))
        << "a snapshot in mid-frame";
    const std::vector<i16> heard = listen();
    EXPECT_EQ(measureSwing(std::span(heard).first(440)), FULL_SWING);
    EXPECT_EQ(measureSwing(std::span(heard).last(440)), 0);
    EXPECT_EQ(ymDumpRegisters().registers, (YmSoundRegisters{100, 0, 0, 0, 0, 0, 0, 0x7F}));

    soundReset(0);
    playTone(0, 100);
    EXPECT_EQ(measureSwing(listen()), FULL_SWING) << "a reset between frames";
}

TEST_F(YmTest, ADumpTellsOnceThatTheEnvelopeWasRestarted) {
    // The register already holds 0 after power-on; writing the same value still counts as a
    // restart.
    write(YM_ENVELOPE_SHAPE, 0);
    listen();
    EXPECT_TRUE(ymDumpRegisters().r13Written);
    EXPECT_FALSE(ymDumpRegisters().r13Written);
}

TEST_F(YmTest, ALoadedNoteOutlastsTheResetAndTheWritesBeforeIt) {
    playTone(1, 0x11C);
    listen();
    const Bytes chunk = saveChunk(ymSaveChunk);
    EXPECT_EQ(chunk, Bytes({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x1C, 1, 0, 0, 0, 0xFD, 0, 15, 0, 0, 0, 0}));

    soundPowerOn();
    write(YM_VOLUME_B, 0);
    soundReset(0);
    // The volume write and the reset are still in the log at this point. Neither may reach the
    // loaded note when the next frame is rendered.
    loadChunk(ymLoadChunk, chunk);
    page.writeByte(0, YM_MIXER);
    EXPECT_EQ(page.readByte(0), 0xFD);
    listen();
    const std::vector<i16> heard = listen(10);
    EXPECT_NEAR(measureFrequency(heard), 441.3, 0.5);
    EXPECT_EQ(measureSwing(heard), FULL_SWING);
}

} // namespace
} // namespace korvo
