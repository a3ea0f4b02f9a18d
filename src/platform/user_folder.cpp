/*
 * Finds the user's folders from the environment, and locks a file in the configuration folder to
 * tell whether a name is already held.
 */
#include "platform/user_folder.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korvo {
namespace {

Path environmentPath(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

} // namespace

Path userHomeFolder() {
    const Path home = environmentPath("HOME");
    // Normalising leaves one final slash for parent_path() to take off: "/home/user//" becomes
    // "/home/user", while "/" stays as it is.
    return home.is_absolute() ? (home / "").lexically_normal().parent_path() : "/";
}

Path userConfigFolder() {
    Path base = environmentPath("XDG_CONFIG_HOME");
    if (!base.is_absolute())
        base = environmentPath("HOME") / ".config";
    std::error_code ignored;
    std::filesystem::create_directories(base / "korvo", ignored);
    return base / "korvo";
}

InstanceLock::InstanceLock(std::string_view name) {
    const Path path = userConfigFolder() / (std::string(name) + ".lock");
    file_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    // Only EWOULDBLOCK means another holder; failing to open or lock the file for other reasons
    // does not.
    heldByAnother_ = file_ >= 0 && ::flock(file_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

InstanceLock::~InstanceLock() {
    // Closing the descriptor gives up the lock, but the file stays.
    if (file_ >= 0)
        ::close(file_);
}

} // namespace korvo
