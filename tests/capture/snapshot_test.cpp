/*
 * Saves and loads snapshots of a running machine and judges the result mainly by saving again and
 * comparing bytes. The usual path is that `saved` writes a file, the machine is run on, altered or
 * restarted, a load follows, and `future` or another `saved` shows what came back. Files with
 * wrong contents are made from a good one that is split into records, changed with `setLong` or
 * resized, and joined again. Settings, drives, CPU and captured picture are shared globals, so the
 * order of these steps matters.
 */
#include "capture/snapshot.h"

#include "capture/folders.h"
#include "capture/screenshot.h"
#include "chips/fdc/fdc.h"
#include "chips/ikbd/ikbd.h"
#include "chips/mfp/mfp.h"
#include "chips/sound/dac.h"
#include "chips/sound/ym_chip.h"
#include "chips/timing.h"
#include "chips/video/video.h"
#include "debugger/debugger.h"
#include "host/osd.h"
#include "support/floppy.h"
#include "support/snapshot_records.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

#include <gmock/gmock.h>

namespace korvo {
namespace {

using testing::HasSubstr;

constexpr const char* FIRST_SLOT = "MemoryShot/KorvoMemoryShot_1.Korvo";
constexpr std::size_t DISK_SIZE = 720 * 512;

Bytes longs(std::initializer_list<u32> values) {
    ByteWriter out;
    for (const u32 value : values)
        out.le32(value);
    return out.data();
}

Bytes mainChunk(u32 version, u32 model, const std::string& disk, i32 tosId = -1,
                const std::string& tos = "") {
    const std::string creator = "Korvo v1.40";
    ByteWriter out;
    snapshotFields(out, version, model, creator, disk);
    // A version 1 chunk ends with the path of the disk; the TOS id and path came with version 2.
    if (version >= 2)
        snapshotFields(out, tosId, tos);
    return out.data();
}

void setLong(Bytes& data, std::size_t offset, u32 value) {
    std::ranges::copy(longs({value}), &data.at(offset));
}

struct SnapshotTest : testing::Test {
    SnapshotTest() {
        createCaptureFolders();
        std::filesystem::copy_file(TestMachine::romPath("restless"), "tos.rom");
        Settings small = TestMachine::ste();
        // Snapshots of this machine hold 512 KiB of RAM, less than a machine with the default
        // settings has.
        small.RAMSize = 0;
        restart(small);
        machine->runFrames(5);
    }

    /// As if the program had been started again.
    void restart(const Settings& chosen = {}) {
        machine.reset();
        machine.emplace(chosen);
        // Cleared so that breakpoints or a picture found after a load must have come from the
        // snapshot.
        debuggerState = {};
        screenCapture = {};
        machine->bootFile("tos.rom");
    }

    static Bytes saved() {
        // The file stays behind for a later load, and the next call replaces it.
        EXPECT_TRUE(snapshotSave("saved"));
        return fileBytes("saved");
    }

    static Status load(const SnapshotRecords& records) {
        putFile("made", records.join());
        return snapshotLoad("made");
    }

    /// Tries it as a slot, where a reset would precede the load. Gives the reason.
    static std::string expectRefused(ByteSpan file) {
        // Equal snapshots before and after show that neither the reset nor any part of the load
        // took effect.
        const Bytes before = saved();
        putFile(FIRST_SLOT, file);
        const Status loaded = snapshotLoadSlot(0);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(saved() == before);
        return loaded ? "" : loaded.reason();
    }

    static void insertNewDisk(const std::string& path) {
        putFile(path, Bytes(DISK_SIZE));
        ASSERT_TRUE(insertDisk(driveA, path));
        // A snapshot takes the path of its disk from this setting, so inserting the image alone
        // would not record it.
        settings.DriveA = path;
    }

    static void changeDisk() { writeSector(driveA, {.track = 0, .side = 0, .sector = 2}, Bytes(512, 0xD5)); }

    /// The first frame's picture, and the picture and the RAM some time later.
    auto future() {
        // This moves the machine on, so a load has to come between two calls that are to agree.
        machine->runFrames(1);
        const std::vector<u16> first = machine->picture();
        machine->runFrames(120);
        return std::tuple(first, machine->picture(), machine->ram());
    }

