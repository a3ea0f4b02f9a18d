/*
 * Checks the video registers and the picture by writing to registers and screen RAM at chosen
 * cycles and comparing the rendered pixels with colours worked out bit by bit from RAM. Stamped
 * writes are logged in `video` and reach the picture when nextFrame() renders the frame, so a test
 * makes its writes first, then calls nextFrame() and looks at the result through drawn().
 * `settings.Machine` switches between STFM (0) and STE (1) within a test. The last tests save the
 * shifter's state, load it again and draw from it.
 */
#include "chips/video/video.h"

#include "base/settings.h"
#include "chips/st_memory.h"
#include "chips/video/renderer.h"
#include "support/registers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace korvo {
namespace {

constexpr Registers page{videoRegisterTable};
constexpr u8 SYNC = 0x0A, LINE_OFFSET = 0x0F, PALETTE = 0x40, SHIFT_MODE = 0x60;
constexpr u32 SCREEN = 0x7'8000;
constexpr u16 RED = 0x700;

constexpr Cycles at(i32 line, Cycles cycle) {
    return line * CYCLES_PER_LINE + cycle;
}

using Colours = std::vector<u16>;

/// An STE with random RAM. Colour n is the word n, so that what is drawn can be read back as colour words.
struct VideoTest : testing::Test {
    std::vector<u16> pixels = std::vector<u16>(2 * FRAME_LINES * FRAME_WIDTH);
    const HostFrame frame = {pixels.data(), FRAME_WIDTH};

