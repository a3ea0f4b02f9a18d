/*
 * Checks reading disk images out of ZIP archives by paths such as "disks.zip/a.st". The archives
 * are made by the `zip` command, which the host must have, and some are then altered in place.
 * `contents` reads a member directly and expects success, while `refusal` goes through
 * `insertDisk` and returns its error text. The fixture puts a.st in the folder before each test,
 * and most archives start with it.
 */
#include "disk/zip_stream.h"

#include "support/floppy.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

namespace korvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Offsets in a member's local header. The first member starts at byte 0 of the archive, so for
// that one they are also places in the file. Numbers there are stored lowest byte first.
constexpr std::size_t HEADER_FLAGS = 6;
constexpr std::size_t HEADER_CRC = 14;
constexpr std::size_t HEADER_COMPRESSED_SIZE = 18;
constexpr std::size_t HEADER_SIZE_FIELD = 22;
constexpr std::size_t HEADER_NAME = 30;

struct ZipTest : testing::Test {
    // Runs after the members are built, so the folder and `image` already exist.
    ZipTest() { putFile("a.st", image); }

    static void zip(const std::string& arguments) {
        ASSERT_EQ(std::system(("zip -q " + arguments).c_str()), 0);
    }

    static void flipBits(const Path& path, std::size_t place, u8 bits) {
        Bytes bytes = fileBytes(path);
        bytes[place] ^= bits;
        putFile(path, bytes);
    }

    static Result<Bytes> readWhole(const std::string& path) {
        const Result<ZipStream> stream = openImageFile(path);
        return stream ? zipRead(*stream, SIZE_MAX) : stream.failure();
    }

    static Bytes contents(const std::string& path) {
        const Result<Bytes> bytes = readWhole(path);
        EXPECT_TRUE(bytes) << bytes.reason();
        return bytes ? *bytes : Bytes();
    }

    std::string refusal(const std::string& path) {
        EXPECT_FALSE(insertDisk(disk, path)) << path;
        return disk.errorText;
    }

    TempFolder folder;
    const Bytes image = labelledImage({2, 80, 9});
    DiskImage disk;
};

TEST_F(ZipTest, ListsAndReadsStoredAndDeflatedMembersAlsoInFolders) {
    // A folder whose name ends in .zip must still be treated as a folder, both on the host and
    // inside an archive.
    std::filesystem::create_directories("old.zip/b");
    putFile("old.zip/b/Two.st", "second");
    putFile("A.ST", "third");
    zip("-9 Disks.ZIP a.st");
    zip("-0 -r Disks.ZIP old.zip A.ST");

    EXPECT_THAT(zipEntryNames("Disks.ZIP"),
                ElementsAre("a.st", "old.zip/", "old.zip/b/", "old.zip/b/Two.st", "A.ST"));
    EXPECT_THAT(zipEntryNames("a.st"), ElementsAre());
    EXPECT_EQ(contents("Disks.ZIP/a.st"), image);
    // Without a member name, the first member is read.
    EXPECT_EQ(contents("Disks.ZIP"), image);
    // Names match in any case, as the next line shows, but an exact match has to win over a.st,
    // which comes earlier.
    EXPECT_EQ(contents("Disks.ZIP/A.ST"), fileBytes("A.ST"));
    EXPECT_EQ(contents("Disks.ZIP/OLD.zip/B/two.ST"), fileBytes("old.zip/b/Two.st"));
    EXPECT_EQ(contents("old.zip/b/Two.st"), fileBytes("old.zip/b/Two.st"));
    EXPECT_THAT(refusal("Disks.ZIP/Two.st"), HasSubstr("Unable to find Two.st"));
}

