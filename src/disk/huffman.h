// The two things that DEFLATE (RFC 1951) is read with: a queue of bits and the tables of its codes.

#pragma once

#include "base/types.h"

#include <optional>

namespace korvo {

/// Bytes go in, bits come out, lowest first. Taking more than there is gives zeros and starves the queue,
/// so a step reads all that it needs and then asks once.
class BitQueue {
public:
    void append(ByteSpan bytes);

    /// At most 16 bits.
    u32 peek(u32 count) const;
    u32 take(u32 count);
    void skipToByte() { position_ = (position_ + 7) / 8 * 8; }
    bool starved() const { return position_ > 8 * bytes_.size(); }

    /// Where to come back to when a step has starved.
    void saveCheckpoint() { checkpoint_ = position_; }
    void restoreCheckpoint() { position_ = checkpoint_; }

private:
    Bytes bytes_;
    std::size_t position_ = 0;
    std::size_t checkpoint_ = 0;
};

/// A canonical code. The next bits index a primary table, which for a longer code leads to a second.
class HuffmanTable {
public:
    enum class Fit { Empty, Incomplete, Complete, OverSubscribed };

    HuffmanTable() = default;
    /// From each symbol's code length, up to 15; 0 stands for a symbol that is not used.
    HuffmanTable(ByteSpan lengths, u32 primaryBits);

    /// A lone code of one bit counts as complete.
    Fit fit() const { return fit_; }

    /// Nothing if the bits are no code. Only for a table that is not over-subscribed.
    std::optional<u16> decode(BitQueue& bits) const;

private:
    struct Entry {
        u16 value = 0; ///< The symbol, or where the second table starts.
        u8 length = 0; ///< 0 where no code leads.
        bool isLink = false;
    };

    void add(u16 symbol, u32 code, u8 length);

    std::vector<Entry> entries_;
    u32 primaryBits_ = 0;
    u32 longest_ = 0;
    Fit fit_ = Fit::Empty;
};

} // namespace korvo
