#pragma once

#include "chips/st_memory.h"
#include "chips/video/bitplanes.h"
#include "chips/video/video.h"

namespace korvo {

/// Where the shifter reads: in the frame's copy of the screen until the STE's counter is written, and in
/// RAM after that, or when a line offset carries it out of the copy.
class ScreenSource {
public:
    void advance(i32 bytes) { address_ += bytes; }

    void jumpTo(u32 address) {
        address_ = wordAddress(address);
        copySize_ = 0;
    }

    /// The bytes that lie in one piece from here on.
    ByteSpan ahead() const {
        if (const u32 offset = address_ - copyAddress_; offset < copySize_)
            return ByteSpan(video.screenShadow).subspan(offset);
        return ramAhead();
    }

    /// One that hangs over the end of the copy comes from RAM, and the ROM area lies behind that.
    template <Resolution R> ChunkyBlock<R> block() const {
        const ByteSpan bytes = ahead();
        return ChunkyBlock<R>::read((bytes.size() >= BLOCK_BYTES ? bytes : ramAhead()).data());
    }

    /// Brings the copy up to date with a logged write.
    void store(const VideoEvent& write) const {
        if (write.code == VideoEventCode::ScreenWord)
            std::memcpy(&video.screenShadow[offsetOf(write.value)], &write.data, sizeof write.data);
        else
            video.screenShadow[offsetOf(write.value) ^ 1] = lowByte(write.data);
    }

    /// How many bytes ahead of here a logged write lands.
    u32 distanceTo(u32 address) const {
        return (offsetOf(address) + copyAddress_ - address_) % SCREEN_WINDOW_SIZE;
    }

private:
    ByteSpan ramAhead() const { return ByteSpan(stMemory.ramBase, RAM_SPACE).subspan(address_ % RAM_SPACE); }
    u32 offsetOf(u32 address) const { return (address - counterBase_) % SCREEN_WINDOW_SIZE; }

    const u32 counterBase_ = wordAddress(video.videoCounterBase);
    const u32 copyAddress_ = wordAddress(video.screenWindow);
    u32 copySize_ = SCREEN_WINDOW_SIZE;
    u32 address_ = copyAddress_;
};

} // namespace korvo
