#pragma once

#include "base/byte_stream.h"
#include "base/file.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/resource.h>

namespace korvo {

/// A new, empty folder that is the working directory for as long as the object lives.
class TempFolder {
public:
    TempFolder() {
        std::string name = std::filesystem::temp_directory_path() / "korvo-test-XXXXXX";
        path_ = ::mkdtemp(name.data());
        std::filesystem::current_path(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }

    const Path& path() const { return path_; }

private:
    Path previous_ = std::filesystem::current_path();
    Path path_;
};

/// While the object lives, no file grows past `bytes`: a full disk that stops root too.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit limit = {bytes, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk() { ::setrlimit(RLIMIT_FSIZE, &previous_); }

private:
    rlimit previous_{};
};

inline void putFile(const Path& path, ByteSpan contents) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(contents.data()), std::ssize(contents));
}

inline void putFile(const Path& path, std::string_view contents) {
    putFile(path, asBytes(contents));
}

inline std::string fileText(const Path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

inline Bytes fileBytes(const Path& path) {
    const std::string text = fileText(path);
    return {text.begin(), text.end()};
}

} // namespace korvo
