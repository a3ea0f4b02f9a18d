/*
 * Builds lookup tables from code lengths and reads symbols through them from a queue of bits. The
 * constructor numbers the codes and passes each, with its bits reversed, to add(), which spreads
 * it over the table. decode() looks ahead by the longest length, finds the entry and takes only as
 * many bits as its code has. Running out of input is not reported here: the position moves on past
 * the end, and the caller has to check and rewind.
 */
#include "disk/huffman.h"

#include <algorithm>
#include <array>

namespace korvo {
namespace {

constexpr u32 MAX_CODE_LENGTH = 15;

constexpr u32 lowBits(u32 value, u32 count) {
    return value & ((1u << count) - 1);
}

/// Codes are sent highest bit first, against the order of everything else.
u32 reverseBits(u32 code, u32 length) {
    u32 reversed = 0;
    for (u32 bit = 0; bit < length; ++bit)
        reversed = reversed << 1 | (code >> bit & 1);
    return reversed;
}

} // namespace

void BitQueue::append(ByteSpan bytes) {
    // Drops the whole bytes already read and keeps the bit position within the next. The
    // checkpoint is not moved along, so it has to be saved anew afterwards.
    bytes_.erase(bytes_.begin(), bytes_.begin() + position_ / 8);
    position_ %= 8;
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

u32 BitQueue::peek(u32 count) const {
    const std::size_t first = position_ / 8;
    u32 bits = 0;
    // Three bytes are enough: 7 bits already used in the first and 16 wanted make 23.
    for (std::size_t index = 0; index < 3 && first + index < bytes_.size(); ++index)
        bits |= u32{bytes_[first + index]} << 8 * index;
    return lowBits(bits >> position_ % 8, count);
}

u32 BitQueue::take(u32 count) {
    const u32 bits = peek(count);
    position_ += count;
    return bits;
}

HuffmanTable::HuffmanTable(ByteSpan lengths, u32 primaryBits)
    : primaryBits_(primaryBits), longest_(std::ranges::max(lengths)) {
    std::array<u32, MAX_CODE_LENGTH + 1> nextCode{};
    u32 codesTaken = 0;
    // Lengths 1, 2 and 2 give the codes 0, 10 and 11: codesTaken goes from 1 to 2 * 1 + 2 = 4,
    // which equals 1 << 2, so the set is complete.
    for (u32 length = 1; length <= longest_; ++length) {
        nextCode[length] = 2 * codesTaken;
        codesTaken = nextCode[length] + static_cast<u32>(std::ranges::count(lengths, length));
    }
    if (codesTaken > 1u << longest_) {
        fit_ = Fit::OverSubscribed;
        return;
    }
    if (longest_ > 0)
        fit_ = longest_ == 1 || codesTaken == 1u << longest_ ? Fit::Complete : Fit::Incomplete;

    primaryBits_ = std::min(primaryBits_, longest_);
    entries_.resize(1u << primaryBits_);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
        if (const u8 length = lengths[symbol]; length != 0)
            add(static_cast<u16>(symbol), reverseBits(nextCode[length]++, length), length);
}

/// Fills every entry whose index begins with the code.
void HuffmanTable::add(u16 symbol, u32 code, u8 length) {
    const Entry entry = {symbol, length, false};
    if (length <= primaryBits_) {
        for (u32 index = code; index < 1u << primaryBits_; index += 1u << length)
            entries_[index] = entry;
        return;
    }
    // With 9 primary bits and a longest code of 12, a second table has 8 entries, and a code of 10
    // bits fills the 4 whose lowest index bit is its tenth.
    const u32 prefix = lowBits(code, primaryBits_);
    if (!entries_[prefix].isLink) {
        entries_[prefix] = {static_cast<u16>(entries_.size()), 0, true};
        entries_.resize(entries_.size() + (1u << (longest_ - primaryBits_)));
    }
    for (u32 index = code; index < 1u << longest_; index += 1u << length)
        entries_[entries_[prefix].value + (index >> primaryBits_)] = entry;
}

std::optional<u16> HuffmanTable::decode(BitQueue& bits) const {
    const u32 next = bits.peek(longest_);
    Entry entry = entries_[lowBits(next, primaryBits_)];
    if (entry.isLink)
        entry = entries_[entry.value + (next >> primaryBits_)];
    // Bits that have yet to arrive read as zeros, which lead to a code if any bits do: the free codes
    // of a canonical set are its highest.
    if (entry.length == 0)
        return {};
    bits.take(entry.length);
    return entry.value;
}

} // namespace korvo