    VideoTest() {
        settings = {};
        settings.Machine = 1;
        video = {};
        allocateStMemory();
        // The random words fill 0x6'8000 to 0xA'8000, which takes in the split screen at 0x8'8000
        // and the wide playfield. The engine keeps its default seed, so each test gets the same
        // data.
        std::generate_n(&ramWord(SCREEN - 0x1'0000), 0x2'0000,
                        std::independent_bits_engine<std::mt19937, 16, u16>());
        page.writeByte(0x01, byteOf(SCREEN, 2));
        page.writeByte(0x03, byteOf(SCREEN, 1));
        for (u8 colour = 0; colour < 16; ++colour)
            page.writeWord(lowByte(PALETTE + 2 * colour), colour);
        nextFrame();
    }

    void nextFrame() {
        // The frame that has run is drawn before the next one begins, so a new screen base needs
        // two calls before it shows.
        renderFrame(frame);
        videoStartFrame();
    }

    /// The host pixels drawn in `cycles` cycles of a line of the frame.
    Colours drawn(i32 line, Cycles from, Cycles cycles) const {
        const auto part = frame.line(line - 21).subspan(2 * (from - 56), 2 * cycles);
        return {part.begin(), part.end()};
    }

    static Colours plain(u16 colour, Cycles cycles) { return Colours(2 * cycles, stColourToHost(colour)); }

    /// The host pixels for `cycles` cycles' worth of the planes at `address`, bit by bit.
    static Colours shown(u32 address, Cycles cycles, i32 planes = 4, i32 firstPixel = 0) {
        Colours colours;
        for (i32 x = 0; x < 2 * cycles; ++x) {
            // With four planes a pixel is two host pixels wide, with two planes one. Host pixel 34
            // in four planes is pixel 17, whose colour comes from bit 14 of words 4 to 7.
            const i32 pixel = firstPixel + x * 2 / planes;
            u32 colour = 0;
            for (i32 plane = 0; plane < planes; ++plane)
                colour |= (ramWord(address + 2 * (pixel / 16 * planes + plane)) >> (15 - pixel % 16) & 1)
                          << plane;
            colours.push_back(stColourToHost(lowWord(colour)));
        }
        return colours;
    }

    static u32 counter(Cycles stamp) {
        return makeLong(page.readByte(0x05, stamp),
                        makeWord(page.readByte(0x07, stamp), page.readByte(0x09, stamp)));
    }
};

// Bit 3 of each gun moves below the other three: 7 becomes 14, 8 becomes 1 and 15 stays 15. The
// result fills the top four bits of a 5-6-5 field, so 0x0777 gives 11100 111000 11100, or 0xE71C.
TEST(VideoColours, TheFourthBitIsTheLeastSignificant) {
    EXPECT_EQ(stColourToHost(0x0777), 0xE71C);
    EXPECT_EQ(stColourToHost(0xFFFF), 0xF79E);
    EXPECT_EQ(stColourToHost(0x0888), 0x1082);
    EXPECT_EQ(stColourToHost(0x0124), 0x2210);
}

TEST_F(VideoTest, RegistersReadBackByMachine) {
    const struct {
        u8 offset;
        // Bytes without a register read 0xFF. An STFM has none at 0x0D and 0x0F and ignores the
        // write to the counter at 0x09. SYNC and SHIFT_MODE keep two bits, so 0xFE reads as 0x02.
        u16 written, onSte, onStfm;
    } cases[] = {
        {0x00, 0x1234, 0xFF34, 0xFF34}, {0x0A, 0xFE00, 0x02FF, 0x02FF}, {0x0C, 0x1234, 0xFF34, 0xFFFF},
        {0x0E, 0x1234, 0xFF34, 0xFFFF}, {0x5E, 0xF123, 0xF123, 0x0123}, {0x60, 0xFE00, 0x02FF, 0x02FF},
        {0x64, 0x1234, 0x0000, 0xFFFF}, {0x20, 0x1234, 0xFFFF, 0xFFFF}, {0x08, 0x1234, 0xFF34, 0xFF00},
    };
    for (const i32 machine : {0, 1}) {
        settings.Machine = machine;
        for (const auto& [offset, written, onSte, onStfm] : cases) {
            page.writeWord(offset, written);
            EXPECT_EQ(page.readWord(offset), machine ? onSte : onStfm) << int{offset};
        }
    }
}

TEST_F(VideoTest, AnStfmKeepsThreeBitsOfEachGunAndAnSteFour) {
    const struct {
        u16 written, stfmReads, stfmShows, steReads, steShows;
    } cases[] = {
        {0x0FFF, 0x0777, 0xE71C, 0x0FFF, 0xF79E},
        {0x0888, 0x0000, 0x0000, 0x0888, 0x1082},
        {0x0124, 0x0124, 0x2210, 0x0124, 0x2210},
        {0xF9AB, 0x0123, 0x220C, 0xF9AB, 0x328E},
    };
    for (const i32 machine : {0, 1}) {
        settings.Machine = machine;
        for (const auto& [written, stfmReads, stfmShows, steReads, steShows] : cases) {
            page.writeWord(PALETTE, written);
            // Two byte writes must lose the same bits as the word write: on an STFM 0xF9AB &
            // 0x0777 = 0x0123.
            page.writeByte(PALETTE + 2, highByte(written));
            page.writeByte(PALETTE + 3, lowByte(written));
            nextFrame();
            const u16 reads = machine ? steReads : stfmReads;
            EXPECT_EQ(page.readWord(PALETTE), reads) << machine << " " << written;
            EXPECT_EQ(page.readWord(PALETTE + 2), reads) << machine << " " << written;
            EXPECT_EQ(drawn(30, 56, 1), plain(reads, 1));
            EXPECT_EQ(drawn(30, 56, 1).front(), machine ? steShows : stfmShows) << machine << " " << written;
        }
    }
}

TEST_F(VideoTest, TheHighOrMiddleByteOfTheBaseClearsTheSteLowByte) {
    for (const i32 machine : {0, 1}) {
        settings.Machine = machine;
        // A byte write, and a word write, which reaches the odd byte as movep.w and move.w do.
        for (const u8 upper : {u8{0x01}, u8{0x03}, u8{0x00}, u8{0x02}}) {
            // If this low byte survived on an STE, the picture would start 0x20 bytes after
            // SCREEN.
            page.writeByte(0x0D, 0x20);
            const u8 byte = byteOf(SCREEN, upper < 0x02 ? 2 : 1);
            if (upper & 1)
                page.writeByte(upper, byte);
            else
                page.writeWord(upper, byte);
            nextFrame();
            nextFrame();
            EXPECT_EQ(page.readByte(0x0D), machine ? 0x00 : 0xFF) << machine << " " << int{upper};
            EXPECT_EQ(drawn(63, 96, 320), shown(SCREEN, 320)) << machine << " " << int{upper};
        }
    }
}

TEST_F(VideoTest, DrawsBothResolutionsInsideTheBorderAndSwitchesBetweenLines) {
    page.writeByte(SHIFT_MODE, 1, at(150, 200));
    nextFrame();
    for (i32 line = 21; line < 321; ++line) {
        Colours expected = plain(0, 400);
        if (line >= 63 && line < 263)
            std::ranges::copy(shown(SCREEN + 160 * (line - 63), 320, line <= 150 ? 4 : 2),
                              expected.begin() + 80);
        ASSERT_EQ(drawn(line, 56, 400), expected) << line;
    }
}

TEST_F(VideoTest, AColourChangesAtItsPixelInTheBorderAndAPixelLateInTheData) {
    copyToRam(SCREEN, Bytes(160));
    nextFrame();
    page.writeWord(PALETTE, 0x123, at(30, 201));
    // One byte turns 0x123 into 0x723, so the low byte of the colour must be kept. The zeroed line
    // shows colour 0 in the data as well.
    page.writeByte(PALETTE, 0x07, at(63, 202));
    nextFrame();
    EXPECT_EQ(drawn(30, 56, 145), plain(0, 145));
    EXPECT_EQ(drawn(30, 201, 255), plain(0x123, 255));
    EXPECT_EQ(drawn(63, 56, 145), plain(0x123, 145));
    EXPECT_EQ(drawn(63, 201, 255), plain(0x723, 255));
}

TEST_F(VideoTest, AWriteToTheScreenShowsOnlyAheadOfTheBeam) {
    const u32 line = SCREEN + 160 * 37;
    const Colours before = shown(line, 320);
    // A byte takes two cycles, so at cycle 196 the beam is 50 bytes into the line, inside the
    // block of bytes 48 to 55 that fills cycles 192 to 207. Inverting a word changes each of its
    // pixels, so a write shown too early or too late makes the comparison fail.
    screenWriteWord(line + 48, ~ramWord(line + 48) & 0xFFFF, {}, at(100, 196)); // The block being drawn.
    screenWriteLong(line + 54, ~ramLong(line + 54), at(100, 200)); // Its last word, and the next one's first.
    screenWriteByte(line + 161, ~ramByte(line + 161) & 0xFF, {}, at(100, 300));
    nextFrame();
    EXPECT_EQ(drawn(100, 96, 112), Colours(before.begin(), before.begin() + 224));
    EXPECT_EQ(drawn(100, 208, 208), shown(line + 56, 208));
    EXPECT_EQ(drawn(101, 96, 320), shown(line + 160, 320));
}

TEST_F(VideoTest, TheTricksOfALine) {
    const struct {
        Cycles highResolutionAt, hz60At;
        Cycles from, cycles; ///< The screen data in the picture.
        i32 firstPixel;
        u32 bytes;
    } cases[] = {
        {0, 352, 96, 320, 0, 160}, {0, 376, 96, 320, 0, 158},  {0, 388, 96, 360, 0, 204},
        {12, 0, 56, 356, 12, 186}, {8, 388, 56, 400, 12, 230}, {168, 0, 96, 320, 0, 54},
        {20, 0, 96, 320, 0, 160},
    };
    for (const auto& [highResolutionAt, hz60At, from, cycles, firstPixel, bytes] : cases) {
        SCOPED_TRACE(bytes);
        video.displayActive = true;
        page.writeByte(SHIFT_MODE, 2, at(63, highResolutionAt));
        page.writeByte(SYNC, 0, at(63, hz60At));
        EXPECT_EQ(counter(at(64, 0)), SCREEN + bytes);
        nextFrame();
        Colours expected = plain(0, 400);
        std::ranges::copy(shown(SCREEN, cycles, 4, firstPixel), expected.begin() + 2 * (from - 56));
        EXPECT_EQ(drawn(63, 56, 400), expected);
        EXPECT_EQ(drawn(64, 96, 320), shown(SCREEN + bytes, 320));
    }
}

TEST_F(VideoTest, TheRightBorderStaysShutOutsideTheDisplayWithExternalSyncAndOnAShortLine) {
    page.writeByte(SYNC, 0, at(50, 388));
    page.writeByte(SYNC, 1, at(63, 388));
    EXPECT_TRUE(std::ranges::empty(video.videoEventBuffer));
    page.writeByte(SYNC, 0, at(64, 372));
    page.writeByte(SYNC, 0, at(64, 388));
    nextFrame();
    EXPECT_EQ(drawn(64, 416, 40), plain(0, 40));
    EXPECT_EQ(drawn(65, 96, 320), shown(SCREEN + 160 + 158, 320));
}

TEST_F(VideoTest, TheTopAndBottomBordersOpenWithinTheirWindows) {
    const struct {
        Cycles stamp;
        // An open top border starts the display 29 lines earlier and an open bottom border adds 43
        // lines. The stamps sit just inside and just outside both windows, 17,184 to 17,424 and
        // 133,924 to 134,752.
        i32 firstLine, lines;
    } cases[] = {{17'183, 63, 200},  {17'184, 34, 229},  {17'424, 34, 229},  {17'428, 63, 200},
                 {133'920, 63, 200}, {133'924, 63, 243}, {134'752, 63, 243}, {134'756, 63, 200}};
    for (const auto& [stamp, firstLine, lines] : cases) {
        SCOPED_TRACE(stamp);
        page.writeByte(SYNC, 0, stamp);
        EXPECT_EQ(counter(at(firstLine + lines, 0)), SCREEN + 160 * lines);
        nextFrame();
        EXPECT_EQ(drawn(firstLine + lines - 1, 96, 320), shown(SCREEN + 160 * (lines - 1), 320));
        EXPECT_EQ(drawn(firstLine + lines, 96, 320), plain(0, 320));
    }
}

TEST_F(VideoTest, TheCounterFollowsTheBeam) {
    page.writeByte(0x01, 0x02);
    const std::pair<Cycles, u32> cases[] = {
        {0, SCREEN},
        {at(63, 76), SCREEN},
        {at(63, 80), SCREEN + 2},
        {at(100, 0), SCREEN + 5920},
        {at(64, 252), SCREEN + 0x1F8}, // The middle byte is ahead of $F8.
        {158'700, SCREEN + 32'000},
        {158'701, 0x2'8000},
    };
    for (const auto& [stamp, expected] : cases)
        EXPECT_EQ(counter(stamp), expected) << stamp;
}

TEST_F(VideoTest, OnlyTheSteSkipsWordsAndSplitsTheScreen) {
    for (const i32 machine : {0, 1}) {
        settings.Machine = machine;
        // The offset is a signed count of words: 0xFF is -1, so on an STE a line advances by 160 -
        // 2 = 158 bytes.
        page.writeByte(LINE_OFFSET, 0xFF);
        page.writeByte(0x05, 0x08, at(99, 460));
        nextFrame();
        EXPECT_EQ(drawn(64, 96, 320), shown(SCREEN + (machine ? 158 : 160), 320));
        EXPECT_EQ(drawn(100, 96, 320), shown(machine ? 0x8'8000 : SCREEN + 160 * 37, 320));
    }
}

TEST_F(VideoTest, AWidePlayfieldGoesOnBeyondTheFramesCopy) {
    // Each line advances by 160 + 2 * 127 = 414 bytes, so the last one starts 82,386 bytes after
    // SCREEN, farther than a 16-bit offset reaches.
    page.writeByte(LINE_OFFSET, 127);
    nextFrame();
    for (i32 line = 0; line < 200; ++line)
        ASSERT_EQ(drawn(63 + line, 96, 320), shown(SCREEN + 414 * line, 320)) << line;
}

TEST_F(VideoTest, TheLineModesFillTheSecondRow) {
    page.writeWord(PALETTE, 0xFFF);
    for (const auto& [mode, second] :
         {std::pair{LINES_HALF, 0}, {LINES_NORMAL, 0xF79E}, {LINES_BLEND, 0x7BCF}}) {
        settings.g_softwareMode = mode;
        nextFrame();
        EXPECT_EQ(frame.secondRows().line(299).back(), second);
    }
}

TEST_F(VideoTest, WritesThatAreNeverDrawnStillTakeEffect) {
    // Each call uses values that differ from those of the call before, so a lost write would leave
    // the old ones to be found.
    const auto expectLasting = [&](u16 colour, u8 mode, Cycles stamp, const std::function<void()>& endFrame) {
        page.writeWord(PALETTE, colour, stamp);
        page.writeByte(SHIFT_MODE, mode, stamp);
        page.writeByte(LINE_OFFSET, mode, stamp);
        endFrame();
        EXPECT_EQ(lowWord(video.shifter.hostPalette[0]), stColourToHost(colour));
        EXPECT_EQ(video.shifter.renderShiftMode, mode);
        EXPECT_EQ(video.shifter.renderLineOffset, mode);
    };
    expectLasting(RED, 1, 1000, videoSkipFrame);
    expectLasting(0x070, 0, 25'000'000, [&] { nextFrame(); });
    // The register writes must outlive a flood of 3 * VIDEO_LOG_CAPACITY screen writes, during
    // which the log has to stay below its capacity.
    expectLasting(0x007, 1, 1000, [&] {
        for (std::size_t write = 0; write < 3 * VIDEO_LOG_CAPACITY; ++write) {
            screenWriteWord(SCREEN, 0, {}, std::numeric_limits<Cycles>::max());
            ASSERT_LT(std::ranges::size(video.videoEventBuffer), VIDEO_LOG_CAPACITY);
        }
        nextFrame();
    });
}

TEST_F(VideoTest, NoWritesCarryTheRendererOutOfItsRowsOrItsMemory) {
    constexpr u8 registers[] = {0x01, 0x03, 0x05, 0x07, 0x09, SYNC, 0x0D, LINE_OFFSET, PALETTE, SHIFT_MODE};
    std::mt19937 random;
    for (int round = 0; round < 30; ++round) {
        for (Cycles stamp = 0; stamp < at(330, 0); stamp += static_cast<Cycles>(random() % 3 * 4)) {
            const u8 extreme = random() % 2 ? 0xFF : 0x00;
            page.writeByte(registers[random() % std::size(registers)], extreme, stamp);
            screenWriteWord(wordAddress(video.screenWindow + static_cast<u16>(random())), 0, {}, stamp);
        }
        nextFrame();
    }
    // With cleared settings the second rows are 0. They lie between the rows that are drawn, which
    // is where pixels past the end of a row would land.
    for (i32 line = 0; line < FRAME_LINES; ++line)
        ASSERT_EQ(std::ranges::count(frame.secondRows().line(line), 0), FRAME_WIDTH);
}

struct ShifterChunkTest : VideoTest {
    static Bytes save() {
        ByteWriter out;
        shifterSaveChunk(out);
        return out.data();
    }

    static void load(ByteSpan chunk) {
        ByteReader in(chunk);
        // shifterLoadChunk() reads the chunk and returns a function that has to be called to put
        // the values in place.
        shifterLoadChunk(in)();
        ASSERT_TRUE(in.ok() && in.atEnd());
        videoRestartFrame();
    }
};

TEST_F(ShifterChunkTest, BringsBackThePictureWithItsLineOffsetAndTheWritesStillLogged) {
    page.writeWord(PALETTE, RED);
    page.writeByte(SHIFT_MODE, 1);
    page.writeByte(LINE_OFFSET, 5);
    page.writeByte(0x01, 0x02);
    const Bytes chunk = save();
    EXPECT_EQ(chunk.size(), 336u);
    nextFrame();
    const std::vector<u16> expected = pixels;

    // RAM is not in the 336 bytes and stays as it is, but what `video` held has to come back from
    // the chunk.
    video = {};
    load(chunk);
    EXPECT_EQ(save(), chunk);
    nextFrame();
    EXPECT_TRUE(pixels == expected);
}

TEST_F(ShifterChunkTest, AnStfmTakesOnlyItsThreeBitsOfEachGun) {
    page.writeWord(PALETTE, 0x0FFF);
    page.writeWord(PALETTE + 2, 0x0FFF);
    nextFrame();
    const Bytes chunk = save();
    settings.Machine = 0;
    load(chunk);
    nextFrame();
    EXPECT_EQ(page.readWord(PALETTE), 0x0777);
    EXPECT_EQ(page.readWord(PALETTE + 2), 0x0777);
    EXPECT_EQ(video.shifter.hostPalette[1], makeLong(0xE71C, 0xE71C));
    EXPECT_EQ(drawn(30, 56, 8), plain(0x0777, 8));
}

TEST_F(ShifterChunkTest, VersionOneKeepsTheShiftModeAndWildAddressesAreCut) {
    // Set before the load, because a version 1 chunk, 4 bytes shorter than the current 336, leaves
    // this value alone. The 0xFF bytes make an address of all ones, which is cut to ADDRESS_MASK.
    video.shifter.renderShiftMode = 1;
    Bytes chunk(332, 0xFF);
    std::ranges::copy(Bytes{1, 0, 0, 0}, chunk.begin());
    load(chunk);
    nextFrame();
    EXPECT_EQ(video.shifter.renderShiftMode, 1u);
    EXPECT_EQ(video.screenBase, ADDRESS_MASK);
}

} // namespace
} // namespace korvo
