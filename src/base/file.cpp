#include "base/file.h"

#include "base/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvo {
namespace {

class Descriptor {
public:
    explicit Descriptor(int number) : number_(number) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (isOpen())
            ::close(number_);
    }

    bool isOpen() const { return number_ >= 0; }
    int get() const { return number_; }

private:
    int number_;
};

Failure cannot(const char* verb, const Path& path, const char* why = std::strerror(errno)) {
    return {formatText("Unable to %s %s: %s.", verb, path.c_str(), why)};
}

/// Where a chain of symbolic links ends, whether or not a file is there yet.
Path followLinks(Path path) {
    constexpr int LONGEST_CHAIN = 40;
    for (int link = 0; link < LONGEST_CHAIN; ++link) {
        std::error_code notALink;
        const Path target = std::filesystem::read_symlink(path, notALink);
        if (notALink)
            break;
        path = path.parent_path() / target;
    }
    return path;
}

/// The longest name of a file that Linux file systems take.
constexpr std::size_t LONGEST_NAME = 255;
constexpr std::string_view TEMPORARY_ENDING = ".korvo-tmp";

/// 64-bit FNV-1a: the same on every run, so a long name's temporary file is found again.
u64 nameHash(std::string_view name) {
    u64 hash = 0xCBF2'9CE4'8422'2325;
    for (const char character : name)
        hash = (hash ^ static_cast<u8>(character)) * 0x100'0000'01B3;
    return hash;
}

/// Where the next version of a file is written: hidden, beside it, and the same for every save of that
/// file, so that what a killed save left behind is taken over by the next one instead of piling up.
Path temporaryFor(const Path& target) {
    constexpr std::size_t HASH_LENGTH = 17;
    std::string name = formatText(".%s", target.filename().c_str());
    if (name.size() + TEMPORARY_ENDING.size() > LONGEST_NAME)
        name =
            formatText("%.*s-%016llx", static_cast<int>(LONGEST_NAME - TEMPORARY_ENDING.size() - HASH_LENGTH),
                       name.c_str(), static_cast<unsigned long long>(nameHash(name)));
    return target.parent_path() / name.append(TEMPORARY_ENDING);
}

/// Removes what a killed save left: a plain file of this user's that no save in progress holds. Anything
/// else under that name, a link above all, is left alone and makes the save fail.
bool removeLeftover(const Path& name) {
    struct stat named {};
    if (::lstat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
        return false;
    const Descriptor file(::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    return file.isOpen() && ::fstat(file.get(), &opened) == 0 && opened.st_ino == named.st_ino &&
           opened.st_dev == named.st_dev && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 &&
           ::unlink(name.c_str()) == 0;
}

int createNew(const Path& name) {
    return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

/// Creates the file afresh, never through a link, and holds it for as long as it is being written. A file
/// system without locks still gets the file.
Descriptor createTemporary(const Path& name) {
    int number = createNew(name);
    if (number < 0 && errno == EEXIST) {
        if (!removeLeftover(name)) {
            errno = EEXIST;
            return Descriptor(-1);
        }
        number = createNew(name);
    }
    if (number >= 0)
        std::ignore = ::flock(number, LOCK_EX | LOCK_NB);
    return Descriptor(number);
}

bool writeAll(const Descriptor& file, ByteSpan rest) {
    while (!rest.empty()) {
        const ssize_t written = ::write(file.get(), rest.data(), rest.size());
        if (written >= 0)
            rest = rest.subspan(written);
        else if (errno != EINTR)
            return false;
    }
    return true;
}

/// Only root may give a file away and some file systems have no permissions; neither is a reason to
/// lose the data.
void inheritPermissions(const Descriptor& file, const struct stat& old) {
    std::ignore = ::fchown(file.get(), old.st_uid, old.st_gid);
    std::ignore = ::fchmod(file.get(), old.st_mode & ALLPERMS);
}

/// Makes a rename last through a power cut.
void syncFolder(const Path& folder) {
    const Descriptor file(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (file.isOpen())
        ::fsync(file.get());
}

} // namespace

Result<Bytes> readFile(const Path& path, std::size_t limit, u64 offset) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return cannot("read", path);
    if (!S_ISREG(status.st_mode))
        return cannot("read", path, "not a regular file");
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen())
        return cannot("read", path);

    const u64 fileSize = status.st_size;
    Bytes contents(std::min<u64>(fileSize - std::min(offset, fileSize), limit));
    std::size_t size = 0;
    while (size < contents.size()) {
        const ssize_t count = ::pread(file.get(), &contents[size], contents.size() - size, offset + size);
        if (count > 0)
            size += count;
        else if (count == 0)
            contents.resize(size);
        else if (errno != EINTR)
            return cannot("read", path);
    }
    return contents;
}

Status replaceFile(const Path& path, ByteSpan contents) {
    const Path target = followLinks(path);
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return cannot("write", path, "not a regular file");
    if (isReadOnlyFile(target))
        return cannot("write", path, "the file is read-only");

    const Path folder = target.has_parent_path() ? target.parent_path() : ".";
    const Path temporary = temporaryFor(target);
    const Descriptor file = createTemporary(temporary);
    if (!file.isOpen() && errno == EEXIST)
        return cannot("write", path, formatText("%s is in the way", temporary.filename().c_str()).c_str());
    if (!file.isOpen())
        return cannot("write", path);
    if (exists)
        inheritPermissions(file, old);
    if (!writeAll(file, contents) || ::fsync(file.get()) != 0 ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        Failure failure = cannot("write", path);
        ::unlink(temporary.c_str());
        return failure;
    }
    syncFolder(folder);
    return {};
}

bool isReadOnlyFile(const Path& path) {
    // access() alone would let root replace a file that was protected on purpose.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 &&
           (!(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) || ::access(path.c_str(), W_OK) != 0);
}

} // namespace korvo
