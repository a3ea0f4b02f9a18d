#include "platform/sdl/sdl_audio.h"

#include "platform/sdl/sdl_handles.h"

#include <algorithm>
#include <utility>

namespace korvo {
namespace {

/// A quarter of the ring. It is also very nearly a whole number of milliseconds, which is what SDL's drivers
/// without hardware sleep for.
constexpr u16 BLOCK_SAMPLES = 1024;

} // namespace

std::optional<AudioFault> SdlAudio::open(bool heardWithoutFocus) {
    heardWithoutFocus_ = heardWithoutFocus;
    SDL_AudioSpec format{};
    format.freq = SAMPLE_RATE;
    format.format = AUDIO_S16SYS;
    format.channels = 1;
    format.samples = BLOCK_SAMPLES;
    format.userdata = this;
    format.callback = [](void* self, Uint8* bytes, int size) {
        static_cast<SdlAudio*>(self)->play({reinterpret_cast<i16*>(bytes), size / sizeof(i16)});
    };
    // SDL converts to whatever the device wants, so the device is the only thing that can fail.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        device_ = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (device_ != 0)
        return {};
    logSdlError();
    return AudioFault::Device;
}

void SdlAudio::close() {
    if (device_ != 0)
        SDL_CloseAudioDevice(std::exchange(device_, 0));
}

void SdlAudio::restart() {
    {
        const std::lock_guard lock(mutex_);
        ring_ = {};
        blockStart_ = blockSize_ = 0;
    }
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::stop() {
    SDL_PauseAudioDevice(device_, 1);
}

/// The device takes whole blocks. Moving the cursor through the last one by the clock lets frames come
/// evenly.
u32 SdlAudio::playCursor() {
    const std::lock_guard lock(mutex_);
    const Samples elapsed = std::chrono::floor<Samples>(platform.clock->now() - blockTime_);
    return (blockStart_ + static_cast<u32>(std::min<i64>(elapsed.count(), blockSize_))) % RING_SAMPLES;
}

void SdlAudio::write(u32 position, std::span<const i16> samples) {
    const std::lock_guard lock(mutex_);
    for (const i16 sample : samples)
        ring_[position++ % RING_SAMPLES] = sample;
}

void SdlAudio::setFocused(bool focused) {
    const std::lock_guard lock(mutex_);
    audible_ = focused || heardWithoutFocus_;
}

void SdlAudio::play(std::span<i16> block) {
    const std::lock_guard lock(mutex_);
    blockStart_ += std::exchange(blockSize_, static_cast<u32>(block.size()));
    blockTime_ = platform.clock->now();
    // What has been played is wiped, so that a late frame is heard as a gap and not as a stutter.
    for (u32 position = blockStart_; i16 & sample : block) {
        const i16 next = std::exchange(ring_[position++ % RING_SAMPLES], i16{0});
        sample = audible_ ? next : i16{0};
    }
}

} // namespace korvo
