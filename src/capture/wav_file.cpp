/*
 * Produces WAV data either in one go in memory or as a file that grows. WavFile::create writes a
 * header with a length of 0, append adds samples and counts the bytes that arrived, and finish
 * goes back to write the true length and closes the file. The first failure stays in status_,
 * stops further appends and is what finish returns.
 */
#include "capture/wav_file.h"

#include "base/byte_stream.h"
#include "base/text.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace korvo {
namespace {

constexpr u32 HEADER_SIZE = 44;
constexpr u16 SAMPLE_SIZE = sizeof(i16);
/// Thirteen and a half hours.
constexpr u32 MAX_DATA_SIZE = std::numeric_limits<u32>::max() - HEADER_SIZE;

Bytes header(u32 dataSize) {
    constexpr u16 PCM = 1;
    ByteWriter out;
    out.text("RIFF");
    // This length leaves out the tag and itself, 8 bytes in all: 2,000 bytes of samples give
    // 2,036.
    out.le32(HEADER_SIZE - 8 + dataSize);
    out.text("WAVEfmt ");
    out.le32(16);
    out.le16(PCM);
    out.le16(1); // channels
    out.le32(SAMPLE_RATE);
    out.le32(SAMPLE_RATE * SAMPLE_SIZE);
    out.le16(SAMPLE_SIZE);
    out.le16(8 * SAMPLE_SIZE);
    out.text("data");
    out.le32(dataSize);
    return out.data();
}

} // namespace

Bytes encodeWav(std::span<const i16> samples) {
    ByteWriter out;
    out.bytes(header(static_cast<u32>(samples.size_bytes())));
    for (const i16 sample : samples)
        out.le16(static_cast<u16>(sample));
    return out.data();
}

Result<WavFile> WavFile::create(const Path& path) {
    WavFile wav;
    wav.path_ = path;
    // The "x" makes fopen fail if the file exists, with no gap between test and creation.
    wav.file_.reset(std::fopen(path.c_str(), "wbx"));
    if (!wav.file_) {
        wav.fail(std::strerror(errno));
        return wav.status_.failure();
    }

    // Without a buffer, what has been counted is what is in the file.
    std::setbuf(wav.file_.get(), nullptr);
    if (wav.write(header(0)) < HEADER_SIZE) {
        std::remove(path.c_str());
        return wav.status_.failure();
    }
    return wav;
}

void WavFile::append(std::span<const i16> samples) {
    // Subtracting from the limit cannot overflow, as adding to dataSize_ could. A block that does
    // not fit is refused whole.
    if (samples.size_bytes() > MAX_DATA_SIZE - dataSize_)
        fail("a WAV file holds no more than 4 GB");
    // A short write still counts the bytes that got through, so the header will cover them.
    if (status_)
        dataSize_ +=
            static_cast<u32>(write({reinterpret_cast<const u8*>(samples.data()), samples.size_bytes()}));
}

Status WavFile::finish() {
    std::rewind(file_.get());
    // A write cut short may end inside a sample, so an odd count is rounded down: 2,001 becomes
    // 2,000. This runs after a failure too, which keeps the earlier samples playable.
    write(header(dataSize_ - dataSize_ % SAMPLE_SIZE));
    // release() keeps the Closer from closing the file a second time. It leaves file_ null, so
    // finish may be called only once and nothing may be appended afterwards.
    if (std::fclose(file_.release()) != 0)
        fail(std::strerror(errno));
    return status_;
}

std::size_t WavFile::write(ByteSpan bytes) {
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
    if (written < bytes.size())
        fail(std::strerror(errno));
    return written;
}

void WavFile::fail(const char* why) {
    if (status_)
        status_ = Failure{formatText("Unable to write %s: %s.", path_.c_str(), why)};
}

} // namespace korvo
