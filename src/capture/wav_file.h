#pragma once

#include "base/file.h"

#include <cstdio>
#include <memory>

namespace korvo {

/// A whole WAV file of 16-bit mono samples at the ST's output rate.
Bytes encodeWav(std::span<const i16> samples);

/// A WAV file of 16-bit mono samples at the ST's output rate, which grows as they come.
class WavFile {
public:
    /// Fails rather than replace a file.
    static Result<WavFile> create(const Path& path);

    /// Takes nothing more after a failure, which finish() reports.
    void append(std::span<const i16> samples);

    /// Fills in the header and closes the file. After a failure, what came before it can still be played.
    Status finish();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    WavFile() = default;
    std::size_t write(ByteSpan bytes);
    void fail(const char* why);

    Path path_;
    std::unique_ptr<std::FILE, Closer> file_;
    u32 dataSize_ = 0;
    Status status_;
};

} // namespace korvo
