#pragma once

#include "platform/platform.h"

#include <SDL.h>

#include <mutex>

namespace korvo {

class SdlAudio : public Audio {
public:
    std::optional<AudioFault> open(bool heardWithoutFocus) override;
    void close() override;
    void restart() override;
    void stop() override;
    u32 playCursor() override;
    void write(u32 position, std::span<const i16> samples) override;

    void setFocused(bool focused);

private:
    /// Runs on SDL's audio thread.
    void play(std::span<i16> block);

    SDL_AudioDeviceID device_ = 0;
    bool heardWithoutFocus_ = false;

    std::mutex mutex_; ///< Guards all below.
    std::array<i16, RING_SAMPLES> ring_{};
    bool audible_ = true;
    u32 blockStart_ = 0; ///< The block that the device took last, and when.
    u32 blockSize_ = 0;
    Duration blockTime_{};
};

} // namespace korvo
