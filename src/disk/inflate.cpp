/*
 * Decodes a DEFLATE stream as a state machine. inflatePush() queues the input and repeats step(),
 * which reads a header, a stored byte or a symbol and returns the state to go to. That state is
 * adopted only if the queue did not run dry; otherwise the queue goes back to the checkpoint.
 * Decoded bytes pass through put() into a circular window, which serves the matches and which
 * flush() hands to the output. As a rewind does not undo put(), a step has to check for starvation
 * before its first one.
 */
#include "disk/inflate.h"

#include "base/bits.h"

#include <algorithm>
#include <array>

namespace korvo {
namespace {

using Fit = HuffmanTable::Fit;

enum BlockType : u32 { STORED, FIXED, DYNAMIC };

constexpr u16 END_OF_BLOCK = 256;
constexpr u16 FIRST_LENGTH_SYMBOL = 257;

constexpr u32 LITERAL_LOOKUP_BITS = 9;
constexpr u32 DISTANCE_LOOKUP_BITS = 6;
constexpr u32 CODE_LENGTH_LOOKUP_BITS = 7;

/// The values that a symbol stands for: the first, to which its extra bits are added.
struct Range {
    u32 base;
    u32 extraBits;

    u32 read(BitQueue& bits) const { return base + bits.take(extraBits); }
};

/// Adjoining ranges that double in width after every `group` of them, the first two groups being alike.
template <std::size_t N> constexpr std::array<Range, N> growingRanges(u32 base, u32 group) {
    std::array<Range, N> ranges{};
    for (u32 index = 0; index < N; ++index) {
        // For distances, with a group of 2, the first four ranges have no extra bits and start at
        // 1, 2, 3 and 4; the next two have one bit each and start at 5 and 7.
        ranges[index] = {base, std::max(index / group, 1u) - 1};
        base += 1u << ranges[index].extraBits;
    }
    return ranges;
}

constexpr auto distanceRanges = growingRanges<30>(1, 2);
constexpr auto lengthRanges = [] {
    auto ranges = growingRanges<29>(3, 4);
    // The pattern would give the last symbol base 259 and 6 extra bits, but it stands for 258
    // alone.
    ranges.back() = {258, 0};
    return ranges;
}();

// The alphabet in which a dynamic block sends its code lengths: 0-15 and three kinds of repeat.
constexpr u16 REPEAT_PREVIOUS = 16;
constexpr std::array<Range, 3> repeatRanges = {{{3, 2}, {3, 3}, {11, 7}}};
constexpr std::array<u8, 19> codeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};

HuffmanTable fixedLiteralTable() {
    Bytes lengths;
    lengths.resize(144, 8);
    lengths.resize(256, 9);
    lengths.resize(280, 7);
    lengths.resize(288, 8);
    return {lengths, LITERAL_LOOKUP_BITS};
}

HuffmanTable readCodeLengthTable(BitQueue& bits) {
    std::array<u8, codeLengthOrder.size()> lengths{};
    // The range is set up once, so the count is read ahead of the lengths. Symbols that are not
    // sent keep length 0.
    for (const u8 symbol : std::span(codeLengthOrder).first(4 + bits.take(4)))
        lengths[symbol] = lowByte(bits.take(3));
    return {lengths, CODE_LENGTH_LOOKUP_BITS};
}

std::optional<Bytes> readCodeLengths(BitQueue& bits, std::size_t count) {
    const HuffmanTable table = readCodeLengthTable(bits);
    if (table.fit() != Fit::Complete)
        return {};
    Bytes lengths;
    // Starved bits read as zeros, but each pass still adds at least one length, so the loop ends.
    while (lengths.size() < count) {
        const std::optional<u16> symbol = table.decode(bits);
        if (!symbol)
            return {};
        if (*symbol < REPEAT_PREVIOUS) {
            lengths.push_back(lowByte(*symbol));
        } else {
            const u8 repeated = *symbol == REPEAT_PREVIOUS && !lengths.empty() ? lengths.back() : u8{0};
            lengths.insert(lengths.end(), repeatRanges[*symbol - REPEAT_PREVIOUS].read(bits), repeated);
        }
    }
    // A repeat may cross from the literal lengths into the distance lengths, but not run past the
    // last of them.
    if (lengths.size() > count)
        return {};
    return lengths;
}

} // namespace

bool Inflater::inflatePush(ByteSpan input) {
    if (state_ == State::Ended || state_ == State::Failed)
        return inflateEnd();
    bits_.append(input);
    while (state_ != State::Ended && state_ != State::Failed) {
        bits_.saveCheckpoint();
        const State next = step();
        // Whatever the step returned, even Failed, came from bits that were not there, so it is
        // dropped.
        if (bits_.starved()) {
            bits_.restoreCheckpoint();
            break;
        }
        state_ = next;
    }
    if (!flush())
        state_ = State::Failed;
    return state_ != State::Failed;
}

