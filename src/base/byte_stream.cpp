/*
 * Builds wider numbers from single bytes, so the host's own byte order does not matter.
 */
#include "base/byte_stream.h"

namespace korvo {

void ByteWriter::bytes(ByteSpan values) {
    data_.insert(data_.end(), values.begin(), values.end());
}

void ByteWriter::text(std::string_view characters) {
    bytes(asBytes(characters));
}

void ByteWriter::be16(u16 value) {
    byte(highByte(value));
    byte(lowByte(value));
}

void ByteWriter::be32(u32 value) {
    be16(highWord(value));
    be16(lowWord(value));
}

void ByteWriter::le16(u16 value) {
    // 0x1234 is swapped to 0x3412, which goes out as 34 12.
    be16(swapBytes(value));
}

void ByteWriter::le32(u32 value) {
    le16(lowWord(value));
    le16(highWord(value));
}

} // namespace korvo
