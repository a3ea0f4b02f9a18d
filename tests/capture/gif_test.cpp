/*
 * Writes pictures as GIF files and decodes them again, with a strict decoder of its own and for
 * some also with giflib's `gif2rgb`. The strict decoder tracks only string lengths, which is
 * enough to count pixels, follow the code widths and note where the table is cleared. `noise`
 * makes rows that fill the table quickly, so that the last code or a clear code can be steered
 * onto the places where the width changes.
 */
#include "capture/gif.h"

#include "outside_tools.h"

#include <bit>
#include <random>

namespace korvo {
namespace {

// The header, 256 colours of three bytes, the image descriptor and the code size byte precede the
// data blocks.
constexpr std::size_t IMAGE_DATA = 13 + 768 + 10 + 1;

/// One row of grey pixels: runs of up to `longestRun`, in `colours` shades.
IndexedPicture noise(u16 width, u32 colours, u32 longestRun = 1, u32 seed = 1) {
    IndexedPicture picture = {{width, 1, {}}, {}};
    std::mt19937 random(seed);
    while (picture.pixels.size() < width) {
        const auto run = 1 + random() % longestRun;
        picture.pixels.insert(picture.pixels.end(), run, static_cast<u8>(random() % colours));
    }
    // The last run may overshoot the row.
    picture.pixels.resize(width);
    for (u32 grey = 0; grey < colours; ++grey)
        picture.palette.push_back({lowByte(grey), lowByte(grey), lowByte(grey)});
    return picture;
}

Bytes joinedBlocks(ByteSpan file) {
    ByteReader in(file);
    in.seek(IMAGE_DATA);
    ByteWriter joined;
    // A size of 0 ends the blocks, and the trailer `;` must be all that follows.
    while (const u8 size = in.byte())
        joined.bytes(in.bytes(size));
    EXPECT_EQ(in.text(in.remaining()), ";");
    return joined.data();
}

struct Decoded {
    std::size_t pixels = 0;
    bool endsExactly = false;          ///< The end code is there, with less than a byte of zeros after it.
    std::vector<std::size_t> clearsAt; ///< In pixels.
    bool clearsAtNewWidth = false;
};

/// Counts the pixels as a decoder would that, unlike the usual ones, reads on to the end code.
Decoded decodeStrictly(ByteSpan file) {
    const Bytes data = joinedBlocks(file);
    Decoded decoded;
    std::vector<std::size_t> lengths(257, 1);
    for (std::size_t bit = 0;;) {
        // The width must hold the largest code that can come, which is `lengths.size()`: 511 takes
        // 9 bits, 512 takes 10.
        const std::size_t width = std::min<std::size_t>(std::bit_width(lengths.size()), 12);
        if (bit + width > 8 * data.size())
            return decoded;
        u32 code = 0;
        for (std::size_t i = 0; i < width; ++i, ++bit)
            code |= (data[bit / 8] >> bit % 8 & 1) << i;

        if (code == 257) {
            decoded.endsExactly =
                (bit + 7) / 8 == data.size() && (bit % 8 == 0 || data.back() >> bit % 8 == 0);
            return decoded;
        }
        if (code == 256) {
            decoded.clearsAt.push_back(decoded.pixels);
            // At a size of 512, for example, this clear code is the first code read with 10 bits.
            decoded.clearsAtNewWidth |= std::has_single_bit(lengths.size());
            lengths.resize(257);
        } else if (code <= lengths.size()) {
            // The table's entry N + 1, this string and one more pixel, is kept in place N.
            const std::size_t length = code < 256 ? 1 : lengths[code - 1];
            decoded.pixels += length;
            lengths.push_back(length + 1);
        }
    }
}

Decoded expectSound(const IndexedPicture& picture) {
    Decoded decoded = decodeStrictly(gifWrite(picture));
    EXPECT_EQ(decoded.pixels, picture.pixels.size());
    EXPECT_TRUE(decoded.endsExactly) << picture.width << " pixels";
    return decoded;
}

void expectGiflibReads(const IndexedPicture& picture) {
    const TempFolder folder;
    putFile("picture.gif", gifWrite(picture));
    outputOf("gif2rgb -o plane picture.gif");
    // In `noise` a colour's red value equals its index, so the red plane alone gives the pixels
    // back.
    EXPECT_TRUE(fileBytes("plane.R") == picture.pixels);
}

TEST(GifTest, TheEndCodeIsAsWideAsTheDecoderExpects) {
    // Where no pair of pixels repeats, each pixel is one code, so 255 of them take the table from
    // 257 to 512 and the codes to 10 bits. Repeats delay that, hence the further widths.
    for (const int boundary : {255, 767, 1791})
        for (int width = boundary - 2; width < boundary + 40; ++width)
            expectSound(noise(static_cast<u16>(width), 256));
}

TEST(GifTest, TheTableMayBeClearedOnTheLastPixel) {
    const std::size_t firstClear = expectSound(noise(5000, 256)).clearsAt.at(1);
    // The same seed gives the same pixels, so this row ends just where the longer one had its
    // second clear code.
    const IndexedPicture picture = noise(static_cast<u16>(firstClear), 256);

    EXPECT_EQ(expectSound(picture).clearsAt.back(), picture.width);
    expectGiflibReads(picture);
}

TEST(GifTest, TheTableMayBeClearedWhereTheCodesWiden) {
    for (const IndexedPicture& picture : {noise(60'000, 55, 12, 53), noise(60'000, 160, 27, 158)}) {
        EXPECT_TRUE(expectSound(picture).clearsAtNewWidth);
        expectGiflibReads(picture);
    }
}

TEST(GifTest, StringsStopGrowingAt96Pixels) {
    // Strings of 1 to 96 pixels cover 4,656 of the 120,000, and 1,202 more cover the rest. With
    // the clear and end codes that makes 1,300 codes: 256 of 9 bits, 512 of 10 and 532 of 11, or
    // 1,660 bytes.
    const IndexedPicture picture = {{400, 300, Bytes(120'000)}, {}};
    const Bytes file = gifWrite(picture);

    EXPECT_EQ(Bytes(file.begin(), file.begin() + 13),
              Bytes({'G', 'I', 'F', '8', '7', 'a', 0x90, 1, 0x2C, 1, 0xF7, 0, 0}));
    EXPECT_EQ(file[IMAGE_DATA], 252);
    EXPECT_EQ(expectSound(picture).clearsAt.size(), 1u);
    // 96 growing strings and 1,202 more, between a clear code and an end code.
    EXPECT_EQ(joinedBlocks(file).size(), (256 * 9 + 512 * 10 + 532 * 11 + 7) / 8u);
    expectGiflibReads(picture);
}

} // namespace
} // namespace korvo
