// A decoder of raw DEFLATE streams (RFC 1951) that is pushed its input, in pieces of any size.
//
// It works in steps: a block's header, one symbol, one stored byte. A step that runs out of input is undone
// and tried again at the next push. A copy from before the start of the output gives zeros.

#pragma once

#include "disk/huffman.h"

#include <functional>

namespace korvo {

class Inflater {
public:
    /// Takes decoded bytes. Returning false stops the decoder with an error.
    using Output = std::function<bool(ByteSpan)>;

    explicit Inflater(Output output) : output_(std::move(output)) {}

    /// False after an error, which is final. Whatever follows the last block is ignored.
    bool inflatePush(ByteSpan input);

    /// Whether the last block has ended, without an error.
    bool inflateEnd() const { return state_ == State::Ended; }

private:
    enum class State { BlockHeader, StoredData, Codes, Ended, Failed };

    static constexpr std::size_t WINDOW_SIZE = 0x8000;

    // Each step returns the state that follows it, which counts only if the input has lasted.
    State step();
    State readBlockHeader();
    State readStoredHeader();
    State useFixedTables();
    State readDynamicHeader();
    State copyStoredByte();
    State decodeSymbol();
    State copyMatch(u32 lengthCode);
    State endBlock() const;

    bool put(u8 byte);
    bool flush();

    Output output_;
    State state_ = State::BlockHeader;
    BitQueue bits_;
    bool lastBlock_ = false;
    u32 storedRemaining_ = 0;
    HuffmanTable literalTable_;
    HuffmanTable distanceTable_;
    Bytes window_ = Bytes(WINDOW_SIZE);
    std::size_t windowPos_ = 0;
    std::size_t windowFlushed_ = 0;
};

} // namespace korvo
