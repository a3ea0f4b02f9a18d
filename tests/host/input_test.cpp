/*
 * Checks the translation of host keys to ST codes, the order in which key events arrive and the
 * joystick bits. dinputInit fills the scancode map in the shared `hostInput`. Key events then pass
 * from the headless queue through a window pump and dinputReadKeyboard into the current and
 * previous key states, while the joystick is polled separately.
 */
#include "host/input.h"

#include "base/settings.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvo {
namespace {

struct InputTest : testing::Test {
    // Defaults matter here: the arrows start without an ST code and the joystick starts switched
    // off.
    InputTest() { settings = {}; }

    HeadlessPlatform host;
};

TEST_F(InputTest, AFailedSetUpIsReported) {
    host.input.fault = InputFault::Keyboard;
    EXPECT_FALSE(dinputInit());
    EXPECT_EQ(host.window.messages.at(0).title, "Input Error");
    EXPECT_EQ(host.window.messages.at(0).text, "Could not create DirectX8 Keyboard Device");
}

TEST_F(InputTest, NinetyThreeKeysHaveAnStCodeAndTheArrowsMayJoinThem) {
    ASSERT_TRUE(dinputInit());
    // A reference, so the change that dinputMapArrowKeys makes further down shows through it.
    const auto& map = hostInput.scancodeMap;
    EXPECT_EQ(256 - std::ranges::count(map, 0), 93);
    EXPECT_EQ(map[KEY_PAD_MULTIPLY], 0x66);
    EXPECT_EQ(map[KEY_UP], 0);

    settings.bArrowForJoystick = 0;
    dinputMapArrowKeys();
    EXPECT_EQ(map[KEY_UP], 0x48);
}

TEST_F(InputTest, TheKeysAroundTheMainBlockHaveTheStsCodes) {
    ASSERT_TRUE(dinputInit());
    // A code of 0 means that the key has none on the ST, as for F11 and F12.
    const struct {
        HostKey key;
        u8 stCode;
    } cases[] = {
        {KEY_PAD_ENTER, 0x72}, {KEY_PAD_PERIOD, 0x71}, {KEY_ISO, 0x60},
        {KEY_PAD_0, 0x70},     {KEY_PAD_MINUS, 0x4A},  {KEY_RIGHT_CONTROL, 0x1D},
        {KEY_DELETE, 0x4B},    {KEY_F11, 0},           {KEY_F12, 0},
    };
    for (const auto& [key, stCode] : cases)
        EXPECT_EQ(hostInput.scancodeMap[key], stCode) << int{key};
}

TEST_F(InputTest, TapsWithinOnePumpAreSeenInTheirOrder) {
    constexpr u8 A = 0x1E;
    ASSERT_TRUE(dinputInit());
    const std::vector<std::pair<u8, bool>> typed = {
        {KEY_LEFT_SHIFT, true},  {A, true},       {A, false},
        {KEY_LEFT_SHIFT, false}, {KEY_F12, true}, {KEY_F12, false}};
    // All six events are queued before the first pump. Applied at once, each press and its release
    // would cancel out and nothing would be seen.
    for (const auto& [key, down] : typed)
        host.input.events.key(key, down);

    std::vector<std::pair<u8, bool>> seen;
    // One pump for each event is enough if every pump lets a single change through.
    for (std::size_t pump = 0; pump < typed.size(); ++pump) {
        host.window.pump();
        dinputReadKeyboard();
        // The limit is 255 because a u8 is always below 256 and the loop would not end.
        for (u8 key = 0; key < 255; ++key)
            if (hostInput.hostKeys[key] != hostInput.hostKeysPrevious[key])
                seen.emplace_back(key, isHostKeyDown(key));
    }
    EXPECT_EQ(seen, typed);
}

TEST_F(InputTest, TheJoystickCountsPastHalfWayAndOnlyWhenChosen) {
    // The stick must be attached before dinputInit runs.
    host.input.joystick = JoystickState{};
    ASSERT_TRUE(dinputInit());
    const auto bitsFor = [&](JoystickState stick) {
        host.input.joystick = stick;
        dinputPollJoystick();
        return dinputJoystickBits();
    };
    EXPECT_EQ(bitsFor({1000, 1000, true}), 0);
    settings.bUseJoystick = 1;
    // 500 is exactly half of the full 1000 and does not count yet, while 501 does.
    EXPECT_EQ(bitsFor({500, -500, false}), 0);
    // Bit 7 is fire and bits 0 to 3 are up, down, left and right. Left, down and fire make 0x04 +
    // 0x02 + 0x80 = 0x86, and right with up makes 0x09.
    EXPECT_EQ(bitsFor({-501, 501, true}), 0x86);
    EXPECT_EQ(bitsFor({501, -501, false}), 0x09);
}

} // namespace
} // namespace korvo
