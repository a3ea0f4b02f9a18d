#include "capture/gif.h"

#include "base/byte_stream.h"

#include <unordered_map>

namespace korvo {
namespace {

constexpr u8 PIXEL_BITS = 8;
constexpr u32 CLEAR_CODE = 1 << PIXEL_BITS;
constexpr u32 END_CODE = CLEAR_CODE + 1;

/// Packs codes, lowest bit first, into the sub-blocks of an image, as wide as a decoder expects them.
class CodeWriter {
public:
    explicit CodeWriter(ByteWriter& out) : out_(out) {}

    /// Returns the code that the decoder is going to give to this string with the next pixel added.
    u32 putString(u32 code) {
        gifPutCode(code);
        if (++lastCode_ == 1u << codeSize_)
            ++codeSize_;
        return lastCode_;
    }

    void putClear() {
        gifPutCode(CLEAR_CODE);
        lastCode_ = END_CODE;
        codeSize_ = PIXEL_BITS + 1;
    }

    void putEnd() {
        pack(END_CODE);
        if (bitCount_ > 0)
            block_.push_back(lowByte(bits_));
        writeBlock();
        out_.byte(0);
    }

private:
    static constexpr std::size_t FULL_BLOCK = 251;

    void gifPutCode(u32 code) {
        pack(code);
        if (block_.size() >= FULL_BLOCK)
            writeBlock();
    }

    void pack(u32 code) {
        bits_ |= code << bitCount_;
        for (bitCount_ += codeSize_; bitCount_ >= 8; bitCount_ -= 8, bits_ >>= 8)
            block_.push_back(lowByte(bits_));
    }

    void writeBlock() {
        out_.byte(static_cast<u8>(block_.size()));
        out_.bytes(block_);
        block_.clear();
    }

    ByteWriter& out_;
    Bytes block_;
    u32 bits_ = 0;
    u32 bitCount_ = 0;
    u32 lastCode_ = END_CODE;
    u32 codeSize_ = PIXEL_BITS + 1;
};

/// A row of pixels that has a code. A single pixel is its own code.
struct String {
    u32 code = 0;
    u32 length = 0;
};

/// The strings met since the last clear code, each known as a shorter one and a pixel.
class StringTable {
public:
    /// The string with the pixel added, or an empty one if that cannot be used.
    String extend(String string, u8 pixel) const {
        if (string.length == 0)
            return {pixel, 1};
        const auto found = codes_.find(key(string, pixel));
        if (found == codes_.end() || string.length == LONGEST_MATCH)
            return {};
        return {found->second, string.length + 1};
    }

    void add(String string, u8 pixel, u32 code) {
        lastCode_ = code;
        if (codes_.emplace(key(string, pixel), code).second)
            weight_ += string.length + 1 + STRING_OVERHEAD;
    }

    bool isFull() const {
        return lastCode_ > MAX_CODE || codes_.size() > MAX_STRINGS || weight_ > MAX_WEIGHT;
    }

private:
    // Where the table is cleared decides every byte after it, so these limits are part of the output.
    static constexpr u32 LONGEST_MATCH = 96;
    static constexpr u32 MAX_CODE = 4093;
    static constexpr std::size_t MAX_STRINGS = 3335;
    static constexpr u32 MAX_WEIGHT = 15'378;
    static constexpr u32 STRING_OVERHEAD = 3;

    static u32 key(String string, u8 pixel) { return string.code << PIXEL_BITS | pixel; }

    std::unordered_map<u32, u32> codes_;
    u32 lastCode_ = END_CODE;
    u32 weight_ = 0; ///< The pixels of all strings, and an overhead for each.
};

void compress(ByteWriter& out, ByteSpan pixels) {
    CodeWriter codes(out);
    StringTable table;
    String current;
    codes.putClear();
    for (const u8 pixel : pixels) {
        if (const String longer = table.extend(current, pixel); longer.length > 0) {
            current = longer;
            continue;
        }
        table.add(current, pixel, codes.putString(current.code));
        current = {pixel, 1};
        if (table.isFull()) {
            codes.putString(current.code);
            codes.putClear();
            table = {};
            current = {};
        }
    }
    if (current.length > 0)
        codes.putString(current.code);
    codes.putEnd();
}

void writeScreen(ByteWriter& out, const IndexedPicture& picture) {
    constexpr u8 GLOBAL_TABLE_OF_256 = 0xF7;
    out.le16(picture.width);
    out.le16(picture.height);
    out.byte(GLOBAL_TABLE_OF_256);
    out.byte(0); // background colour
    out.byte(0); // aspect ratio

    std::vector<Colour> table = picture.palette;
    table.resize(PALETTE_SIZE);
    for (const Colour& colour : table)
        out.bytes(Bytes{colour.red, colour.green, colour.blue});
}

void writeImage(ByteWriter& out, const IndexedPicture& picture) {
    out.text(",");
    out.le32(0); // left and top
    out.le16(picture.width);
    out.le16(picture.height);
    out.byte(0); // no colour table of its own, not interlaced
    out.byte(PIXEL_BITS);
    compress(out, picture.pixels);
}

} // namespace

Bytes gifWrite(const IndexedPicture& picture) {
    ByteWriter out;
    out.text("GIF87a");
    writeScreen(out, picture);
    writeImage(out, picture);
    out.text(";");
    return out.data();
}

} // namespace korvo