    TempFolder folder;
    std::optional<TestMachine> machine;
};

TEST_F(SnapshotTest, ALoadedProgramRunsOnAsIfNothingHadHappened) {
    ASSERT_TRUE(snapshotSaveSlot(0));
    const auto undisturbed = future();
    // Makes sure that the program got somewhere, since a stalled machine would have equal futures
    // too.
    ASSERT_GT(machine->result(), 120u);
    const YmSoundRegisters music = ymChip.registers;

    // This load goes straight over the running machine, whereas `snapshotLoadSlot` resets it
    // first.
    ASSERT_TRUE(snapshotLoad(FIRST_SLOT));
    EXPECT_TRUE(future() == undisturbed) << "in the same machine";

    restart();
    ASSERT_TRUE(snapshotLoadSlot(0));
    EXPECT_TRUE(future() == undisturbed) << "in an STFM with more RAM";
    EXPECT_EQ(ymChip.registers, music);

    // No chunk may depend on another having been loaded before it.
    SnapshotRecords backwards(fileBytes(FIRST_SLOT));
    std::ranges::reverse(backwards.all);
    restart();
    ASSERT_TRUE(load(backwards));
    EXPECT_TRUE(future() == undisturbed) << "from records in the opposite order";
}

TEST_F(SnapshotTest, WhateverMomentWasSavedComesBackUnchanged) {
    const auto expectRoundTrip = [this] {
        SnapshotRecords before(saved());
        const auto readBack = ymPage.ymRegisters;
        // A host pointer is of no use in a file, so a load has to find the region again.
        const MemoryRegion* readable = cpu.current.readWord;
        restart();
        ASSERT_TRUE(snapshotLoad("saved"));
        EXPECT_EQ(ymPage.ymRegisters, readBack);
        EXPECT_EQ(cpu.current.readWord, readable);
        for (const auto& [tag, data] : SnapshotRecords(saved()).all)
            EXPECT_TRUE(data == before[tag]) << tag << " at cycle " << cpu.Odometer;
    };
    // The stops are 1,777 instructions apart and can fall anywhere in a frame. Each stretch
    // continues from the machine just loaded, so an error would also carry over to the next.
    for (int stop = 0; stop < 12; ++stop) {
        for (int instruction = 0; instruction < 1777; ++instruction)
            debugStep();
        expectRoundTrip();
    }

    for (u32 count = 0xFF'8A36; count < 0xFF'8A3A; ++count) // 65,536 words by 65,535 lines
        cpuDebugWriteByte(count, count < 0xFF'8A38 ? 0x00 : 0xFF);
    cpuDebugWriteByte(0xFF'8A33, 0x40);
    while (cpu.Odometer < 100 * CYCLES_PER_FRAME)
        debugStep();
    expectRoundTrip();
    machine->runFrames(100);
    expectRoundTrip();
}

TEST_F(SnapshotTest, TheOpcodeReadAheadDoesNotSurviveALoad) {
    const auto stopBeforeMoveq = [](u8 value) {
        copyToRam(0x2000, Bytes{0x4E, 0x71, 0x7E, value}); // NOP, MOVEQ #value,D7
        cpu.PC = 0x2000;
        // With interrupts masked and none pending, `cpuExecute(1)` runs just the NOP and leaves
        // the MOVEQ read ahead.
        cpu.SR = SR_SUPERVISOR | SR_INTERRUPT_MASK;
        cpu.pendingLevels = 0;
        cpuExecute(1);
    };
    stopBeforeMoveq(1);
    saved();
    cpuExecute(1);
    // Now RAM and the opcode read ahead both hold the value 2. The load puts 1 back into RAM, and
    // D7 shows which of them was executed.
    stopBeforeMoveq(2);

    ASSERT_TRUE(snapshotLoad("saved"));
    cpuExecute(1);
    EXPECT_EQ(cpu.D[7], 1u);
}

TEST_F(SnapshotTest, TheFileIsLaidOutAsEver) {
    insertNewDisk("a.st");
    romListSetActive(*romListAdd("tos.rom"));
    debuggerState.breakpoints = {0x1234, 0xFC0030};
    SnapshotRecords records(saved());

    // The packed chunks have no fixed size.
    const std::tuple<std::string, u32, std::size_t> layout[] = {
        {"MAIN", 2, 49}, {"SHOT", 1, 0},  {"68K!", 2, 128}, {"MFP!", 1, 312},
        {"IT! ", 1, 36}, {"FDC!", 2, 68}, {"SHFT", 2, 336}, {"KEYB", 1, 72},
        {"SND!", 1, 22}, {"RAM!", 1, 0},  {"BLT!", 1, 260}, {"DAC!", 1, 292}};
    // MAIN has three longs, 16 bytes for "Korvo v1.40", 9 for "a.st" and 12 for "tos.rom", each
    // text with its length and NUL: 49 in all. 68K! has 120 bytes up to and including the
    // breakpoint count, then a long for each of the two breakpoints.
    ASSERT_EQ(records.all.size(), std::size(layout));
    for (auto record = records.all.begin(); const auto& [tag, version, size] : layout) {
        EXPECT_EQ(record->tag, tag);
        EXPECT_EQ(ByteReader(record->data).le32(), version) << tag;
        EXPECT_TRUE(size == 0 || record->data.size() == size) << tag << " has " << record->data.size();
        ++record;
    }
    EXPECT_EQ(records["MAIN"], mainChunk(2, 1, "a.st", 0, "tos.rom"));

    // Offsets include the version long at the start of a chunk. The 240,000 of SHOT and the
    // 524,288 of RAM! are sizes in bytes before packing.
    const std::tuple<std::string, std::size_t, u32> fields[] = {
        {"SHOT", 4, 240'000},
        {"68K!", 4, cpu.D[0]},
        {"68K!", 8, cpu.A[0]},
        {"68K!", 12, cpu.pendingLevels},
        {"68K!", 84, cpu.levelVectors[5]},
        {"68K!", 92, cpu.A[7]},
        {"68K!", 100, cpu.ASP},
        {"68K!", 104, cpu.PC},
        {"68K!", 108, cpu.Odometer},
        {"68K!", 112, cpu.SR},
        {"68K!", 116, 2},
        {"68K!", 124, 0xFC0030},
        {"MFP!", 260, mfp.timerA.expiry},
        {"MFP!", 284, mfp.timerB.eventCounter},
        {"MFP!", 296, mfp.timerC.period},
        {"IT! ", 8, scheduler.aciaPollTime},
        {"IT! ", 32, scheduler.jitterPhase},
        {"FDC!", 4, fdc.completionTime},
        {"FDC!", 44, fdc.dmaAddressPending},
        {"SHFT", 8, TestMachine::SCREEN},
        {"KEYB", 24, 319},
        {"RAM!", 8, 524'288},
        {"DAC!", 268, dac.currentAddress},
        {"DAC!", 288, 320},
    };
    for (const auto& [tag, offset, value] : fields)
        EXPECT_EQ(ByteReader(records[tag]).seek(offset).le32(), value) << tag << " at " << offset;
}

TEST_F(SnapshotTest, OlderChunksLoadAndAbsentOnesChangeNothing) {
    insertNewDisk("a.st");
    SnapshotRecords expected(saved());
    SnapshotRecords old;
    old.all.push_back({"MAIN", mainChunk(1, 1, "a.st")});
    for (const std::string tag : {"68K!", "FDC!", "SHFT"}) {
        // Version 1 of these chunks lacks the last long. In 68K! that is the breakpoint count, as
        // no breakpoints follow it here.
        old.all.push_back({tag, Bytes(expected[tag].begin(), expected[tag].end() - 4)});
        setLong(old[tag], 0, 1);
    }
    // The old chunks have to undo all these changes, breakpoints included. The chunks left out,
    // such as MFP! and RAM!, must leave the machine as it stands, so the new snapshot equals the
    // first one whole.
    settings.Machine = 0;
    insertNewDisk("b.st");
    debuggerState.breakpoints = {0x1234};
    cpu.D = {};
    fdc.track = 40;
    video.screenBase = 0;

    ASSERT_TRUE(load(old));
    EXPECT_TRUE(saved() == expected.join());
}

TEST_F(SnapshotTest, ADamagedFileIsRefusedAndChangesNothing) {
    const SnapshotRecords good(saved());
    const Bytes whole = good.join();
    // The machine moves on from the saved state, so a load that took hold even in part would show.
    machine->runFrames(1);

    EXPECT_THAT(expectRefused({}), HasSubstr("damaged"));
    for (std::size_t index = 0, start = 0; index < good.all.size(); ++index) {
        SCOPED_TRACE(good.all[index].tag);
        const std::size_t size = good.all[index].data.size();
        // These cuts fall within the tag, after the eight bytes of tag and length, halfway through
        // the data and one byte before its end.
        for (const std::size_t kept : {std::size_t{2}, std::size_t{8}, 8 + size / 2, 8 + size - 1})
            expectRefused(ByteSpan(whole).first(start + kept));
        for (const std::size_t wrongSize : {size - 1, size + 1}) {
            SnapshotRecords records = good;
            records.all[index].data.resize(wrongSize);
            expectRefused(records.join());
        }
        start += 8 + size;
    }

    // Offset 8 of MAIN is the length of the creator text, and offset 116 of 68K! is the number of
    // breakpoints. The sizes in SHOT and RAM! are either two bytes off or far too large.
    const std::tuple<std::string, std::size_t, u32> wrongLongs[] = {
        {"MAIN", 0, 3},       {"MAIN", 8, 0xFFFF'FFFF}, {"68K!", 116, 0xFFFF'FFFF}, {"SHOT", 4, 239'998},
        {"RAM!", 8, 524'290}, {"RAM!", 8, 0xFFFF'FFFF}, {"RAM!", 16, 0xFFFF'FFFF},
    };
    for (const auto& [tag, offset, value] : wrongLongs) {
        SnapshotRecords records = good;
        setLong(records[tag], offset, value);
        expectRefused(records.join());
    }

    SnapshotRecords odd = good;
    odd.all.push_back({"WHAT", longs({1})});
    expectRefused(odd.join());
    // A thousand copies of the picture chunk, with no MAIN among them.
    odd.all.assign(1000, good.all[1]);
    expectRefused(odd.join());
}

TEST_F(SnapshotTest, NoValueInAChunkHarmsTheHost) {
    const SnapshotRecords good(saved());
    for (const auto& [tag, first] : {std::pair{"68K!", 92},
                                     {"MFP!", 260},
                                     {"IT! ", 4},
                                     {"FDC!", 4},
                                     {"SHFT", 4},
                                     {"KEYB", 4},
                                     {"RAM!", 4},
                                     {"DAC!", 260}}) {
        const std::size_t size = SnapshotRecords(good)[tag].size();
        for (std::size_t offset = first; offset < std::min<std::size_t>(size, first + 68); offset += 4)
            for (const u32 wild : {0u, 0x7FFF'FFFFu, 0x8000'0000u, 0xFFFF'FFFFu}) {
                SnapshotRecords records = good;
                setLong(records[tag], offset, wild);
                // A refusal is as good as a load here. After a load the machine runs up to two
                // frames, and in both cases the odometer must stay within its range.
                if (load(records) && runFrame())
                    std::ignore = runFrame();
                EXPECT_LE(std::abs(i64{cpu.Odometer}), LATEST_TIME) << tag << " at " << offset;
            }
    }

    SnapshotRecords crowded = good;
    // The count agrees with the 1,200 bytes that follow it, so the chunk loads, but only
    // `MAX_BREAKPOINTS` of the 300 are kept.
    setLong(crowded["68K!"], 116, 300);
    crowded["68K!"].resize(120 + 4 * 300);
    ASSERT_TRUE(load(crowded));
    EXPECT_EQ(debuggerState.breakpoints.size(), MAX_BREAKPOINTS);
}

TEST_F(SnapshotTest, AFailedSaveLeavesTheOldSnapshot) {
    const Bytes old = saved();
    machine->runFrames(1);
    const bool savedOnFullDisk = [] {
        // The disk fills up partway through the new snapshot, and the file of the same name must
        // still be whole.
        const FullDisk full(1000);
        return static_cast<bool>(snapshotSave("saved"));
    }();
    EXPECT_FALSE(savedOnFullDisk);

    // After a failed TOS load saving is refused too.
    ASSERT_FALSE(tosLoad("missing.rom"));
    EXPECT_FALSE(snapshotSave("saved"));
    EXPECT_TRUE(fileBytes("saved") == old);
}

TEST_F(SnapshotTest, TheTosIsFoundByItsPathAndNotByItsId) {
    std::filesystem::copy_file("tos.rom", "other.rom");
    putFile("cartridge.rom", Bytes{0xAB, 0xCD, 0xEF, 0x42});
    const i32 cartridge = *romListAdd("cartridge.rom");
    const i32 tos = *romListAdd("tos.rom");
    const i32 other = *romListAdd("other.rom");
    romListSetActive(cartridge);

    // The ids are those of the cartridge, of another TOS and of nothing in the list. The path
    // alone decides, and making its TOS active must not switch the cartridge off.
    for (const i32 staleId : {cartridge, other, 99}) {
        romListSetActive(other);
        ASSERT_TRUE(tosLoad("other.rom"));
        SnapshotRecords records;
        records.all.push_back({"MAIN", mainChunk(2, 1, "", staleId, "tos.rom")});

        ASSERT_TRUE(load(records));
        EXPECT_EQ(tosPath, "tos.rom");
        EXPECT_TRUE(romListFind(tos)->active && romListFind(cartridge)->active);
    }
}

TEST_F(SnapshotTest, ASnapshotWhoseTosHasGoneIsRefused) {
    const Bytes file = saved();
    machine->runFrames(1);
    // The running machine no longer needs the file, so `expectRefused` can still save; only the
    // load misses it.
    std::filesystem::remove("tos.rom");

    EXPECT_THAT(expectRefused(file), HasSubstr("tos.rom"));
}

TEST_F(SnapshotTest, ALoadLosesNoWriteToTheDisk) {
    insertNewDisk("a.st");
    changeDisk();
    const Bytes file = saved();
    machine->runFrames(1);

    // A load first writes the changed sector back to the image. If that fails the load is refused,
    // and the drive keeps its disk and the unsaved change.
    std::filesystem::permissions("a.st", std::filesystem::perms::owner_read);
    EXPECT_THAT(expectRefused(file), HasSubstr("a.st"));
    EXPECT_TRUE(driveA.loaded && driveA.dirty);

    std::filesystem::permissions("a.st", std::filesystem::perms::owner_all);
    // `expectRefused` left this snapshot in slot 0. Sector 2 begins at byte 512 of the image.
    ASSERT_TRUE(snapshotLoadSlot(0));
    EXPECT_EQ(fileBytes("a.st").at(512), 0xD5);
    EXPECT_EQ(readSector(driveA, {.track = 0, .side = 0, .sector = 2})[0], 0xD5);
}

TEST_F(SnapshotTest, ASnapshotWhoseDiskHasGoneLeavesTheDriveEmpty) {
    insertNewDisk("a.st");
    saved();
    insertNewDisk("b.st");
    std::filesystem::remove("a.st");

    // Unlike a missing TOS, a missing disk does not stop the load, and its path stays in the
    // settings.
    ASSERT_TRUE(snapshotLoad("saved"));
    EXPECT_FALSE(driveA.loaded);
    EXPECT_EQ(settings.DriveA, "a.st");
}

TEST_F(SnapshotTest, ALoadTellsTheStThatTheDiskMayHaveChanged) {
    ASSERT_TRUE(putDosDisk("a.st", "FIRST"));
    ASSERT_TRUE(insertDisk(driveA, "a.st"));
    settings.DriveA = "a.st";
    settings.FastDisk = 1;
    machine->boot("media_change");
    machine->runFrames(10);
    saved();
    machine->runFrames(10);

    ASSERT_TRUE(snapshotLoad("saved"));
    machine->runFrames(60);
    EXPECT_EQ(machine->result(1), 2u) << "changes of the write-protect bit";
    EXPECT_NEAR(machine->result(2), 25, 1) << "blanks that saw it set";
}

TEST_F(SnapshotTest, ASnapshotPutsNothingButADiskImageIntoTheDrive) {
    std::string notes;
    // The text is made 737,280 bytes long, the size of a 720 KiB disk, so that its size cannot
    // give it away.
    while (notes.size() < 2 * DISK_SIZE)
        notes += "A snapshot from elsewhere must not turn this into sectors.\n";
    notes.resize(2 * DISK_SIZE);
    // This is a folder named like an archive, so `old.zip/notes.txt` is a plain text file.
    std::filesystem::create_directory("old.zip");
    for (const char* path : {"notes.txt", "notes.st.txt", "old.zip/notes.txt", "notes.St"})
        putFile(path, notes);
    ASSERT_EQ(std::system("zip -q Disks.zip notes.txt"), 0);
    std::filesystem::copy_file(TestMachine::romPath("floppy"), "copier.rom");

    // For a plain file the last extension decides, whatever its case. A file inside a real archive
    // is accepted even as .TXT, and its name is found in either case.
    const std::pair<const char*, bool> cases[] = {{"notes.txt", false},
                                                  {"notes.st.txt", false},
                                                  {"old.zip/notes.txt", false},
                                                  {"notes.St", true},
                                                  {"Disks.zip/NOTES.TXT", true}};
    for (const auto& [path, inserted] : cases) {
        machine->bootFile("copier.rom");
        // No disk is inserted here; the setting alone carries the path into the snapshot.
        settings.DriveA = path;
        putFile(FIRST_SLOT, saved());
        osdSlots = {};
        osdSlots[OSD_FLOPPY_SLOT].used = true;
        settings.FastDisk = 1;

        ASSERT_TRUE(snapshotLoadSlot(0));
        EXPECT_EQ(driveA.loaded, inserted) << path;
        EXPECT_EQ(osdSlots[OSD_FLOPPY_SLOT].text.find(path) != std::string::npos, !inserted) << path;
        if (inserted)
            continue;
        // A refused path is dropped, while that of a missing disk is kept. The program then gets
        // 200 frames with the drive, and neither it nor the save may alter the text.
        EXPECT_EQ(settings.DriveA, "");
        machine->runFrames(200);
        ASSERT_TRUE(saveDiskImage(driveA));
        EXPECT_TRUE(fileText(path) == notes) << path;
    }
}

TEST_F(SnapshotTest, ASlotShowsItsPictureUntilItIsErased) {
    screenshotCapture();
    const Thumbnail picture = screenCapture.thumbnail;
    ASSERT_TRUE(snapshotSaveSlot(9));
    // Slots count from 0 but their file names from 1.
    SnapshotRecords records(fileBytes("MemoryShot/KorvoMemoryShot_10.Korvo"));
    machine->runFrames(1);
    const Bytes before = saved();

    EXPECT_TRUE(snapshotReadSlotThumbnail(9));
    EXPECT_TRUE(screenCapture.loadedThumbnail == picture);
    EXPECT_TRUE(saved() == before);

    // A picture of 1,000 bytes instead of 240,000 is refused, and the thumbnail read before gives
    // way to a blank one.
    ByteWriter small;
    small.le32(1);
    snapshotWritePacked(small, Bytes(1000, 0xFF));
    records["SHOT"] = small.data();
    putFile(FIRST_SLOT, records.join());
    EXPECT_FALSE(snapshotReadSlotThumbnail(0));
    EXPECT_TRUE(screenCapture.loadedThumbnail == Thumbnail{});

    EXPECT_TRUE(snapshotEraseSlot(9));
    EXPECT_FALSE(snapshotEraseSlot(9));
    EXPECT_FALSE(snapshotReadSlotThumbnail(9));
    EXPECT_FALSE(snapshotLoadSlot(9));
}

TEST_F(SnapshotTest, ASlotIsLoadedIntoAMachineThatHasBeenReset) {
    // This address, at 1.5 MiB, lies above the 512 KiB that the snapshot holds, so the load cannot
    // restore it. It reads 0 afterwards only because the reset cleared it.
    ramWord(0x18'0000) = 0xBAD;
    ASSERT_TRUE(snapshotSaveSlot(0));
    ASSERT_TRUE(snapshotLoadSlot(0));

    EXPECT_EQ(ramWord(0x18'0000), 0);
}

TEST_F(SnapshotTest, TheDefaultSnapshotBringsItsPictureToTheNextRun) {
    screenshotCapture();
    Path first;
    ASSERT_TRUE(screenshotSave(false, first));
    // Two blank pictures would be equal without proving anything.
    ASSERT_GT(screenCapture.colourCount, 16);
    ASSERT_TRUE(snapshotSaveDefault());
    EXPECT_TRUE(isNameTaken("MemoryShot/DefaultSnapshot.Korvo"));

    // The restart empties `screenCapture`, so the second file can only show the picture from the
    // snapshot.
    restart();
    ASSERT_TRUE(snapshotLoadDefault());
    Path second;
    ASSERT_TRUE(screenshotSave(false, second));
    EXPECT_TRUE(fileBytes(second) == fileBytes(first));
}

} // namespace
} // namespace korvo
