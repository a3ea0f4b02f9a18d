/*
 * Checks how on-screen messages are placed, blink, expire and replace each other. They live in the
 * global `osdSlots`, which the fixture empties, and drawAt sets the headless clock before drawing,
 * so a message's age is exact.
 */
#include "host/osd.h"

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvo {
namespace {

using namespace std::chrono_literals;

struct OsdTest : testing::Test {
    OsdTest() { osdSlots = {}; }

    /// The white pixels of a frame drawn at that time.
    long drawAt(Duration time) {
        host.clock.time = time;
        std::ranges::fill(pixels, 0);
        osdDraw(frame);
        return std::ranges::count(pixels, 0xFFFF);
    }

    HeadlessPlatform host;
    std::vector<u16> pixels = std::vector<u16>(FRAME_WIDTH * FRAME_LINES);
    // The row length is given in units of two pixels, hence the half.
    HostFrame frame{pixels.data(), FRAME_WIDTH / 2};
};

TEST_F(OsdTest, DrawsFortyNineCharactersOnTheSlotsOwnLines) {
    // An empty message takes slot 0, so the long one lands in slot 1.
    osdAdd("", OSD_PERMANENT, false);
    ASSERT_EQ(osdAdd(std::string(60, 'A'), OSD_PERMANENT, false), 1);
    // Eleven of the 60 characters are cut off. The sum is the six rows of an A, 24 in all, so 49 *
    // 2 * 24 = 2352.
    EXPECT_EQ(drawAt(0ms), 49 * 2 * (2 + 4 + 4 + 4 + 6 + 4));
    // The tip of the first A.
    EXPECT_EQ(std::ranges::find(pixels, 0xFFFF) - pixels.begin(), 9 * FRAME_WIDTH + 16 + 6);
}

TEST_F(OsdTest, AMessageBlinksAndIsDrawnOnceMoreWhenItExpires) {
    osdAdd("A", 2048, true);
    EXPECT_GT(drawAt(127ms), 0);
    EXPECT_EQ(drawAt(128ms), 0);
    EXPECT_GT(drawAt(2048ms), 0);
    // 2049 falls in a lit phase just as 2048 does, so the blank frame shows that the message is
    // gone, not blinking.
    EXPECT_EQ(drawAt(2049ms), 0);
}

TEST_F(OsdTest, ANinthMessageReplacesTheFirst) {
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(osdAdd("old", OSD_PERMANENT, false), slot);
    EXPECT_EQ(osdAdd("new", OSD_PERMANENT, false), 0);
    osdRemove(3);
    // Slots outside the range and the one just removed must ignore new text.
    for (const int unused : {-1, 3, 8})
        osdSetText(unused, "lost");
    EXPECT_EQ(osdSlots[0].text + osdSlots[3].text, "new");
}

} // namespace
} // namespace korvo
