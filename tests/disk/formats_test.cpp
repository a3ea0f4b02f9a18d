/*
 * Checks how each image format is recognised, decoded and refused, using files built byte by byte.
 * Most tests go through `load`, which writes one file named "disk" and inserts it, then read
 * single sectors or the error text; the geometry test only probes. Raw images get their geometry
 * from size and boot sector, while MSA, DIM and FDI files carry a header. Broken files differ from
 * good ones in as little as a byte or a word, so that the expected reason is the one that applies.
 */
#include "disk/disk_image.h"
#include "disk/msa.h"
#include "support/floppy.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

#include <numeric>

#include <sys/stat.h>

namespace korvo {
namespace {

using testing::HasSubstr;

constexpr u8 MFM = 0xE2;

struct FormatsTest : testing::Test {
    // Call this with an unchanged disk: inserting saves a changed one first, which could overwrite
    // the file just put here.
    bool load(const Bytes& file) {
        putFile("disk", file);
        return static_cast<bool>(insertDisk(disk, "disk"));
    }

    TempFolder folder;
    DiskImage disk;
};

Bytes sectors(std::size_t count) {
    return Bytes(count * SECTOR_SIZE);
}

// Sides and tracks are stored as the number of the last one, counted from 0, so a double-sided
// disk of 80 tracks has 1 and 79. All words are big-endian.
Bytes msaHeader(u16 sectorsPerTrack, u16 lastSide, u16 lastTrack) {
    ByteWriter out;
    for (const u16 word : {u16{0x0E0F}, sectorsPerTrack, lastSide, u16{0}, lastTrack})
        out.be16(word);
    return out.data();
}

TEST_F(FormatsTest, TheGeometryOfARawImage) {
    // Boot sector parameters count only if they agree with the size. For 720 sectors, 2 sides of 9
    // give 40 whole tracks and win over the single-sided guess. For 1600 sectors, a stated total
    // of 1440 is ignored, and so is a side count of 0.
    const std::pair<Bytes, std::optional<Geometry>> cases[] = {
        {sectors(1440), Geometry{2, 80, 9}},
        {sectors(720), Geometry{1, 80, 9}},
        {sectors(1640), Geometry{2, 82, 10}},
        {sectors(1760), Geometry{2, 80, 11}},
        {sectors(880), Geometry{1, 80, 11}},
        {sectors(810), Geometry{1, 81, 10}},
        {sectors(360), Geometry{1, 36, 10}}, // No usual number of tracks.
        {withParameters(sectors(720), 720, 2, 9), Geometry{2, 40, 9}},
        {withParameters(sectors(1600), 1440, 2, 9), Geometry{2, 80, 10}}, // The size knows better.
        {withParameters(sectors(1440), 1440, 0, 9), Geometry{2, 80, 9}},
        {sectors(1848), {}},
        {sectors(7), {}},
        {Bytes(737'281), {}},
        {Bytes(), {}},
    };
    for (const auto& [file, geometry] : cases) {
        putFile("disk", file);
        const Result<DiskImageInfo> info = probeDiskImage("disk");
        EXPECT_EQ(info ? std::optional(info->geometry) : std::nullopt, geometry) << file.size() << " bytes";
    }
}

// A failed insertion takes the old disk out if it has no unsaved changes, so each round starts
// with a good disk. The pipe has no writer and /dev/zero has no end, so opening or reading them
// blindly would hang.
TEST_F(FormatsTest, WhatIsNoImageLeavesTheDriveEmptyWithAReason) {
    ::mkfifo("pipe", 0600);
    // Starts with a valid FDI image, so only its size is wrong.
    putFile("large", joined({fdiImage(1, {{3, sectors(9)}}), Bytes(MAX_IMAGE_FILE_SIZE)}));
    // 1 + (MAX_IMAGE_PATH - 4) + 4 is one character over the limit. Repeated slashes count as one,
    // so the path still names the existing file.
    const std::string tooLong = "." + std::string(MAX_IMAGE_PATH - 4, '/') + "disk";
    for (const char* path : {"", "missing", "./", "pipe", "/dev/zero", "large", tooLong.c_str()}) {
        ASSERT_TRUE(load(sectors(720)));
        disk.errorText.clear();
        EXPECT_FALSE(insertDisk(disk, path)) << path;
        EXPECT_FALSE(disk.loaded);
        EXPECT_NE(disk.errorText, "");
        EXPECT_TRUE(readSector(disk, {0, 0, 1}).empty());
    }
}

TEST_F(FormatsTest, ADimImageTakesWritesInMemoryOnlyAndAShortOneEndsInZeros) {
    Bytes header = {0x42, 0x42, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 79, 0, 2, 0};
    header.resize(32);
    // The header describes 80 tracks, but data follows for only 40. Sector 10 of track 39, side 1
    // is the last one from the file, and track 79 reads as zeros.
    const Bytes file = joined({header, labelledImage({2, 40, 10})});
    ASSERT_TRUE(load(file));

    EXPECT_EQ(sectorOf(disk, {39, 1, 10}), labelledSector({39, 1, 10}));
    EXPECT_EQ(sectorOf(disk, {79, 1, 10}), sectors(1));
    EXPECT_EQ(writeSector(disk, {79, 1, 10}, Bytes(SECTOR_SIZE, 1)), WriteOutcome::Stored);
    EXPECT_EQ(sectorOf(disk, {79, 1, 10}), Bytes(SECTOR_SIZE, 1));
    // The release succeeds although the written sector is lost, since a DIM file is not written
    // back.
    EXPECT_TRUE(diskImageRelease(disk));
    EXPECT_EQ(fileBytes("disk"), file);
}

TEST_F(FormatsTest, MsaPacksLongRunsAndEveryE5ButOnlyIfThatIsShorter) {
    Bytes runs = {1, 1, 1, 1, 2, 2, 2, 2, 2, 0xE5, 0xE5};
    runs.resize(SECTOR_SIZE);
    // A packed run is 0xE5, the value and a 16-bit count, so it takes 4 bytes. Four 1s gain
    // nothing and stay as they are, while five 2s are packed. 0xE5 marks a run, so even a single
    // one has to be packed. The last run is the 512 - 11 = 501 = 0x01F5 zeros. The leading word
    // gives the 20 bytes that follow.
    const Bytes packed = {0,    20, 1, 1,    1,    1, 0xE5, 2,    0, 5,    0xE5,
                          0xE5, 0,  1, 0xE5, 0xE5, 0, 1,    0xE5, 0, 0x01, 0xF5};
    Bytes counting(SECTOR_SIZE);
    std::ranges::generate(counting, [next = u8{0}]() mutable { return next++; });
    // The second track is stored plain with its full length, 0x0200: no byte repeats in it, and
    // packing its two 0xE5 bytes would add 6.
    const Bytes file = joined({msaHeader(1, 1, 0), packed, {0x02, 0x00}, counting});

    EXPECT_EQ(packMsa(joined({runs, counting}), {2, 1, 1}), file);
    ASSERT_TRUE(load(file));
    EXPECT_EQ(sectorOf(disk, {0, 0, 1}), runs);
    EXPECT_EQ(sectorOf(disk, {0, 1, 1}), counting);

    const Result<DiskImageInfo> info = probeDiskImage("disk");
    EXPECT_EQ(info->format, DiskFormat::Msa);
    // The file takes 10 + 2 + 20 + 2 + 512 = 546 bytes for a disk of 1024, which is 53.32 percent.
    EXPECT_NEAR(info->fillPercent, 53.32, 0.01);
    EXPECT_TRUE(info->writable);
}

// A track here is 9 * 512 = 4608 = 0x1200 bytes. The first run claims 0xFFFF and is cut there, and
// the next track's length word is read right after it, although the first track claimed 99 bytes
// and the second claims 0.
TEST_F(FormatsTest, AnMsaRunEndsWithItsTrackWhateverTheLengthsSay) {
    ASSERT_TRUE(
        load(joined({msaHeader(9, 0, 1), {0, 99, 0xE5, 7, 0xFF, 0xFF, 0, 0, 0xE5, 8, 0x12, 0}, sectors(1)})));
    EXPECT_EQ(sectorOf(disk, {0, 0, 9}), Bytes(SECTOR_SIZE, 7));
    EXPECT_EQ(sectorOf(disk, {1, 0, 1}), Bytes(SECTOR_SIZE, 8));
}

TEST_F(FormatsTest, AnMsaDiskOfAFullMegabyteLoadsButIsSavedOnlyIfItPacks) {
    const Geometry full = {2, 64, 16};
    ASSERT_TRUE(load(packMsa(Bytes(full.size()), full)));
    // Fills the 2048 sectors in order, 32 to a track: n = 2047 is track 63, side 1, sector 16.
    // Stored plain, the tracks would take 10 + 128 * (2 + 8192) = 1,048,842 bytes, more than the
    // disk itself.
    for (i32 n = 0; n < 2048; ++n) {
        Bytes noise(SECTOR_SIZE);
        std::iota(noise.begin(), noise.end(), u8{0});
        ASSERT_EQ(writeSector(disk, {n / 32, n / 16 % 2, n % 16 + 1}, noise), WriteOutcome::Stored);
    }
    EXPECT_FALSE(saveDiskImage(disk));
}

TEST_F(FormatsTest, ABrokenFileIsRefusedWithItsReason) {
    Bytes cutMsa = packMsa(labelledImage({2, 80, 9}), {2, 80, 9});
    cutMsa.pop_back();
    Bytes noSides = fdiImage(1, {{3, sectors(9)}});
    // Copied before `noSides` is altered, so each of the two has just one wrong byte.
    Bytes manyTracks = noSides;
    noSides[0x90] = 0xFF;
    manyTracks[0x8F] = 180;
    // Put after another track, its bytes must not serve to complete that one: an end command found
    // here does not end the track before it.
    const FdiTrack ending = {MFM, {0, 0x15, 1, 0xFF}};

    const std::pair<Bytes, const char*> cases[] = {
        {cutMsa, "ends before its last track"},
        {joined({msaHeader(9, 0, 0), {0x12, 0}, sectors(8)}), "ends before its last track"},
        {joined({msaHeader(0, 1, 79), sectors(1)}), "impossible geometry"},
        {joined({msaHeader(9, 2, 9), sectors(300)}), "impossible geometry"},
        {joined({msaHeader(18, 1, 79), sectors(1)}), "impossible geometry"},
        {joined({msaHeader(0xFFFF, 0xFFFF, 0xFFFF), sectors(1)}), "impossible geometry"},
        {noSides, "impossible geometry"},
        {manyTracks, "impossible geometry"},
        {fdiImage(1, {{4, sectors(9)}, ending}), "ends before its last sector"},
        {fdiImage(1, {{5, sectors(9)}}), "Unsupported FDI Track type."},
        {fdiImage(1, {{MFM, {1, 0xFF}}}), "Only MFM Track encoding supported."},
        {fdiImage(1, {{MFM, {0, 0x18}}}), "CRC error in sector !"},
        {fdiImage(1, {{MFM, {0, 0x20}}}), "ERROR: Unknown command byte in FDI file !"},
        {fdiImage(1, {{MFM, {0, 0xFF}}}), "End track command (FF) not found"},
        {fdiImage(1, {{MFM, {0, 0x15, 1}}, ending}), "End track command (FF) not found"},
        {fdiImage(1, {{MFM, {0, 0x1A, 0xFF, 0xFF}}}), "End track command (FF) not found"},
    };
    for (const auto& [file, reason] : cases) {
        EXPECT_FALSE(load(file)) << reason;
        EXPECT_THAT(disk.errorText, HasSubstr(reason));
    }
}

// An id gives track, side, sector and a size code, where 128 << 3 = 1024 bytes for sector 4.
// Sector 3 is found on side 1 although its id says side 3, but sector 5 is left out because its id
// names track 7. The gaps are full of 0xFF, which must not pass for the end command there.
TEST_F(FormatsTest, FdiSectorsAreFoundByTheirIdFields) {
    // clang-format off
    const Bytes stream = joined({
        {0, 0x01, 0x08, 0xFF, 0xFF, 0x0A, 0, 9, 0xFF, 0xFF, 0x0D, 0, 1}, Bytes(8193, 0xFF), // Gaps.
        {0x1D, 200}, Bytes(512, 1),
        {0x15, 2, 0x1E, 0x19}, Bytes(512, 2),
        {0x13, 0, 3, 3, 0, 0x1B, 0}, Bytes(128, 3), {0xFF, 0xFF},
        {0x1C, 0, 1, 4, 3}, Bytes(1024, 4),
        {0x1C, 7, 1, 5, 0}, Bytes(128, 5), // Of another track.
        {0x16, 6, 0x1A, 1}, Bytes(256, 6), // Shorter than announced.
        {0xFF},
    });
    // clang-format on
    ASSERT_TRUE(load(fdiImage(2, {{3, labelledImage({1, 1, 10})}, {MFM, stream}}))) << disk.errorText;

    EXPECT_EQ(sectorOf(disk, {0, 0, 9}), labelledSector({0, 0, 9}));
    // Track type 3 holds 9 sectors, so the tenth one supplied is not read.
    EXPECT_EQ(sectorOf(disk, {0, 0, 10}), Bytes());
    EXPECT_EQ(sectorOf(disk, {0, 1, 200}), Bytes(512, 1));
    EXPECT_EQ(sectorOf(disk, {0, 1, 2}), Bytes(512, 2));
    EXPECT_EQ(sectorOf(disk, {0, 1, 3}), Bytes(128, 3));
    EXPECT_EQ(sectorOf(disk, {0, 1, 4}), Bytes(1024, 4));
    EXPECT_EQ(sectorOf(disk, {0, 1, 5}), Bytes());
    EXPECT_EQ(sectorOf(disk, {0, 1, 6}), Bytes());
    // The disk loads in spite of the short sector 6, and the text tells of it.
    EXPECT_EQ(disk.errorText, "FDI Track data decoding error");
}

} // namespace
} // namespace korvo
