/*
 * Checks the inflater against zlib's output and against streams written bit by bit. Whole streams
 * must give the same bytes however they are cut into pieces, an unfinished one must wait for more,
 * and a malformed one must fail. `fromBits` builds the small streams that a compressor would not
 * produce. The last test drives `Inflater` directly, to see that a refused output stops it.
 */
#include "disk/inflate.h"

#include "support/deflate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

namespace korvo {
namespace {

/// Noise, runs, copies from as far back as the window reaches, and bytes so rare that their codes are long.
Bytes variedBytes() {
    std::mt19937 random(1);
    // More than the window of 32,768 bytes, so the longest distance below always has bytes to
    // copy.
    Bytes bytes(40'000);
    std::ranges::generate(bytes, [&] { return static_cast<u8>(random()); });
    while (bytes.size() < 150'000) {
        // The shift is at most 15, so distances run from 1 to 32,768, with short ones favoured.
        const std::size_t distance = 1 + random() % (1u << random() % 16);
        for (std::size_t length = random() % 300; length > 0; --length)
            bytes.push_back(bytes[bytes.size() - distance]);
        // Each value is half as likely as the one before it. The bit set at 20 caps the count, as
        // a zero would otherwise give 32.
        for (int literal = 0; literal < 100; ++literal)
            bytes.push_back(static_cast<u8>(std::countr_zero(random() | 1u << 20)));
    }
    return bytes;
}

/// A stream from its bits, in the order in which they are read. Blanks are for the eye.
Bytes fromBits(const std::string& text) {
    Bytes bytes;
    std::size_t count = 0;
    for (const char bit : text) {
        if (bit == ' ')
            continue;
        bytes.resize(count / 8 + 1);
        // Fills each byte from its lowest bit, so "1 01" becomes 1 + 4 = 5. Plain numbers are thus
        // written lowest bit first, and the type "01" means 2, but Huffman codes appear in their
        // usual order.
        bytes.back() |= lowByte((bit - '0') << count++ % 8);
    }
    return bytes;
}

TEST(Inflater, DecodesWhatZlibPacksInPiecesOfAnySize) {
    // Level 0 gives stored blocks, Z_FIXED fixed codes, Z_HUFFMAN_ONLY no copies, and Z_RLE only
    // copies from distance 1.
    const std::pair<int, int> methods[] = {{0, Z_DEFAULT_STRATEGY}, {1, Z_DEFAULT_STRATEGY},
                                           {9, Z_DEFAULT_STRATEGY}, {6, Z_FIXED},
                                           {6, Z_HUFFMAN_ONLY},     {6, Z_RLE}};
    for (const Bytes& plain : {Bytes(), Bytes(0x8000, 7), variedBytes()})
        for (const auto& [level, strategy] : methods)
            for (const std::size_t piece : {SIZE_MAX, std::size_t{1000}, std::size_t{1}})
                EXPECT_TRUE(inflateInPieces(zlibDeflate(plain, level, strategy), piece) ==
                            Inflated({Inflated::Ended, plain}))
                    << plain.size() << " bytes, level " << level << ", strategy " << strategy << ", by "
                    << piece;
}

TEST(Inflater, WaitsAtEveryCutAndIgnoresWhatFollowsTheEnd) {
    const Bytes varied = variedBytes();
    // A short input, because the stream is decoded anew for each possible cut.
    const Bytes plain(varied.end() - 1000, varied.end());
    Bytes packed = zlibDeflate(plain);
    for (std::size_t cut = 0; cut < packed.size(); ++cut)
        EXPECT_EQ(inflateInPieces(ByteSpan(packed).first(cut)).outcome, Inflated::Waiting) << cut;

    packed.insert(packed.end(), 10, 0xFF);
    EXPECT_EQ(inflateInPieces(packed, 7), Inflated({Inflated::Ended, plain}));
}

TEST(Inflater, RefusesBadStreams) {
    // A last dynamic block of 257 + 1 lengths; then come the code lengths of 16, 17, 18 and 0.
    const std::string dynamic = "1 01 00000 00000 0000 ";
    // Counts are lowest bit first, so "100" is a length of 1 and "010" is 2. Three codes of length
    // 1 are too many, and three of length 2 leave a quarter unused. In the repeats, "1" is symbol
    // 18 and 1111111 means 11 + 127 = 138 zeros. Two of them pass the 258 lengths, while 138 + 120
    // fits exactly but leaves no symbol with a code.
    const std::pair<const char*, std::string> streams[] = {
        {"block type 3", "1 11"},
        {"stored length against its complement", "1 00 00000 10000000 00000000 11111111 11111111"},
        {"length symbol 286", "1 10 11000110"},
        {"distance symbol 30", "1 10 0000001 11110"},
        {"no code length code", dynamic + "000 000 000 000"},
        {"over-subscribed code lengths", dynamic + "100 100 100 000"},
        {"incomplete code lengths", dynamic + "010 010 010 000"},
        {"a repeat past the last length", dynamic + "000 000 100 100  1 1111111  1 1111111"},
        {"no literal code", dynamic + "000 000 100 100  1 1111111  1 1011011"},
    };
    for (const auto& [what, bits] : streams)
        EXPECT_EQ(inflateInPieces(fromBits(bits), 1).outcome, Inflated::Failed) << what;
}

TEST(Inflater, ACopyFromBeforeTheStartGivesZeros) {
    // Length symbol 257 copies 3 bytes, and distance symbol 29 with all 13 extra bits set reaches
    // back 24,577 + 8191 = 32,768, before anything was written.
    EXPECT_EQ(inflateInPieces(fromBits("1 10 0000001 11101 1111111111111 0000000")),
              Inflated({Inflated::Ended, Bytes(3)}));
}

TEST(Inflater, StopsForGoodWhenItsOutputIsRefused) {
    int calls = 0;
    // Refuses the first call only. It would accept a second, so the count shows that none was
    // made.
    Inflater inflater([&](ByteSpan) { return ++calls > 1; });
    const Bytes packed = zlibDeflate(Bytes(100'000));

    EXPECT_FALSE(inflater.inflatePush(packed));
    EXPECT_FALSE(inflater.inflatePush(packed));
    EXPECT_FALSE(inflater.inflateEnd());
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace korvo