Inflater::State Inflater::step() {
    switch (state_) {
    case State::Codes: return decodeSymbol();
    case State::StoredData: return copyStoredByte();
    default: return readBlockHeader();
    }
}

Inflater::State Inflater::readBlockHeader() {
    lastBlock_ = bits_.take(1);
    switch (bits_.take(2)) {
    case STORED: return readStoredHeader();
    case FIXED: return useFixedTables();
    case DYNAMIC: return readDynamicHeader();
    default: return State::Failed;
    }
}

Inflater::State Inflater::readStoredHeader() {
    bits_.skipToByte();
    storedRemaining_ = bits_.take(16);
    if (bits_.take(16) != lowWord(~storedRemaining_))
        return State::Failed;
    // An empty block must not enter StoredData, where the count would wrap below zero.
    return storedRemaining_ > 0 ? State::StoredData : endBlock();
}

Inflater::State Inflater::useFixedTables() {
    static const HuffmanTable literals = fixedLiteralTable();
    // Thirty codes of 5 bits leave two of the 32 free, and those decode to nothing.
    static const HuffmanTable distances(Bytes(distanceRanges.size(), 5), DISTANCE_LOOKUP_BITS);
    literalTable_ = literals;
    distanceTable_ = distances;
    return State::Codes;
}

Inflater::State Inflater::readDynamicHeader() {
    const u32 literalCount = FIRST_LENGTH_SYMBOL + bits_.take(5);
    const u32 distanceCount = 1 + bits_.take(5);
    const std::optional<Bytes> lengths = readCodeLengths(bits_, literalCount + distanceCount);
    if (!lengths || bits_.starved())
        return State::Failed;
    literalTable_ = {ByteSpan(*lengths).first(literalCount), LITERAL_LOOKUP_BITS};
    distanceTable_ = {ByteSpan(*lengths).last(distanceCount), DISTANCE_LOOKUP_BITS};
    // The distance table may be empty or have gaps, since a block can do without matches; an
    // unassigned code fails only when copyMatch() meets it.
    const bool usable = literalTable_.fit() == Fit::Complete && distanceTable_.fit() != Fit::OverSubscribed;
    return usable ? State::Codes : State::Failed;
}

Inflater::State Inflater::copyStoredByte() {
    const u8 byte = lowByte(bits_.take(8));
    if (bits_.starved() || !put(byte))
        return State::Failed;
    return --storedRemaining_ > 0 ? State::StoredData : endBlock();
}

Inflater::State Inflater::decodeSymbol() {
    const std::optional<u16> symbol = literalTable_.decode(bits_);
    if (!symbol || bits_.starved())
        return State::Failed;
    if (*symbol < END_OF_BLOCK)
        return put(lowByte(*symbol)) ? State::Codes : State::Failed;
    return *symbol == END_OF_BLOCK ? endBlock() : copyMatch(*symbol - FIRST_LENGTH_SYMBOL);
}

Inflater::State Inflater::copyMatch(u32 lengthCode) {
    if (lengthCode >= lengthRanges.size())
        return State::Failed;
    const u32 length = lengthRanges[lengthCode].read(bits_);
    const std::optional<u16> distanceCode = distanceTable_.decode(bits_);
    if (!distanceCode || *distanceCode >= distanceRanges.size())
        return State::Failed;
    // Distances run from 1 to 32768. Subtracting one from the window position may wrap below zero,
    // which the remainder puts right because WINDOW_SIZE is a power of two: position 5 and
    // distance 10 give 32763.
    const u32 distance = distanceRanges[*distanceCode].read(bits_);
    if (bits_.starved())
        return State::Failed;
    // Byte by byte, because a match may run into its own output.
    for (u32 copied = 0; copied < length; ++copied)
        if (!put(window_[(windowPos_ - distance) % WINDOW_SIZE]))
            return State::Failed;
    return State::Codes;
}

Inflater::State Inflater::endBlock() const {
    return lastBlock_ ? State::Ended : State::BlockHeader;
}

bool Inflater::put(u8 byte) {
    window_[windowPos_++] = byte;
    return windowPos_ < WINDOW_SIZE || flush();
}

bool Inflater::flush() {
    // The view is taken before the position wraps from 32768 to 0. It points into the window,
    // which later bytes overwrite, so the output has to use or copy it during the call.
    const ByteSpan fresh = ByteSpan(window_).first(windowPos_).subspan(windowFlushed_);
    windowFlushed_ = windowPos_ %= WINDOW_SIZE;
    return fresh.empty() || output_(fresh);
}

} // namespace korvo
