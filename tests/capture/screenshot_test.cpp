/*
 * Paints a known pattern into the host's frame, captures and saves it, and compares the file with
 * the pattern, either byte by byte or after ImageMagick has decoded it. A `Painter` serves both
 * sides: `capture` draws with it and `wrongPixels` checks against it. A capture replaces the
 * picture that later saves use, so its order with `save` matters.
 */
#include "capture/screenshot.h"

#include "base/settings.h"
#include "capture/folders.h"
#include "host/display.h"
#include "outside_tools.h"
#include "platform/headless/headless.h"

namespace korvo {
namespace {

/// Gives the $0RGB colour of a place in the picture.
using Painter = std::function<u32(u32 x, u32 y)>;

/// Runs, single pixels and every one of the colours.
Painter pattern(u32 colours) {
    // Every third line has runs of up to 150 pixels, the others change at each pixel. The factor 7
    // spreads the colours, and with 257 of them the highest is 1,792, still within 12 bits.
    return [colours](u32 x, u32 y) { return (y % 3 == 0 ? y + x / 150 : x + y) % colours * 7; };
}

struct ScreenshotTest : testing::Test {
    ScreenshotTest() {
        settings = {};
        screenCapture = {};
        createCaptureFolders();
        d3dInit();
    }

    /// The host pixels that a capture is to pass over are white.
    static void capture(const Painter& paint) {
        const HostFrame frame = *d3dLockFrame();
        for (i32 y = 0; y < FRAME_LINES; ++y)
            for (i32 x = 0; x < FRAME_WIDTH; ++x) {
                // Each ST pixel is two host pixels wide. The four bits of each colour go to the
                // top of its field in a 5-6-5 word, so $123 becomes 0x1106.
                const u32 rgb = paint(x / 2, y);
                frame.line(y)[x] =
                    x % 2 ? 0xFFFF : lowWord(rgb >> 8 << 12 | (rgb & 0xF0) << 3 | (rgb & 0xF) << 1);
            }
        d3dEndFrame();
        screenshotCapture();
    }

    static Path save(bool gif) {
        Path name;
        EXPECT_TRUE(screenshotSave(gif, name));
        return name;
    }

    static int wrongPixels(const Path& file, const Painter& paint) {
        const Bytes rgb = outputOf("convert " + file.string() + " -auto-orient -depth 8 rgb:-");
        int wrong = 0;
        for (u32 i = 0; i < 400 * 300; ++i) {
            // Only the upper four bits of each byte are compared. Output that is too short makes
            // `at` throw.
            const u32 decoded = rgb.at(3 * i) >> 4 << 8 | (rgb.at(3 * i + 1) & 0xF0) | rgb.at(3 * i + 2) >> 4;
            wrong += decoded != paint(i % 400, i / 400);
        }
        return wrong;
    }

    HeadlessPlatform host;
    TempFolder folder;
};

TEST_F(ScreenshotTest, ImageMagickReadsEveryFormAsTheFrameWas) {
    // GIF and TGA names are numbered separately. The third byte is the 'F' of "GIF" or the TGA
    // type: 9 for packed with a palette, 2 for plain true colour. A palette holds 256 colours, so
    // the picture with 257 becomes a TGA although a GIF was asked for.
    const struct {
        i32 colours;
        bool gif;
        bool texture;
        const char* name;
        u8 thirdByte;
    } cases[] = {
        {16, true, false, "shot/Korvo_000.gif", 'F'}, {256, true, true, "shot/Korvo_001.gif", 'F'},
        {16, false, true, "shot/Korvo_000.tga", 9},   {256, false, false, "shot/Korvo_001.tga", 9},
        {257, true, false, "shot/Korvo_002.tga", 2},
    };
    for (const auto& [colours, gif, texture, name, thirdByte] : cases) {
        SCOPED_TRACE(name);
        settings.bUseTexture = texture;
        capture(pattern(colours));

        EXPECT_EQ(screenCapture.colourCount, colours);
        EXPECT_EQ(save(gif), name);
        EXPECT_EQ(fileBytes(name).at(2), thirdByte);
        EXPECT_EQ(wrongPixels(name, pattern(colours)), 0);
    }
}

TEST_F(ScreenshotTest, BeforeAnyCaptureTheFileIsABlackPicture) {
    Bytes expected = {0, 1, 9, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0x90, 1, 0x2C, 1, 8, 0, 0, 0, 0};
    // A packet covers at most 128 pixels, so 120,000 take 937 full packets and one of 64, whose
    // count byte is 0x80 + 63.
    for (int packet = 0; packet < 938; ++packet)
        expected.insert(expected.end(), {static_cast<u8>(packet < 937 ? 0xFF : 0xBF), 0});

    EXPECT_EQ(fileBytes(save(false)), expected);
    EXPECT_EQ(wrongPixels(save(true), pattern(1)), 0);
}

TEST_F(ScreenshotTest, PairsAreRunsAndSoIsTheLastPixel) {
    capture([](u32 x, u32 y) {
        return y == 0 && x >= 395 ? std::array{0xFFF, 0xFFF, 0x123, 0xFFF, 0x123}[x - 395] : 0;
    });
    const Bytes file = fileBytes(save(false));

    EXPECT_EQ(Bytes(&file[18], &file[27]), Bytes({0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F, 0x2F, 0x1F}));
    // The top line is stored last. Its end is a run of two whites, two single pixels, $123 and
    // white, and a run of one for the last pixel.
    EXPECT_EQ(Bytes(file.end() - 7, file.end()), Bytes({0x81, 1, 0x01, 2, 1, 0x80, 2}));
}

TEST_F(ScreenshotTest, ALostDisplayKeepsTheOldPicture) {
    capture(pattern(16));
    d3dClear();
    host.display.lost = true;
    screenshotCapture();

    EXPECT_EQ(screenCapture.colourCount, 16);
}

TEST_F(ScreenshotTest, TakesTheFirstNameThatNothingHas) {
    putFile("shot/Korvo_000.tga", "mine");
    // A link that leads nowhere still occupies its name, although a test for an existing file
    // would miss it.
    std::filesystem::create_symlink("nowhere", "shot/Korvo_001.tga");
    putFile("shot/Korvo_003.tga", "mine");

    EXPECT_EQ(save(false), "shot/Korvo_002.tga");
    EXPECT_EQ(save(false), "shot/Korvo_004.tga");
}

TEST_F(ScreenshotTest, AFailedWriteIsReportedAndLeavesNoFile) {
    Path name;
    const bool saved = [&] {
        const FullDisk full(100);
        return static_cast<bool>(screenshotSave(true, name));
    }();

    EXPECT_FALSE(saved);
    // The name is given even when the write fails.
    EXPECT_EQ(name, "shot/Korvo_000.gif");
    EXPECT_TRUE(std::filesystem::is_empty("shot"));
}

} // namespace
} // namespace korvo
