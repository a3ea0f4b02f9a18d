/*
 * Takes a half-width thumbnail of the host's frame and turns it into a picture file on request.
 * The stored thumbnail keeps five bits for each component and runs bottom row first; reduceColours
 * and screenshotBuildPalette derive the upright picture and its palette from it anew for each
 * capture and each save. The snapshot chunk holds the unreduced thumbnail, and loading one fills
 * loadedThumbnail, so the last capture survives.
 */
#include "capture/screenshot.h"

#include "capture/folders.h"
#include "capture/gif.h"
#include "capture/tga.h"
#include "host/display.h"

#include <cstring>
#include <unordered_map>

namespace korvo {
namespace {

/// The upper four bits of each of a thumbnail pixel's components.
constexpr u16 ST_COLOUR_BITS = 0x7BDE;

/// Green loses its lowest bit.
u16 fromHostPixel(u16 pixel) {
    // Red and green of a 5-6-5 pixel move down one bit and blue stays: 0xFFFF becomes 0x7FFF, and
    // 0x0020, green's lowest bit alone, becomes 0.
    return lowWord((pixel >> 1 & 0x7FE0) | (pixel & 0x1F));
}

void shrink(const HostFrame& frame, Thumbnail& thumbnail) {
    auto out = thumbnail.begin();
    for (i32 line = FRAME_LINES - 1; line >= 0; --line)
        for (i32 x = 0; x < FRAME_WIDTH; x += 2)
            *out++ = fromHostPixel(frame.line(line)[x]);
}

/// The thumbnail upright, in the STE's colours.
TrueColourPicture reduceColours(const Thumbnail& thumbnail) {
    TrueColourPicture picture = {THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, {thumbnail.begin(), thumbnail.end()}};
    picture.pixels = picture.upsideDown();
    for (u16& pixel : picture.pixels)
        pixel &= ST_COLOUR_BITS;
    return picture;
}

Colour paletteColour(u16 pixel) {
    // Four bits widen to eight with the low four set: 0x7800 gives 0xFF for red and 0x0F for green
    // and blue. lowByte cuts off the components that lie higher in the pixel.
    const auto component = [pixel](int shift) { return lowByte((pixel >> shift) << 4 | 0x0F); };
    return {component(11), component(6), component(1)};
}

/// Numbers the colours as they are met, after black. The palette may come out too long to be used.
IndexedPicture screenshotBuildPalette(const TrueColourPicture& picture) {
    IndexedPicture indexed = {{picture.width, picture.height, {}}, {Colour{}}};
    std::unordered_map<u16, std::size_t> indices = {{0, 0}};
    for (const u16 pixel : picture.pixels) {
        // The palette's size is taken before the push, so it is the index that a new colour is
        // about to get.
        const auto [entry, isNew] = indices.try_emplace(pixel, indexed.palette.size());
        if (isNew)
            indexed.palette.push_back(paletteColour(pixel));
        // The cast wraps past 255, so the pixels identify their colours only while the palette is
        // short enough. screenshotSave tests that before it uses them.
        indexed.pixels.push_back(static_cast<u8>(entry->second));
    }
    return indexed;
}

Status saveNewFile(const char* extension, ByteSpan contents, Path& name) {
    name = firstFreeName(SCREENSHOT_FOLDER, "Korvo", extension);
    return replaceFile(name, contents);
}

} // namespace

void screenshotCapture() {
    if (const auto frame = d3dLockFrameReadOnly())
        shrink(*frame, screenCapture.thumbnail);
    const IndexedPicture indexed = screenshotBuildPalette(reduceColours(screenCapture.thumbnail));
    screenCapture.colourCount = static_cast<i32>(indexed.palette.size());
}

Status screenshotSave(bool gif, Path& name) {
    const TrueColourPicture reduced = reduceColours(screenCapture.thumbnail);
    const IndexedPicture indexed = screenshotBuildPalette(reduced);
    if (indexed.palette.size() > PALETTE_SIZE)
        return saveNewFile("tga", screenshotWriteTga16(reduced), name);
    if (gif)
        return saveNewFile("gif", gifWrite(indexed), name);
    return saveNewFile("tga", screenshotWriteTga8(indexed), name);
}

void screenshotSaveChunk(ByteWriter& out) {
    snapshotVersion(out, 1);
    snapshotWritePacked(out,
                        {reinterpret_cast<const u8*>(screenCapture.thumbnail.data()), sizeof(Thumbnail)});
}

ChunkApply screenshotLoadChunk(ByteReader& in) {
    snapshotVersion(in, 1);
    Bytes pixels = snapshotReadPacked(in, sizeof(Thumbnail));
    // The later memcpy relies on this exact size. Failing the reader makes checkRecord drop the
    // step.
    if (pixels.size() != sizeof(Thumbnail))
        in.fail();
    return [pixels = std::move(pixels)] {
        std::memcpy(screenCapture.loadedThumbnail.data(), pixels.data(), pixels.size());
    };
}

} // namespace korvo
