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

Path userConfigFolder() {
    Path base = environmentPath("XDG_CONFIG_HOME");
    if (!base.is_absolute())
        base = environmentPath("HOME") / ".config";
    std::error_code ignored;
    std::filesystem::create_directories(base / "korvo", ignored);
    return base / "korvo";
}

bool claimInstance(std::string_view name) {
    // The descriptor stays open, since closing it would give the lock up. Where there can be no lock at
    // all, Korvo runs without one.
    const Path path = userConfigFolder() / (std::string(name) + ".lock");
    const int file = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0 || ::flock(file, LOCK_EX | LOCK_NB) == 0)
        return true;
    const bool taken = errno == EWOULDBLOCK;
    ::close(file);
    return !taken;
}

} // namespace korvo
