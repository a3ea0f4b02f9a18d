/*
 * Plays the host from plain fields that a test sets beforehand or reads afterwards. Whatever takes
 * time here goes through the platform's clock.
 */
#include "platform/headless/headless.h"

namespace korvo {

bool HeadlessWindow::pump() {
    // Runs before the queue advances, so input that the script adds can show in this same pump.
    if (onPump)
        onPump();
    events.advance();
    return quit;
}

bool HeadlessWindow::messageBox(const Message& message) {
    messages.push_back(message);
    return answer || message.kind != MessageKind::Question;
}

bool HeadlessDisplay::open(const DisplaySetup& wanted) {
    if (!refusesToOpen)
        setup = wanted;
    return !refusesToOpen;
}

std::span<u16> HeadlessDisplay::pixels(HostSurface surface) {
    if (lost)
        return {};
    return surface == HostSurface::Texture ? texture : backBuffer;
}

bool HeadlessDisplay::present(HostSurface surface, bool /*smooth*/) {
    if (lost)
        return false;
    shown = surface;
    ++presents;
    platform.clock->sleep(presentTakes);
    return true;
}

void HeadlessAudio::restart() {
    playingSince = platform.clock->now();
    cursor = 0;
}

u32 HeadlessAudio::playCursor() {
    // After 100 ms, 4,410 samples have gone by and the cursor is at 4,410 - 4,096 = 314. Stalled
    // or stopped, it keeps its last value.
    if (playingSince && !stalled)
        cursor = static_cast<u32>(std::chrono::floor<Samples>(platform.clock->now() - *playingSince).count() %
                                  RING_SAMPLES);
    return cursor;
}

void HeadlessAudio::write(u32 /*position*/, std::span<const i16> samples) {
    if (collecting)
        collected.insert(collected.end(), samples.begin(), samples.end());
}

} // namespace korvo
