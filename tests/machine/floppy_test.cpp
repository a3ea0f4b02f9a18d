/*
 * Lets an emulated program rewrite a floppy image and then judges the image file from the host,
 * with mtools or byte by byte. The fixture makes and inserts the image, a test may adjust the
 * settings, and runCopier boots the program, waits for its result and releases the drive before
 * the file is looked at again.
 */
#include "support/temp_folder.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace korvo {
namespace {

constexpr u32 RECORD_NOT_FOUND = 0x10;
constexpr u32 WRITE_PROTECTED = 0x40;

/// programs/floppy.s on a disk that mtools has made and nearly filled.
struct FloppyTest : testing::Test {
    FloppyTest() {
        // The generator has its default seed, so the document is the same in every run.
        std::ranges::generate(document,
                              [random = std::mt19937()]() mutable { return static_cast<u8>(random()); });
        putFile("document", document);
        EXPECT_EQ(std::system("mformat -C -i a.st -f 720 :: && mcopy -i a.st document ::DOCUMENT"), 0);
        EXPECT_TRUE(insertDisk(driveA, "a.st"));
        settings.FastDisk = 1;
    }

    /// Returns the errors that the program met.
    u32 runCopier() {
        machine.boot("floppy");
        // The limit of 3000 frames, a minute at 50 Hz, ends the wait for a program that hangs; the
        // check of result 0 then fails.
        for (int frame = 0; frame < 3000 && machine.result(0) == 0; ++frame)
            machine.runFrames();
        EXPECT_EQ(machine.result(0), 1u);
        EXPECT_EQ(machine.result(3), machine.result(2)) << "one interrupt for each command";
        EXPECT_TRUE(diskImageRelease(driveA));
        return machine.result(1) & (RECORD_NOT_FOUND | WRITE_PROTECTED);
    }

    TempFolder folder;
    TestMachine machine;
    Bytes document = Bytes(720'000);
};

TEST_F(FloppyTest, MtoolsReadsADiskThatTheStHasReformattedAndRewritten) {
    EXPECT_EQ(runCopier(), 0u);

    EXPECT_EQ(probeDiskImage("a.st")->geometry, Geometry({2, 80, 10}));
    EXPECT_EQ(fileBytes("a.st").back(), 0xE5);
    EXPECT_EQ(std::system("mcopy -i a.st ::DOCUMENT copy"), 0);
    EXPECT_TRUE(fileBytes("copy") == document);
}

TEST_F(FloppyTest, AProgramThatWaitsForTheInterruptLineLearnsOfWriteProtection) {
    const Bytes before = fileBytes("a.st");
    settings.FloppyAProtected = 1;

    EXPECT_EQ(runCopier(), WRITE_PROTECTED);
    EXPECT_TRUE(fileBytes("a.st") == before);
}

} // namespace
} // namespace korvo
