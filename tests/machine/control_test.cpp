/*
 * Checks what a warm reset, a cold one and the RESET instruction restore, when sound and input are
 * live, and what is reported once the CPU has stopped. The tests spoil some of the machine's
 * global state, run one instruction or call, and look at what came back and what was left alone.
 */
#include "chips/ikbd/ikbd.h"
#include "chips/sound/ym_registers.h"
#include "chips/video/video.h"
#include "machine/machine_fixture.h"
#include "support/temp_folder.h"

namespace korvo {
namespace {

using ControlTest = MachineFixture;

TEST_F(ControlTest, BothResetsRestoreTheVectorsAndOnlyAColdOneClearsRam) {
    for (const bool cold : {false, true}) {
        ramWord(RAM_SPACE - 2) = 0x1234;
        // With the vector at 4 wiped, the PC below can be right only if the reset puts it back
        // first.
        execute({0x42B8, 0x0004}); // clr.l 4.w, through the screen window
        ASSERT_EQ(ramLong(4), 0u);
        resetMachine(cold);
        EXPECT_EQ(cpu.PC, 0xFC'0030u);
        EXPECT_EQ(ramWord(RAM_SPACE - 2), cold ? 0 : 0x1234);
    }
}

TEST_F(ControlTest, TheResetInstructionReachesThePeripherals) {
    runFrames();
    mfpPage.writeByte(TADR, 77);
    mfpPage.writeByte(TACR, 7);
    ymPage.ymRegisters[YM_MIXER] = 0;
    ikbd.state.mouseEnabled = false;

    execute({0x4E70});
    EXPECT_EQ(mfpPage.readByte(TADR), 77);
    // IMRA is the high byte and VR the low one, so one comparison covers both. The timer's count
    // of 77 above survives the same reset.
    EXPECT_EQ(makeWord(mfp[IMRA], mfp[VR]), 0x0008);
    EXPECT_EQ(ymPage.ymRegisters[YM_MIXER], 0xFF);
    EXPECT_EQ(video.screenBase, 0u);
    EXPECT_TRUE(ikbd.state.mouseEnabled);
}

TEST_F(ControlTest, SoundAndInputFollowTheRunState) {
    using enum RunState;
    // A held reset keeps sound and input going in a normal run but not under the debugger.
    const std::pair<RunState, bool> steps[] = {{Menu, false},   {DebugRunning, true}, {DebugResetHeld, false},
                                               {Running, true}, {ResetHeld, true},    {Running, true},
                                               {Stopped, false}};
    for (const auto& [state, active] : steps) {
        setRunState(state);
        EXPECT_EQ(host.input.captured, active);
        EXPECT_EQ(host.audio.playingSince.has_value(), active);
    }
}

TEST_F(ControlTest, AStoppedCpuIsReportedAndLogged) {
    const TempFolder folder;
    // No memory answers here, so the frame ends in a failure. Its reason gives the PC in capitals,
    // $5000AA, while the log pads it and uses small letters.
    cpu.PC = 0x50'00AA;
    cpu.D[1] = 0xBEEF;
    // Four known bytes, which the last line of the log must show as one long.
    copyToRam(0x466, Bytes{1, 2, 3, 4});
    const Status ran = runFrame();
    ASSERT_FALSE(ran);
    EXPECT_NE(ran.reason().find("$5000AA"), std::string::npos);

    writeCrashLog("crashLog.txt");
    const std::string log = fileText("crashLog.txt");
    // The register lines end with A7 at $602e0100, which begins with the ROM's first word, 0x602E:
    // the reset takes the stack pointer from there.
    EXPECT_TRUE(log.starts_with("PC: $005000aa  SR: $2700\nD0: $00000000  A0: $00000000\nD1: $0000beef  A1"));
    EXPECT_TRUE(log.ends_with("A7: $602e0100\nASP: $00000000\nOdometer: $00000000\n$466 = $01020304\n"))
        << log;
    // One line for PC and SR, eight for the registers and three for ASP, the odometer and $466.
    EXPECT_EQ(std::ranges::count(log, '\n'), 12);
}

} // namespace
} // namespace korvo
