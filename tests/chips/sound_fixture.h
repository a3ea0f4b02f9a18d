/*
 * Gives the sound tests freshly powered-on chips and a listen() that collects the mixed samples of
 * whole frames.
 */
#pragma once

#include "base/settings.h"
#include "chips/sound/mixer.h"
#include "chips/st_memory.h"
#include "support/registers.h"
#include "support/sound.h"

#include <gmock/gmock.h>

namespace korvo {

/// The sound chips without a CPU, heard without the filter.
struct SoundFixture : testing::Test {
    static constexpr i32 FRAME_SAMPLES = 882;

    SoundFixture() {
        settings = {};
        settings.bLowPass = 0;
        allocateStMemory();
        soundPowerOn();
    }

    static std::vector<i16> listen(int frames = 1, i32 samplesPerFrame = FRAME_SAMPLES) {
        std::vector<i16> heard;
        for (int frame = 0; frame < frames; ++frame) {
            // Ending the frame, mixing it and starting the next keep this order, so writes queued
            // before the call are heard in its first frame.
            soundEndFrame();
            const std::span<const i16> mix = mixSound(samplesPerFrame);
            heard.insert(heard.end(), mix.begin(), mix.end());
            soundStartFrame();
        }
        return heard;
    }
};

} // namespace korvo
