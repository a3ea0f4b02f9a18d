// DEFLATE from both sides: zlib packs, and Korvo's decoder is pushed the result.

#pragma once

#include "base/byte_stream.h"
#include "disk/inflate.h"

#define ZLIB_CONST
#include <zlib.h>

namespace korvo {

inline Bytes zlibDeflate(ByteSpan plain, int level = Z_DEFAULT_COMPRESSION,
                         int strategy = Z_DEFAULT_STRATEGY) {
    z_stream stream{};
    // Negative window bits make zlib write raw DEFLATE, without its own header and checksum.
    deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, strategy);
    // The bound is large enough for the single call with Z_FINISH to complete; the surplus is cut
    // off afterwards.
    Bytes packed(deflateBound(&stream, plain.size()) + 64);
    stream.next_in = plain.data();
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

struct Inflated {
    enum Outcome { Ended, Waiting, Failed };

    Outcome outcome = Waiting;
    Bytes bytes;

    bool operator==(const Inflated&) const = default;
};

// Small pieces make the decoder stop and resume in the middle of a code or block, while the
// default pushes everything at once. The outcome stays Waiting if no push fails but the stream has
// not reached its end, as with truncated input.
inline Inflated inflateInPieces(ByteSpan packed, std::size_t pieceSize = SIZE_MAX) {
    Inflated result;
    Inflater inflater([&](ByteSpan bytes) {
        result.bytes.insert(result.bytes.end(), bytes.begin(), bytes.end());
        return true;
    });
    for (ByteReader in(packed); !in.atEnd();)
        if (!inflater.inflatePush(in.bytes(std::min(pieceSize, in.remaining()))))
            result.outcome = Inflated::Failed;
    if (inflater.inflateEnd())
        result.outcome = Inflated::Ended;
    return result;
}

} // namespace korvo
