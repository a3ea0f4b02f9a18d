#pragma once

#include "base/types.h"

#include <array>
#include <initializer_list>

namespace korvo {

/// The bytes on their way from the keyboard processor to the ACIA.
class IkbdOutputQueue {
public:
    static constexpr std::size_t CAPACITY = 1024;

    bool empty() const { return count_ == 0; }

    /// Takes the whole packet or none of it: after half a packet the ST would misread all that follows.
    bool push(std::initializer_list<u8> packet) {
        if (packet.size() > CAPACITY - count_)
            return false;
        for (const u8 byte : packet)
            bytes_[(readIndex_ + count_++) % CAPACITY] = byte;
        return true;
    }

    /// The queue must not be empty.
    u8 pop() {
        const u8 byte = bytes_[readIndex_];
        readIndex_ = (readIndex_ + 1) % CAPACITY;
        --count_;
        return byte;
    }

private:
    std::array<u8, CAPACITY> bytes_{};
    std::size_t readIndex_ = 0;
    std::size_t count_ = 0;
};

} // namespace korvo
