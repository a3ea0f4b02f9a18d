/*
 * Tests reading and replacing files on the real file system, in a folder of their own. The rule
 * behind most of them is that a replacement ends with either the whole old contents or the whole
 * new ones, whether the disk fills up, the file is read-only or the process is killed. Kills are
 * real: a forked child saves without end until the parent stops it. Counting the folder's entries
 * shows whether a temporary file stayed behind.
 */
#include "base/file.h"

#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace korvo {
namespace {

namespace fs = std::filesystem;

struct FileTest : testing::Test {
    TempFolder folder;
};

TEST_F(FileTest, ReadsRegularFilesOnly) {
    putFile("file", "abcdef");
    EXPECT_EQ(*readFile("file", 4), Bytes({'a', 'b', 'c', 'd'}));
    EXPECT_EQ(readFile("file", 100)->size(), 6u);

    ::mkfifo("pipe", 0600);
    // Opening a pipe that has no writer could wait for ever, and /dev/zero never ends, so the kind
    // of file matters and not just its size.
    for (const char* refused : {"missing", ".", "pipe", "/dev/zero"})
        EXPECT_FALSE(readFile(refused, 100)) << refused;
}

TEST_F(FileTest, ReplacingFollowsLinksAndKeepsPermissions) {
    fs::create_directory("disks");
    putFile("disks/real", "old");
    fs::permissions("disks/real", fs::perms(0640));
    // The target is relative to the link's own folder, so it must not be looked up from the
    // current one.
    fs::create_symlink("real", "disks/link");

    ASSERT_TRUE(replaceFile("disks/link", asBytes("new")));
    EXPECT_TRUE(fs::is_symlink("disks/link"));
    EXPECT_EQ(fileText("disks/real"), "new");
    EXPECT_EQ(fs::status("disks/real").permissions(), fs::perms(0640));
}

TEST_F(FileTest, AFailedReplacementLeavesTheOldFileAndNothingElse) {
    putFile("file", "old");
    const Status whenFull = [] {
        const FullDisk full(4);
        return replaceFile("file", asBytes("longer than the room"));
    }();
    EXPECT_FALSE(whenFull);

    // A rename over a read-only file succeeds, since it needs rights on the folder only, so the
    // refusal has to come from a check.
    fs::permissions("file", fs::perms(0444));
    EXPECT_EQ(replaceFile("file", asBytes("new")).reason(), "Unable to write file: the file is read-only.");

    EXPECT_EQ(fileText("file"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1);
}

TEST_F(FileTest, AKillDuringASaveLeavesAWholeFile) {
    const std::string versions[] = {std::string(1'000'000, 'a'), std::string(700'000, 'b')};
    putFile("file", versions[0]);
    for (int round = 0; round < 30; ++round) {
        const pid_t saver = ::fork();
        // Only the child sees 0 and stays in this loop until it is killed; the parent passes
        // straight on. The versions differ in letter and length, so a mixture would match neither.
        for (unsigned save = 0; saver == 0; ++save)
            std::ignore = replaceFile("file", asBytes(versions[save % 2]));
        ::usleep(300 * round);
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);

        const std::string survivor = fileText("file");
        ASSERT_TRUE(survivor == versions[0] || survivor == versions[1]) << survivor.size() << " bytes";
    }
}

/// Kills saves of "file" at moments spread over its writing. Returns how many files each kill left beside it.
std::vector<std::ptrdiff_t> killSaves(int rounds) {
    const std::string contents(4'000'000, 'k');
    std::vector<std::ptrdiff_t> others;
    for (int round = 0; round < rounds; ++round) {
        const pid_t saver = ::fork();
        while (saver == 0)
            std::ignore = replaceFile("file", asBytes(contents));
        ::usleep(1000 + 400 * round);
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        // "file" itself is taken off the count. Nothing is tidied between rounds, so leftovers
        // that were not reused would pile up past 1.
        others.push_back(std::distance(fs::directory_iterator("."), {}) - 1);
    }
    return others;
}

TEST_F(FileTest, WhatAKilledSaveLeftIsReusedByTheNextSave) {
    putFile("file", "old");
    const std::vector<std::ptrdiff_t> others = killSaves(20);
    EXPECT_THAT(others, testing::Each(testing::Le(1)));
    // If no kill hit a save halfway, the rest of the test would prove nothing.
    ASSERT_THAT(others, testing::Contains(1)) << "no kill came in the middle of a save";

    ASSERT_TRUE(replaceFile("file", asBytes("new")));
    EXPECT_EQ(fileText("file"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1);
}

TEST_F(FileTest, WhatIsNotALeftoverOfOursIsNeverFollowedNorRemoved) {
    putFile("victim", "mine");
    // A link at the temporary name would lead the new contents into "victim" if it were followed,
    // and a folder there cannot be written at all.
    const std::function<void()> plants[] = {
        [] { fs::create_symlink("victim", ".file.korvo-tmp"); },
        [] { fs::create_directory(".file.korvo-tmp"); },
    };
    for (const auto& plant : plants) {
        putFile("file", "old");
        plant();
        const Status refused = replaceFile("file", asBytes("new"));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.reason(), "Unable to write file: .file.korvo-tmp is in the way.");
        EXPECT_EQ(fileText("file"), "old");
        EXPECT_EQ(fileText("victim"), "mine");
        fs::remove(".file.korvo-tmp");
    }

    putFile(".file.korvo-tmp", "being written");
    // flock belongs to the open file, not to the process, so this lock also holds against
    // replaceFile in the same process. Once it is closed, the same file counts as a leftover and
    // is taken over.
    const int writing = ::open(".file.korvo-tmp", O_RDONLY | O_CLOEXEC);
    ::flock(writing, LOCK_EX);
    EXPECT_FALSE(replaceFile("file", asBytes("new")));
    EXPECT_EQ(fileText(".file.korvo-tmp"), "being written");
    ::close(writing);

    ASSERT_TRUE(replaceFile("file", asBytes("new")));
    EXPECT_EQ(fileText("file"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2);
}

TEST_F(FileTest, NamesAsLongAsTheyMayBeAreSaved) {
    // The names have 251 characters, and 262 with the "." and ".korvo-tmp" around them, more than
    // the usual limit of 255, so the temporary name has to be shortened. They differ only in the
    // last character, so their shortened forms may coincide.
    const std::string stem(250, 'n');
    for (const std::string& name : {stem + "1", stem + "2"})
        ASSERT_TRUE(replaceFile(name, asBytes(name)));
    EXPECT_EQ(fileText(stem + "1"), stem + "1");
}

} // namespace
} // namespace korvo
