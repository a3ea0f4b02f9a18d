#pragma once

#include "base/settings.h"
#include "chips/st_memory.h"
#include "cpu/cpu.h"
#include "disk/disk_image.h"
#include "host/display.h"
#include "host/input.h"
#include "host/osd.h"
#include "host/sound_output.h"
#include "machine/control.h"
#include "machine/frame_end.h"
#include "machine/rom_list.h"
#include "machine/scheduler.h"
#include "machine/tos.h"
#include "platform/headless/headless.h"

#include <stdexcept>

namespace korvo {

/// A whole ST on a headless host, as fresh as when the program starts. Only one may live at a time.
/// What goes wrong is thrown, which fails a test with the reason.
class TestMachine {
public:
    /// These two are as in test_rom.inc.
    static constexpr u32 RESULTS = 0x1000;
    static constexpr u32 SCREEN = 0x6'0000;

    explicit TestMachine(const Settings& chosen = {}) {
        powerOn(chosen);
        if (!d3dInit())
            throw std::runtime_error("The test machine has no display.");
    }

    /// Makes all fresh again but the host and its display, whose surfaces cost a fuzzer more than its frames.
    static void powerOn(const Settings& chosen = {}) {
        settings = chosen;
        romList = {};
        driveA = {};
        osdSlots = {};
        soundTap = {};
        runState = RunState::Stopped;
        if (!machinePowerOn() || !dinputInit())
            throw std::runtime_error("The test machine did not start.");
        dsoundInit();
        std::ignore = cartridgeLoad();
    }

    static Settings ste() {
        Settings chosen;
        chosen.Machine = 1;
        return chosen;
    }

    /// Where tests/programs/NAME.s has been assembled to.
    static std::string romPath(const std::string& name) {
        return KORVO_BUILD_FOLDER "/tests/" + name + ".rom";
    }

    /// These two load a TOS, make a cold reset and enter the Running state. No frame is run yet.
    void boot(const std::string& name) { bootFile(romPath(name)); }
    void bootFile(const std::string& path) {
        require(tosLoad(path));
        resetMachine(true);
        setRunState(RunState::Running);
    }

    void runFrames(int count = 1) {
        for (int frame = 0; frame < count; ++frame) {
            host.window.pump();
            require(runFrame());
        }
    }

    /// A line of the last frame, and one of its 800 R5G6B5 pixels.
    std::span<const u16> line(i32 y) const { return d3dLockFrameReadOnly().value().line(y); }
    u16 pixel(i32 x, i32 y) const { return line(y)[x]; }

    std::vector<u16> picture() const {
        std::vector<u16> pixels;
        for (i32 y = 0; y < FRAME_LINES; ++y)
            pixels.insert(pixels.end(), line(y).begin(), line(y).end());
        return pixels;
    }

    Bytes ram() const { return copyFromRam(0, stMemory.ramSizeBytes); }
    /// The long that a program has left at RESULTS + 4 * index.
    u32 result(u32 index = 0) const { return ramLong(RESULTS + 4 * index); }

    HeadlessPlatform host;

private:
    static void require(const Status& status) {
        if (!status)
            throw std::runtime_error(status.reason());
    }
};

} // namespace korvo
