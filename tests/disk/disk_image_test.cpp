/*
 * Checks what becomes of a disk image between insertion and write-back: sector writes, formatting,
 * saving, rescue and reloading. The images are made of labelled sectors that depend on track,
 * side, sector and an edition number, so a stale or misplaced sector shows up on comparison. One
 * `disk` carries its state from step to step, and inserting another image first writes a changed
 * one back, which several tests rely on. Paths are relative, so the files land in the current
 * folder.
 */
#include "disk/disk_image.h"

#include "disk/msa.h"
#include "support/floppy.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Sides, tracks and sectors per track: 2 * 80 * 9 = 1440 sectors, or 737,280 bytes.
constexpr Geometry usual = {2, 80, 9};
constexpr SectorId changedId = {5, 1, 3};
constexpr auto readOnly = fs::perms::owner_read;

struct DiskImageTest : testing::Test {
    void insert(const std::string& path, const Bytes& file) {
        putFile(path, file);
        ASSERT_TRUE(insertDisk(disk, path)) << disk.errorText;
    }

    // Inserting the disk's own path saves pending changes and then loads the file again, so later
    // checks see what the file holds and not what was in memory.
    void reinsert() { ASSERT_TRUE(insertDisk(disk, disk.path)) << disk.errorText; }

    // A fatal assertion can only stand in a function returning void, so `change`, which returns
    // bytes, writes through this one.
    void write(const SectorId& id, const Bytes& bytes) {
        ASSERT_EQ(writeSector(disk, id, bytes), WriteOutcome::Stored);
    }

    /// Returns what the usual image should now be.
    Bytes change() {
        write(changedId, labelledSector(changedId, 1));
        Bytes expected = labelledImage(usual);
        // Track 5, side 1 comes after 5 * 2 + 1 = 11 single-sided tracks of 9 sectors, and sector
        // 3 has two before it, so the change lies 101 sectors in.
        std::ranges::copy(labelledSector(changedId, 1), &expected[(11 * 9 + 2) * SECTOR_SIZE]);
        return expected;
    }

    void format(const Geometry& part, u8 edition) {
        for (i32 track = 0; track < part.tracks; ++track)
            for (i32 side = 0; side < part.sides; ++side)
                ASSERT_EQ(
                    writeTrack(disk, track, side, formatterTrack(track, side, part.sectorsPerTrack, edition)),
                    WriteOutcome::Stored);
    }

    /// Whether these tracks, from `firstTrack` on, read as that edition's.
    bool holds(const Geometry& part, u8 edition, i32 firstTrack = 0) {
        // With 0 sectors per track the innermost loop does not run, so an erased part counts as
        // held.
        for (i32 track = firstTrack; track < part.tracks; ++track)
            for (i32 side = 0; side < part.sides; ++side)
                for (i32 sector = 1; sector <= part.sectorsPerTrack; ++sector)
                    if (sectorOf(disk, {track, side, sector}) !=
                        labelledSector({track, side, sector}, edition))
                        return false;
        return true;
    }

    TempFolder folder;
    DiskImage disk;
};

TEST_F(DiskImageTest, OnlyAChangedDiskIsWrittenBackAndThatThroughItsLink) {
    // The link dangles until `insert` writes the image through it and so creates real.st.
    fs::create_symlink("real.st", "link.st");
    insert("link.st", labelledImage(usual));
    fs::permissions("real.st", fs::perms::owner_all);
    {
        const FullDisk full;
        // Sector 10 does not exist on a 9-sector track. The failed write must leave the disk
        // unchanged, so that the save succeeds even with no room because it has nothing to write.
        EXPECT_EQ(writeSector(disk, {5, 1, 10}, Bytes(SECTOR_SIZE)), WriteOutcome::NotFound);
        EXPECT_TRUE(saveDiskImage(disk));
    }
    const Bytes expected = change();

    EXPECT_TRUE(saveDiskImage(disk));
    EXPECT_TRUE(disk.loaded && !disk.dirty);
    EXPECT_EQ(fileBytes("real.st"), expected);
    EXPECT_EQ(fs::status("real.st").permissions(), fs::perms::owner_all);
}

