#include "chips/video/shifter.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvo {
namespace {

/// Several frames in a row, since the interrupts' timing differs from one to the next. The colours are those
/// that the program writes, of which an STFM keeps three bits a gun.
void expectSteadyPicture(const std::string& program, u16 (*colourAt)(i32 x, i32 y)) {
    TestMachine machine;
    machine.boot(program);
    machine.runFrames(10);
    for (int frame = 0; frame < 4; ++frame) {
        machine.runFrames();
        for (i32 y = 0; y < FRAME_LINES; ++y)
            for (i32 x = 0; x < FRAME_WIDTH; ++x)
                ASSERT_EQ(machine.pixel(x, y), stColourToHost(colourAt(x / 2, y) & 0x0777)) << x << ", " << y;
    }
}

TEST(Picture, RasterBarsChangeColourBetweenLines) {
    expectSteadyPicture("raster_bars", [](i32 /*x*/, i32 y) { return lowWord(std::clamp(y - 42, 0, 200)); });
}

TEST(Picture, OverscanOpensAllFourBorders) {
    expectSteadyPicture("overscan", [](i32 x, i32 y) {
        const bool open = y >= 14 && y < 285;
        const i32 colour = open ? ((x + 12) / 16 + (y - 14) / 16) % 16 : 0;
        return lowWord(colour * 0x110 + 7);
    });
}

} // namespace
} // namespace korvo
