/*
 * Builds a YM6 file in memory: a big-endian header, three null-terminated texts (title, author and
 * comment), the register values and an end mark. The fields have no tags, so their order and
 * widths are the format.
 */
#include "capture/ym_file.h"

#include "base/byte_stream.h"
#include "base/settings.h"
#include "base/text.h"

namespace korvo {
namespace {

constexpr std::string_view CHECK_STRING = "LeOnArD!";
constexpr u32 INTERLEAVED = 1;
constexpr u32 CHIP_CLOCK = 2'000'000;
constexpr u16 PLAYER_RATE = 50;
constexpr std::size_t REGISTER_STREAMS = 16;

void writeHeader(ByteWriter& out, std::size_t frameCount) {
    out.text("YM6!");
    out.text(CHECK_STRING);
    out.be32(static_cast<u32>(frameCount));
    out.be32(INTERLEAVED);
    out.be16(0); // digidrums
    out.be32(CHIP_CLOCK);
    out.be16(PLAYER_RATE);
    out.be32(0); // the frame to loop to
    out.be16(0); // additional data
}

void writeText(ByteWriter& out, std::string_view text) {
    out.text(text);
    out.byte(0);
}

} // namespace

Bytes encodeYm6(std::span<const YmSoundRegisters> frames, std::string_view title) {
    ByteWriter out;
    writeHeader(out, frames.size());
    writeText(out, title);
    writeText(out, "Unknown.");
    writeText(out, formatText("Generated with %s", versionText));
    // Interleaved data goes register by register, not frame by frame: with three frames, register
    // 0 of all three comes first, then register 1 of all three. Streams beyond the chip's
    // registers are filled with 0, so each frame takes 16 bytes.
    for (std::size_t stream = 0; stream < REGISTER_STREAMS; ++stream)
        for (const YmSoundRegisters& frame : frames)
            out.byte(stream < frame.size() ? frame[stream] : 0);
    out.text("End!");
    return out.data();
}

} // namespace korvo