TEST_F(DiskImageTest, ADiskThatCannotBeWrittenBackStaysInTheDrive) {
    putFile("other.st", labelledImage(usual, 2));
    insert("a.st", labelledImage(usual));
    const Bytes expected = change();
    {
        // The limit is below the image's 737,280 bytes, so the save fails for lack of room.
        // Inserting another disk fails too, since the changed one has to be saved first.
        const FullDisk full(100'000);
        EXPECT_FALSE(diskImageRelease(disk));
        EXPECT_FALSE(insertDisk(disk, "other.st"));
    }
    fs::permissions("a.st", readOnly);
    EXPECT_FALSE(diskImageRelease(disk));
    EXPECT_THAT(disk.errorText, HasSubstr("read-only"));
    EXPECT_TRUE(disk.loaded && disk.dirty);
    // Checked after the failures above: a save that fails must leave the old file whole.
    EXPECT_EQ(fileBytes("a.st"), labelledImage(usual));

    fs::permissions("a.st", fs::perms::owner_all);
    // With the file writable again, this insertion saves the pending change to a.st before it
    // loads other.st.
    EXPECT_TRUE(insertDisk(disk, "other.st"));
    EXPECT_EQ(fileBytes("a.st"), expected);

    change();
    // Once the change is discarded, the release has nothing to save and other.st keeps its edition
    // 2.
    diskImageDiscard(disk);
    EXPECT_TRUE(diskImageRelease(disk));
    EXPECT_EQ(fileBytes("other.st"), labelledImage(usual, 2));
}

// A file that is read-only at insertion differs from one that becomes so later: writes still reach
// memory, but the release succeeds and drops them instead of keeping the disk in the drive.
TEST_F(DiskImageTest, AReadOnlyFileIsNeverReplaced) {
    putFile("a.st", labelledImage(usual));
    fs::permissions("a.st", readOnly);
    EXPECT_FALSE(probeDiskImage("a.st")->writable);

    ASSERT_TRUE(insertDisk(disk, "a.st"));
    change();
    EXPECT_TRUE(diskImageRelease(disk));
    EXPECT_EQ(fileBytes("a.st"), labelledImage(usual));
}

TEST_F(DiskImageTest, ARescueTakesAFreeNameInTheFirstFolderThatWillHaveIt) {
    fs::create_directory("games");
    insert("games/a.st", labelledImage(usual));
    const Bytes expected = change();
    putFile("games/a-rescued.st", "earlier");
    // A dangling link looks absent to a check that follows links, yet its name is taken. With
    // a-rescued.st taken as well, the rescue has to arrive at number 3.
    fs::create_symlink("nowhere", "games/a-rescued-2.st");

    EXPECT_EQ(*rescueDiskImage(disk), fs::absolute("games/a-rescued-3.st"));
    EXPECT_EQ(fileBytes("games/a-rescued-3.st"), expected);
    EXPECT_EQ(fileText("games/a-rescued.st"), "earlier");

    fs::remove_all("games");
    {
        const FullDisk full;
        EXPECT_FALSE(rescueDiskImage(disk));
    }
    // The failed rescue must not leave a partial file behind. Only then is the same rescue tried
    // with room, and it falls back to the current folder because games is gone.
    EXPECT_TRUE(fs::is_empty("."));
    EXPECT_EQ(*rescueDiskImage(disk), fs::absolute("a-rescued.st"));
}

TEST_F(DiskImageTest, ReformattingAWholeDiskGivesTheNewGeometry) {
    const std::pair<Geometry, Geometry> cases[] = {
        {usual, {2, 80, 10}}, {{2, 80, 10}, usual}, {{1, 80, 9}, usual}, {{1, 80, 10}, {2, 83, 11}}};
    for (const auto& [before, after] : cases) {
        insert("a.st", labelledImage(before));
        format(after, 1);
        // Inserting a.msa writes the reformatted a.st back; the release below does the same for
        // a.msa.
        insert("a.msa", packMsa(labelledImage(before), before));
        format(after, 1);
        EXPECT_TRUE(diskImageRelease(disk));

        EXPECT_TRUE(fileBytes("a.st") == labelledImage(after, 1));
        EXPECT_TRUE(fileBytes("a.msa") == packMsa(labelledImage(after, 1), after));
    }
}

TEST_F(DiskImageTest, AReformatLeftHalfDoneKeepsTheOtherTracks) {
    const std::pair<Geometry, Geometry> cases[] = {
        {usual, {2, 30, 11}}, {{2, 80, 10}, {2, 30, 9}}, {{1, 80, 9}, {2, 30, 10}}, {usual, {2, 30, 0}}};
    for (const auto& [before, part] : cases) {
        insert("a.st", labelledImage(before));
        format(part, 1);
        // The first 30 tracks have the new layout and the rest the old one. In the first case,
        // tracks 0 to 29 have 11 sectors and tracks 30 to 79 still have 9.
        EXPECT_TRUE(holds(part, 1) && holds(before, 0, part.tracks));
        EXPECT_TRUE(readSector(disk, {0, 0, part.sectorsPerTrack + 1}).empty());
        EXPECT_TRUE(readSector(disk, {79, 0, before.sectorsPerTrack + 1}).empty());
        reinsert();
        EXPECT_TRUE(holds(part, 1) && holds(before, 0, part.tracks));
    }
}

TEST_F(DiskImageTest, AnErasedDiskStillLoads) {
    // The name has no extension, so the format has to be recognised by the contents.
    for (const Bytes& file : {labelledImage({1, 80, 9}), packMsa(labelledImage({1, 80, 9}), {1, 80, 9})}) {
        insert("erased", file);
        format({1, 80, 0}, 0);
        reinsert();
        // The erased track had no sectors, but after saving and loading the old geometry is back,
        // with zeros in it.
        EXPECT_EQ(sectorOf(disk, {79, 0, 9}), Bytes(SECTOR_SIZE));
    }
}

TEST_F(DiskImageTest, AFormatTakesOnlyWholeFieldsOfSectorsThatAnImageCanHold) {
    insert("a.st", labelledImage(usual));
    const Bytes data = joined({{0xF5, 0xF5, 0xF5, 0xFB}, Bytes(SECTOR_SIZE, 7)});
    const auto id = [](u8 sector) { return Bytes{0xF5, 0xF5, 0xF5, 0xFE, 4, 0, sector, 2}; };
    // Only sector 1 has both its id and its data. The first data field has no id before it, and
    // the id of sector 2 is followed by another id, so the data after that must not go to sector
    // 2.
    Bytes source = joined({data, id(1), data, id(0), data, id(2), id(12), data, Bytes(RAW_TRACK_SIZE)});
    std::ranges::copy(joined({id(3), data}), &source[RAW_TRACK_SIZE - 100]);
    // Cuts off the data of sector 3: of the last 100 bytes, 8 are its id and 4 the data mark,
    // which leaves 88 of 512. Sectors 2 and 3 keep their old contents, while sector 4, which has
    // no id at all, is gone.
    source.resize(RAW_TRACK_SIZE);

    EXPECT_EQ(writeTrack(disk, 4, 0, source), WriteOutcome::Stored);
    EXPECT_EQ(sectorOf(disk, {4, 0, 1}), Bytes(SECTOR_SIZE, 7));
    EXPECT_EQ(sectorOf(disk, {4, 0, 2}), labelledSector({4, 0, 2}));
    EXPECT_EQ(sectorOf(disk, {4, 0, 3}), labelledSector({4, 0, 3}));
    EXPECT_EQ(sectorOf(disk, {4, 0, 4}), Bytes());
}

TEST_F(DiskImageTest, AFormatForWhichThereIsNoRoomIsRefused) {
    insert("a.msa", packMsa(labelledImage({1, 80, 18}), {1, 80, 18}));
    // Track 83 can be formatted, as the rescue of 84 tracks below shows, so 84 is the first one
    // too many. A second side at 18 sectors per track would make 2 * 80 * 18 = 2880 sectors.
    for (const auto& [track, side] : {std::pair{-1, 0}, {84, 0}, {0, 1}})
        EXPECT_EQ(writeTrack(disk, track, side, formatterTrack(track, side, 9)), WriteOutcome::Protected);
    EXPECT_FALSE(disk.dirty);
}

TEST_F(DiskImageTest, BytesAfterTheLastWholeTrackAreKept) {
    const Bytes tail(3 * SECTOR_SIZE, 0x77);
    // The boot sector counts the tail in: 1440 + 3 = 1443 sectors.
    insert("a.st", withParameters(joined({labelledImage(usual), tail}), 1443, 2, 9));
    const Bytes expected = withParameters(joined({change(), tail}), 1443, 2, 9);
    reinsert();
    EXPECT_TRUE(fileBytes("a.st") == expected);

    // The size alone fits no geometry, so the tail grows into a track.
    write({0, 0, 1}, labelledSector({0, 0, 1}));
    reinsert();
    // Starts at track 6 because `change` altered a sector of track 5.
    EXPECT_TRUE(holds(usual, 0, 6));
    EXPECT_EQ(sectorOf(disk, {80, 0, 3}), Bytes(SECTOR_SIZE, 0x77));
}

TEST_F(DiskImageTest, ANewBootSectorNeverChangesHowTheRestIsRead) {
    const std::pair<Geometry, Bytes> cases[] = {
        {{2, 40, 9}, Bytes(SECTOR_SIZE)}, // By its size it would be single-sided.
        {usual, withParameters(Bytes(SECTOR_SIZE), 1440, 2, 10)},
        {usual, withParameters(Bytes(SECTOR_SIZE), 1440, 1, 9)},
    };
    for (const auto& [geometry, bootSector] : cases) {
        // Two sides of 9 sectors make 18 per track, so the total is 720 for 40 tracks and 1440 for
        // 80.
        insert("a.st", withParameters(labelledImage(geometry), lowWord(geometry.tracks * 18), 2, 9));
        write({0, 0, 1}, bootSector);
        reinsert();
        EXPECT_EQ(sectorOf(disk, {0, 0, 1}), bootSector);
        EXPECT_TRUE(holds(geometry, 0, 1));
    }
}

TEST_F(DiskImageTest, ADiskThatNoRawFileDescribesIsRescuedAsMsa) {
    const auto expectRescue = [&](const Geometry& geometry, u8 edition) {
        EXPECT_FALSE(saveDiskImage(disk));
        EXPECT_TRUE(fileBytes("a.st") == labelledImage(usual));
        const Path copy = *rescueDiskImage(disk);
        // The discard has to come before the insertion, which would otherwise try to save the
        // changed disk first and fail as above.
        diskImageDiscard(disk);
        EXPECT_EQ(copy.extension(), ".msa");
        EXPECT_TRUE(insertDisk(disk, copy) && holds(geometry, edition, 1));
    };
    insert("a.st", labelledImage(usual));
    // 2 * 84 * 11 = 1848 sectors, a size from which no raw geometry is found.
    format({2, 84, 11}, 1);
    expectRescue({2, 84, 11}, 1);

    // These are the opening bytes of MSA, DIM and ZIP files. A raw image starting with them would
    // be taken for one of those formats when loaded again.
    for (Bytes bootSector : {Bytes{0x0E, 0x0F}, Bytes{0x42, 0x42}, Bytes{'P', 'K', 3, 4}}) {
        bootSector.resize(SECTOR_SIZE);
        insert("a.st", labelledImage(usual));
        write({0, 0, 1}, bootSector);
        expectRescue(usual, 0);
    }
}

} // namespace
} // namespace korvo