TEST_F(ZipTest, AMembersNameIsNeverAHostPathAndItsChangesStayInMemory) {
    putFile("xxxa.st", labelledImage({1, 80, 9}, 1));
    zip("disks.zip xxxa.st");
    Bytes archive = fileBytes("disks.zip");
    // The new name, "../a.st", is as long as the old one, so nothing else in the archive moves.
    std::ranges::copy(asBytes("../"), &archive[HEADER_NAME]);
    putFile("disks.zip", archive);

    ASSERT_TRUE(insertDisk(disk, "disks.zip/../a.st"));
    // Edition 1 shows that the member was opened, since the a.st on the host has edition 0.
    EXPECT_EQ(sectorOf(disk, {3, 0, 1}), labelledSector({3, 0, 1}, 1));
    EXPECT_EQ(writeSector(disk, {3, 0, 1}, Bytes(SECTOR_SIZE, 9)), WriteOutcome::Stored);
    EXPECT_EQ(sectorOf(disk, {3, 0, 1}), Bytes(SECTOR_SIZE, 9));
    // Single sectors can be changed in memory, but a member refuses formatting.
    EXPECT_EQ(writeTrack(disk, 3, 0, formatterTrack(3, 0, 9)), WriteOutcome::Protected);
    EXPECT_TRUE(diskImageRelease(disk));
    EXPECT_EQ(fileBytes("disks.zip"), archive);
    EXPECT_EQ(fileBytes("a.st"), image);
}

TEST_F(ZipTest, ADamagedMemberDoesNotLoad) {
    // The size is 737,280 = 0x0B4000, so its second byte is 0x40. Flipping 0x24 makes it 0x64,
    // which adds 0x2400 = 9216 bytes, or 18 sectors. Flipping 0x5C makes it 0x1C, which takes away
    // as many. Place 700,000 lies within the stored data of the image.
    const struct {
        const char* level;
        std::size_t place;
        u8 flip;
        const char* reason;
    } cases[] = {
        {"-0", HEADER_CRC, 0x01, "CRC"},
        {"-9", HEADER_CRC, 0x01, "CRC"},
        {"-0", 700'000, 0x01, "CRC"},
        {"-0", HEADER_SIZE_FIELD + 1, 0x24, "cut short"}, // A track more than there is.
        {"-9", HEADER_SIZE_FIELD + 1, 0x24, "damaged"},
        {"-9", HEADER_SIZE_FIELD + 1, 0x5C, "damaged"}, // A track less.
        {"-9", HEADER_SIZE_FIELD + 3, 0xFF, "Unknown image format"},
        {"-9", HEADER_COMPRESSED_SIZE + 1, 0x10, "damaged"},
    };
    for (const auto& [level, place, flip, reason] : cases) {
        // `zip` would otherwise update the damaged archive left from the last round.
        std::filesystem::remove("disks.zip");
        zip(std::string(level) + " disks.zip a.st");
        flipBits("disks.zip", place, flip);
        EXPECT_THAT(refusal("disks.zip/a.st"), HasSubstr(reason)) << level << " at " << place;
    }
}

TEST_F(ZipTest, AMemberStoredThroughAPipeIsCheckedByTheCrcThatFollowsIt) {
    // Output to a pipe cannot be rewound, so `zip` cannot fill in the header's CRC afterwards and
    // writes it behind the data.
    zip("-0 - a.st | cat >piped.zip");
    EXPECT_EQ(contents("piped.zip/a.st"), image);
    flipBits("piped.zip", 700'000, 0x01);
    EXPECT_THAT(refusal("piped.zip/a.st"), HasSubstr("CRC"));
}

TEST_F(ZipTest, SaysWhyAMemberCannotBeReadAndWalksPastIt) {
    putFile("b.st", image);
    zip("locked.zip a.st b.st");
    // Bit 0 of the flags marks an encrypted member. Only a.st gets it, so b.st behind it must stay
    // readable.
    flipBits("locked.zip", HEADER_FLAGS, 0x01);
    zip("-Z bzip2 bzip2.zip a.st");
    // Here the data is deflated and its sizes follow it too, so the header does not tell how long
    // the member is.
    zip("-fd streamed.zip a.st");

    EXPECT_THAT(refusal("locked.zip/a.st"), HasSubstr("encrypted"));
    EXPECT_THAT(refusal("bzip2.zip/a.st"), HasSubstr("method"));
    EXPECT_THAT(refusal("streamed.zip/a.st"), HasSubstr("size"));
    EXPECT_EQ(contents("locked.zip/b.st"), image);
}

} // namespace
} // namespace korvo
