#pragma once

#include "base/bits.h"

#include <string_view>

namespace korvo {

/// Reads a file's bytes without ever leaving them. A read past the end gives zeros (or an empty span)
/// and fails the reader for good, so a parser reads a whole record and then asks ok() once.
class ByteReader {
public:
    explicit ByteReader(ByteSpan data) : data_(data) {}

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return ok_ ? data_.size() - position_ : 0; }
    bool atEnd() const { return remaining() == 0; }

    ByteReader& seek(std::size_t position) {
        if (position <= data_.size())
            position_ = position;
        else
            fail();
        return *this;
    }

    ByteSpan bytes(std::size_t count) {
        if (count > remaining()) {
            fail();
            return {};
        }
        position_ += count;
        return data_.subspan(position_ - count, count);
    }

    void skip(std::size_t count) { bytes(count); }

    std::string_view text(std::size_t count) {
        const ByteSpan span = bytes(count);
        return {reinterpret_cast<const char*>(span.data()), span.size()};
    }

    u8 byte() {
        const ByteSpan span = bytes(1);
        return span.empty() ? u8{0} : span[0];
    }

    u16 be16() {
        const u8 high = byte();
        return makeWord(high, byte());
    }

    u32 be32() {
        const u16 high = be16();
        return makeLong(high, be16());
    }

    u16 le16() { return swapBytes(be16()); }

    u32 le32() {
        const u16 low = le16();
        return makeLong(le16(), low);
    }

private:
    ByteSpan data_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

/// Builds a file's bytes in memory, to be written in one piece by replaceFile().
class ByteWriter {
public:
    void byte(u8 value) { data_.push_back(value); }
    void bytes(ByteSpan values);
    void text(std::string_view characters);
    void be16(u16 value);
    void be32(u32 value);
    void le16(u16 value);
    void le32(u32 value);

    const Bytes& data() const { return data_; }

private:
    Bytes data_;
};

inline ByteSpan asBytes(std::string_view text) {
    return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

} // namespace korvo
