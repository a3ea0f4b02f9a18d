#include "base/file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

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
    for (const char* refused : {"missing", ".", "pipe", "/dev/zero"})
        EXPECT_FALSE(readFile(refused, 100)) << refused;
}

TEST_F(FileTest, ReplacingFollowsLinksAndKeepsPermissions) {
    fs::create_directory("disks");
    putFile("disks/real", "old");
    fs::permissions("disks/real", fs::perms(0640));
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
        for (unsigned save = 0; saver == 0; ++save)
            std::ignore = replaceFile("file", asBytes(versions[save % 2]));
        ::usleep(300 * round);
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);

        const std::string survivor = fileText("file");
        ASSERT_TRUE(survivor == versions[0] || survivor == versions[1]) << survivor.size() << " bytes";
    }
}

} // namespace
} // namespace korvo
