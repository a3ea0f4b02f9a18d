/*
 * Encodes and decodes the pieces that chunks are made of: longs, raw bytes, strings behind a
 * length, and LZO1X blocks behind both their sizes. Each writer has a reader that takes the same
 * items in the same order. Unpacking reports damage through the reader's state, not through its
 * return value.
 */
#include "base/snapshot_stream.h"

#include <algorithm>

#include <lzo/lzo1x.h>

namespace korvo {
namespace {

// LZO requires this call before any other, so it runs during static initialisation.
[[maybe_unused]] const int lzoInitialised = lzo_init();

/// The most that LZO1X can make of `size` bytes that do not compress.
std::size_t worstPackedSize(std::size_t size) {
    // The compressor does not check its output space. For 1600 bytes this gives 1600 + 100 + 64 +
    // 3 = 1767.
    return size + size / 16 + 64 + 3;
}

} // namespace

void snapshotWriteLong(ByteWriter& out, u32 value) {
    out.le32(value);
}

u32 snapshotReadLong(ByteReader& in) {
    return in.le32();
}

void snapshotWriteBytes(ByteWriter& out, ByteSpan data) {
    out.bytes(data);
}

void snapshotReadBytes(ByteReader& in, std::span<u8> data) {
    std::ranges::copy(in.bytes(data.size()), data.begin());
}

void snapshotWriteString(ByteWriter& out, std::string_view text) {
    out.le32(static_cast<u32>(text.size() + 1));
    out.text(text);
    out.byte(0);
}

std::string snapshotReadString(ByteReader& in) {
    const std::string_view stored = in.text(in.le32());
    // Without a NUL, find() gives npos and the whole text is kept.
    return std::string(stored.substr(0, stored.find('\0')));
}

void snapshotWritePacked(ByteWriter& out, ByteSpan data) {
    Bytes workMemory(LZO1X_1_MEM_COMPRESS);
    Bytes packed(worstPackedSize(data.size()));
    lzo_uint packedSize = 0;
    lzo1x_1_compress(data.data(), data.size(), packed.data(), &packedSize, workMemory.data());
    packed.resize(packedSize);

    out.le32(static_cast<u32>(data.size()));
    out.le32(static_cast<u32>(packed.size()));
    out.bytes(packed);
}

Bytes snapshotReadPacked(ByteReader& in, std::size_t capacity) {
    const u32 rawSize = in.le32();
    const ByteSpan packed = in.bytes(in.le32());
    if (!packed.empty() && rawSize <= capacity) {
        Bytes data(rawSize);
        // Goes in as the room in `data` and comes out as the bytes unpacked; fewer than promised
        // also counts as damage.
        lzo_uint size = rawSize;
        const int outcome = lzo1x_decompress_safe(packed.data(), packed.size(), data.data(), &size, nullptr);
        if (outcome == LZO_E_OK && size == rawSize)
            return data;
    }
    in.fail();
    return {};
}

} // namespace korvo
