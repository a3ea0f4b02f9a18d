/*
 * Plays samples through the DMA sound registers and checks both what is heard and what the
 * registers read at a given cycle. play() puts a sample in RAM, sets its bounds and mode and then
 * starts it, and the fixture's listen() renders the frames that follow. Register accesses can
 * carry a cycle stamp within the frame, so a test can start, stop or look at the sound part of the
 * way through. The expected levels are sample values times a volume of at most 128.
 */
#include "chips/sound/dac.h"

#include "chips/timing.h"
#include "sound_fixture.h"
#include "support/chunks.h"

namespace korvo {
namespace {

using testing::Each;

constexpr Registers page{dacRegisterTable};

enum : u8 { CONTROL = 0x01, START = 0x03, COUNTER = 0x09, END = 0x0F, MODE = 0x21, MICROWIRE = 0x22 };
constexpr u8 ONCE = 1, LOOP = 3, MONO = 0x80;
constexpr u32 SAMPLE = 0x1'2340;

// The address goes in as three bytes, high one first, in every other register: START takes them at
// 0x03, 0x05 and 0x07.
void writeAddress(u8 reg, u32 address) {
    for (int index = 0; index < 3; ++index)
        page.writeByte(lowByte(reg + 2 * index), byteOf(address, 2 - index));
}

u32 counter(Cycles stamp) {
    return makeLong(page.readByte(COUNTER, stamp),
                    makeWord(page.readByte(COUNTER + 2, stamp), page.readByte(COUNTER + 4, stamp)));
}

void play(const Bytes& sample, u8 mode, u8 control) {
    copyToRam(SAMPLE, sample);
    writeAddress(START, SAMPLE);
    // The end address is exclusive: it points just behind the last byte of the sample.
    writeAddress(END, SAMPLE + static_cast<u32>(sample.size()));
    page.writeByte(MODE, mode);
    // Control comes last, since playing starts from the addresses and the mode that are set by
    // then.
    page.writeByte(CONTROL, control);
}

Bytes squareWave(std::size_t length) {
    // One period per loop, first half at -64 and second half at +64, so the pitch heard is the
    // rate at which the loop repeats.
    Bytes wave(length, 0x40);
    std::fill_n(wave.begin(), length / 2, 0xC0);
    return wave;
}

using DacTest = SoundFixture;

TEST_F(DacTest, ALoopHasThePitchOfItsRate) {
    for (const auto& [mode, samplesPerFrame, bytesPerSample] : {std::tuple{MONO | 0, 130, 1},
                                                                {MONO | 1, 250, 1},
                                                                {MONO | 2, 500, 1},
                                                                {MONO | 3, 1001, 1},
                                                                {2, 500, 2}}) {
        play(squareWave(40), lowByte(mode), LOOP);
        // Fifty frames a second: mode 2 in stereo takes 500 * 2 bytes a frame, and 50 * 1000 / 40
        // gives 1250 Hz.
        const double expected = 50.0 * samplesPerFrame * bytesPerSample / 40;
        EXPECT_NEAR(measureFrequency(listen(50)), expected, expected * 0.001) << "mode " << mode;
    }
}

TEST_F(DacTest, ASampleIsHeardOnceFromTheCycleThatStartsIt) {
    play(Bytes(100, 0x10), MONO | 2, 0);
    page.writeByte(CONTROL, ONCE, 64'000);
    const std::vector<i16> heard = listen(2);
    // The samples 199 to 298 of the first frame's 500.
    EXPECT_EQ(std::ranges::find(heard, 0x800) - heard.begin(), 352);
    // The figures fit 882 output samples a frame: 199 * 882 / 500 is 351.04, so the first is 352,
    // and the 100 samples end before 527.4, which makes 176.
    EXPECT_EQ(std::ranges::count(heard, 0x800), 176);
    EXPECT_EQ(page.readByte(CONTROL), 0);
}

TEST_F(DacTest, TheCounterAndTheControlReadAsTheyAreAtThatCycle) {
    writeAddress(START, 0xFF'FFFF);
    // The two top bits and the lowest bit of an address are dropped, which turns 0xFF'FFFF into
    // 0x3F'FFFE.
    EXPECT_EQ(counter(0), 0x3F'FFFEu) << "a stopped counter follows the start";

    play(Bytes(100), 1, ONCE);
    // Mode 1 in stereo moves two bytes every 640 cycles. At 6399 nine pairs are done, and at 6400
    // ten.
    EXPECT_EQ(counter(6399), SAMPLE + 18);
    EXPECT_EQ(counter(6400), SAMPLE + 20);
    page.writeByte(CONTROL, 0, 13'000);
    // Stopped at 13'000, after 20 full pairs, the counter holds at 40 bytes. A word read has 0xFF
    // in its upper half.
    EXPECT_EQ(page.readWord(COUNTER + 3, 50'000), 0xFF00 | lowByte(SAMPLE + 40));

    // The start at 64'001 counts from the step at 64'000, so the 50 pairs of 640 cycles end at
    // 96'000 exactly.
    page.writeWord(CONTROL - 1, ONCE, 64'001);
    EXPECT_EQ(page.readByte(CONTROL, 95'999), ONCE);
    EXPECT_EQ(page.readByte(CONTROL, 96'000), 0);
    EXPECT_EQ(counter(96'000), SAMPLE);
}

TEST_F(DacTest, AWriteAfterTheFramesEndTakesEffectInTheNext) {
    play(Bytes(2, 0x10), MONO, 0);
    // The stamp lies far beyond the end of the frame, so the first listen() must stay silent.
    page.writeByte(CONTROL, LOOP, 25'000'000);
    EXPECT_THAT(listen(), Each(0));
    EXPECT_THAT(listen(), Each(0x800));
    soundReset(0);
    EXPECT_THAT(listen(), Each(0));
}

TEST_F(DacTest, TheMicrowireSetsTheVolumesOfStereoOnly) {
    play({100, lowByte(-1)}, 0, LOOP);
    EXPECT_THAT(listen(), Each(99 * 128)) << "both at their loudest from the start";
    // A command is the address 10, three bits of function and six of level. 0x554 is 10 101
    // 010100, left at 20, the loudest; 0x51F asks for 31 on the right and gets no more than 20
    // gives; 0x4D4 has function 011 and changes neither side.
    for (const auto& [command, level] : {std::pair{0x554, 100 * 128 - 128},
                                         {0x51F, 100 * 128 - 128},
                                         {0x4D4, 100 * 128 - 128},
                                         {0x547, 100 * 44 - 128},
                                         {0x540, -128}}) {
        page.writeWord(MICROWIRE, lowWord(command));
        EXPECT_THAT(listen(), Each(level)) << std::hex << command;
    }
    // A word read gives 0 right after a command, while the byte read still shows the low half of
    // 0x540.
    EXPECT_EQ(page.readWord(MICROWIRE), 0);
    EXPECT_EQ(page.readByte(MICROWIRE + 1), 0x40);

    // The left volume is still 0 from the last command, which mono ignores.
    play({100, 100}, MONO, LOOP);
    EXPECT_THAT(listen(), Each(100 * 128));
}

TEST_F(DacTest, TheLmc1992TakesTheBitsUnderTheMask) {
    play({100, lowByte(-1)}, 0, LOOP);
    // The left volume at level 20 and the right at 0, and then the command under test.
    for (const auto& [mask, data, left, right] : {std::tuple{0x07FF, 0x0554, 128, 0},
                                                  {0x0FFE, 0x0AA8, 128, 0},
                                                  {0xFFE0, 0xAA80, 128, 0},
                                                  {0x0FFF, 0x0554, 128, 0},
                                                  {0xFFFF, 0xF54A, 64, 0},
                                                  {0x0FFE, 0x0554, 0, 0},
                                                  {0x00FF, 0x0054, 0, 0},
                                                  {0xEDB6, 0xA090, 0, 128},
                                                  {0xEDB6, 0x0514, 0, 0}}) {
        // The previous row left its own mask behind, so 0x07FF has to be back before 0x0540 and
        // 0x0500 can silence both sides. Any level heard then comes from the row's command.
        page.writeWord(MICROWIRE + 2, 0x07FF);
        page.writeWord(MICROWIRE, 0x0540);
        page.writeWord(MICROWIRE, 0x0500);
        page.writeWord(MICROWIRE + 2, lowWord(mask));
        // The data bits under the mask are joined and the last eleven count. Mask 0xEDB6 picks 10
        // 100 010100 out of 0xA090, right at 20. With fewer than eleven bits, or an address other
        // than 10, nothing changes.
        page.writeWord(MICROWIRE, lowWord(data));
        EXPECT_THAT(listen(), Each(100 * left - right)) << std::hex << mask << " " << data;
    }
    EXPECT_EQ(page.readWord(MICROWIRE + 2), 0xEDB6);
}

TEST_F(DacTest, ASnapshotPlaysOnWhereItWasTaken) {
    // A loop of 37 pairs does not divide the 250 of a frame, so the snapshot is taken in mid-loop
    // and a restart from the beginning would be heard.
    play(squareWave(74), 1, LOOP);
    page.writeWord(MICROWIRE, 0x545);
    listen();
    const Bytes chunk = saveChunk(dacSaveChunk);
    const std::vector<i16> undisturbed = listen(2);

    soundPowerOn();
    loadChunk(dacLoadChunk, chunk);
    EXPECT_EQ(chunk.size(), 4u + 256 + 8 * 4);
    EXPECT_EQ(listen(2), undisturbed);
}

TEST_F(DacTest, AnOlderSnapshotsVolumesComeBackNoLouderThanTheLoudest) {
    play({100, lowByte(-1)}, 0, LOOP);
    // Loading has to bring 256 down to 128, or the result would be twice as loud.
    dac.leftVolume = dac.rightVolume = 256; // where an older Korvo started them
    const Bytes chunk = saveChunk(dacSaveChunk);
    soundPowerOn();
    loadChunk(dacLoadChunk, chunk);
    EXPECT_THAT(listen(), Each(99 * 128));
}

TEST_F(DacTest, WildValuesInASnapshotLeaveAChipThatWorks) {
    for (const u8 filler : Bytes{0x00, 0x7F, 0x80, 0xFF}) {
        loadChunk(dacLoadChunk, Bytes(saveChunk(dacSaveChunk).size(), filler));
        counter(CYCLES_PER_FRAME / 2);
        listen(2);
        // After a chunk full of nonsense, an ordinary play() must still give 16 * 128, which is
        // 0x800.
        play(Bytes(2, 0x10), MONO, LOOP);
        EXPECT_THAT(listen(), Each(0x800)) << "filler " << int{filler};
    }
}

} // namespace
} // namespace korvo
