// The DEFLATE decoder against zlib: on the input as a stream, and on zlib's packing of it, whole and damaged.

#include "support/deflate.h"

#include <algorithm>
#include <cstdlib>

namespace korvo {
namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

/// zlib's result, and its complaint if it has one. Its window starts as zeros too.
std::pair<Inflated, std::string_view> zlibInflate(ByteSpan packed) {
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    Bytes buffer(1 << MAX_WBITS);
    inflateSetDictionary(&stream, buffer.data(), static_cast<uInt>(buffer.size()));
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(packed.size());
    Inflated result;
    int code = Z_OK;
    while (code == Z_OK) {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        code = inflate(&stream, Z_NO_FLUSH);
        result.bytes.insert(result.bytes.end(), buffer.data(), stream.next_out);
    }
    if (code != Z_BUF_ERROR)
        result.outcome = code == Z_STREAM_END ? Inflated::Ended : Inflated::Failed;
    const std::string_view complaint = stream.msg ? stream.msg : "";
    inflateEnd(&stream);
    return {result, complaint};
}

/// zlib refuses some block headers that can be decoded all the same.
bool isPedantic(std::string_view complaint) {
    constexpr std::string_view complaints[] = {
        "too many length or distance symbols", "invalid bit length repeat",
        "invalid code -- missing end-of-block", "invalid distances set", "invalid code lengths set"};
    return std::ranges::count(complaints, complaint) > 0;
}

void compare(ByteSpan packed, std::size_t pieceSize) {
    const Inflated ours = inflateInPieces(packed);
    require(inflateInPieces(packed, pieceSize) == ours);

    const auto [theirs, complaint] = zlibInflate(packed);
    if (isPedantic(complaint))
        return require(std::ranges::mismatch(theirs.bytes, ours.bytes).in1 == theirs.bytes.end());
    // Where a bad stream is also cut short, either fault may be noticed first.
    require(ours.bytes == theirs.bytes &&
            (ours.outcome == Inflated::Ended) == (theirs.outcome == Inflated::Ended));
}

void fuzz(ByteReader in) {
    const std::size_t pieceSize = 1 + in.byte();
    const u8 method = in.byte();
    const u16 damage = in.be16();
    const ByteSpan rest = in.bytes(in.remaining());
    compare(rest, pieceSize);

    Bytes packed = zlibDeflate(rest, method % 10, method / 10 % (Z_FIXED + 1));
    require(inflateInPieces(packed, pieceSize) == Inflated{Inflated::Ended, {rest.begin(), rest.end()}});
    packed[damage / 8 % packed.size()] ^= lowByte(1 << damage % 8);
    compare(packed, pieceSize);
}

} // namespace
} // namespace korvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvo::fuzz(korvo::ByteReader({data, size}));
    return 0;
}
