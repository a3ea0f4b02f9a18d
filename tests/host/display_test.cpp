/*
 * Checks how the display is opened, how a full-screen mode is picked, which surface a frame is
 * shown from and when presenting may set the pace. The tests write to the global `settings` and to
 * the headless display, call the d3d functions and read the result back from either. Drawing and
 * presenting come after a successful d3dInit, which also puts a change between window and full
 * screen into force.
 */
#include "host/display.h"

#include "base/settings.h"
#include "platform/headless/headless.h"

#include <gmock/gmock.h>

namespace korvo {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::StartsWith;

struct DisplayTest : testing::Test {
    // `settings` is global and outlives a test, so each starts again from the defaults.
    DisplayTest() { settings = {}; }

    HeadlessPlatform host;
};

TEST_F(DisplayTest, EachFailureOfTheSetUpHasItsMessage) {
    // Tries to open the display and returns the text of the newest message, so earlier failures do
    // not get in the way.
    const auto failure = [&] {
        EXPECT_FALSE(d3dInit());
        EXPECT_FALSE(d3dLockFrame());
        EXPECT_EQ(host.window.messages.back().title, "Graphics Error");
        return host.window.messages.back().text;
    };
    // The faults pile up, as none is taken back. Each new one must win over those before it, which
    // pins the order of the checks: the interface, then the adapters, the device and last the
    // texture format.
    host.display.lost = true;
    EXPECT_THAT(failure(), StartsWith("Your hardware does not support R5G6B5 textures."));
    host.display.refusesToOpen = true;
    EXPECT_THAT(failure(), StartsWith("Unable to create a D3DDevice8."));
    host.display.attached->clear();
    EXPECT_THAT(failure(), StartsWith("Could not find any Video Adapter"));
    host.display.attached.reset();
    EXPECT_THAT(failure(), StartsWith("Unable to create a DirectX8.1 Interface."));
}

TEST_F(DisplayTest, FullScreenTakesTheSmallestModeOnOffer) {
    const Monitor monitors[] = {
        {"tube", {1280, 1024, 75}, {{1024, 768, 70}, {800, 600, 85}, {800, 600, 0}}},
        {"older panel", {1280, 1024, 60}, {{1280, 1024, 60}, {1024, 768, 75}}},
        {"laptop", {2560, 1600, 0}, {}},
    };
    settings.bFullscreen = true;
    // The first monitor offers 800 by 600 at 85 and at 0, and a rate of 0 is listed as 60. The
    // laptop offers no modes, so its desktop mode is taken, again with 0 read as 60.
    const auto adapters = d3dEnumerateAdapters(monitors);
    EXPECT_EQ(adapters[0].mode.width, 800);
    EXPECT_THAT(adapters[0].refreshRates, ElementsAre(85, 60));
    EXPECT_EQ(adapters[1].mode.width, 1024);
    EXPECT_EQ(adapters[2].mode.width, 2560);
    EXPECT_THAT(adapters[2].refreshRates, ElementsAre(60));

    settings.bForceDesktop = 1;
    EXPECT_EQ(d3dEnumerateAdapters(monitors)[0].mode.width, 1280);
}

TEST_F(DisplayTest, AStoredAdapterOrRateThatIsNotThereIsReplaced) {
    settings.VideoAdapter = -7;
    settings.VideoRefresh = 100;
    ASSERT_TRUE(d3dInit());
    EXPECT_EQ(settings.VideoAdapter, 0);
    EXPECT_EQ(settings.VideoRefresh, 60);
}

TEST_F(DisplayTest, AFrameIsShownFromTheSurfaceThatItWasDrawnOn) {
    ASSERT_TRUE(d3dInit());
    for (const bool texture : {false, true}) {
        settings.bUseTexture = texture;
        d3dLockFrame()->line(299).back() = 0x1234;
        d3dEndFrame();
        d3dPresent();
        EXPECT_EQ(host.display.shown, texture ? HostSurface::Texture : HostSurface::BackBuffer);
    }
    EXPECT_EQ(host.display.backBuffer[599 * 800 - 1], 0x1234);
    EXPECT_EQ(host.display.texture.back(), 0x1234);
}

TEST_F(DisplayTest, OnlyARealVerticalBlankInTheModeInForceSetsThePace) {
    host.display.promisesBlank = true;
    host.display.presentTakes = 16'667us;
    settings.ForceVBLSync = 1;
    ASSERT_TRUE(d3dInit());
    // The setting alone changes nothing until the next d3dInit, so the display is still in a
    // window here.
    settings.bFullscreen = true;
    EXPECT_FALSE(d3dPacesFrames()) << "still in a window";

    ASSERT_TRUE(d3dInit());
    settings.FrameSkip = 1'000'000;
    host.display.presents = 0;
    d3dPresent();
    // The first present after the set-up shows the frame once and presents nine more times.
    EXPECT_EQ(host.display.presents, 1 + 9);
    EXPECT_TRUE(d3dPacesFrames());

    // One millisecond is far too short for a blank at about 60 Hz, so the pace is given up without
    // another d3dInit.
    host.display.presentTakes = 1ms;
    d3dPresent();
    EXPECT_FALSE(d3dPacesFrames()) << "the promise is not kept";
}

} // namespace
} // namespace korvo
