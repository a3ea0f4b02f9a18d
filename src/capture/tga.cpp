#include "capture/tga.h"

#include "base/byte_stream.h"

#include <algorithm>

namespace korvo {
namespace {

enum ImageType : u8 { TRUE_COLOUR = 2, MAPPED_RUN_LENGTH = 9 };

constexpr u8 MAP_ENTRY_BITS = 24;
constexpr std::size_t LONGEST_PACKET = 128;
constexpr u8 RUN_PACKET = 0x80;

template <class Pixel>
void writeHeader(ByteWriter& out, const Picture<Pixel>& picture, ImageType type, std::size_t mapLength) {
    const bool mapped = type == MAPPED_RUN_LENGTH;
    out.byte(0); // no image ID
    out.byte(mapped);
    out.byte(type);
    out.le16(0); // first map entry
    out.le16(static_cast<u16>(mapLength));
    out.byte(mapped ? MAP_ENTRY_BITS : 0);
    out.le32(0); // origin
    out.le16(picture.width);
    out.le16(picture.height);
    out.byte(8 * sizeof(Pixel));
    out.byte(0); // the bottom row comes first
}

/// Writes the pixels as one run, or else as they are.
void writePackets(ByteWriter& out, ByteSpan pixels, bool run) {
    while (!pixels.empty()) {
        const std::size_t count = std::min(pixels.size(), LONGEST_PACKET);
        out.byte(static_cast<u8>((run ? RUN_PACKET : 0) | (count - 1)));
        out.bytes(pixels.first(run ? 1 : count));
        pixels = pixels.subspan(count);
    }
}

/// Packets run on across the ends of rows, and the last pixel is always part of a run.
void screenshotTgaRlePack(ByteWriter& out, ByteSpan pixels) {
    for (auto singles = pixels.begin(); singles != pixels.end();) {
        const auto run = std::min(std::adjacent_find(singles, pixels.end()), pixels.end() - 1);
        const auto runEnd = std::find_if(run, pixels.end(), [&](u8 pixel) { return pixel != *run; });
        writePackets(out, {singles, run}, false);
        writePackets(out, {run, runEnd}, true);
        singles = runEnd;
    }
}

} // namespace

Bytes screenshotWriteTga16(const TrueColourPicture& picture) {
    ByteWriter out;
    writeHeader(out, picture, TRUE_COLOUR, 0);
    for (const u16 pixel : picture.upsideDown())
        out.le16(pixel);
    return out.data();
}

Bytes screenshotWriteTga8(const IndexedPicture& picture) {
    ByteWriter out;
    writeHeader(out, picture, MAPPED_RUN_LENGTH, picture.palette.size());
    for (const Colour& colour : picture.palette)
        out.bytes(Bytes{colour.blue, colour.green, colour.red});
    screenshotTgaRlePack(out, picture.upsideDown());
    return out.data();
}

} // namespace korvo
