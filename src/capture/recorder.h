// Records the ST's music while it runs: the mixed sound as a WAV file, or the YM2149's registers, once
// a frame, as a YM6 file. A recording spans any number of runs; time in the menu is not part of it.
//
// A WAV file grows as it is recorded. A YM recording waits until the chip is audible, so that it does not
// begin with silence, and is written when it stops. Progress is shown in an on-screen message.

#pragma once

#include "capture/wav_file.h"
#include "capture/ym_file.h"

#include <optional>

namespace korvo {

enum class RecordingFormat { Wav, Ym };

enum class RecorderState { WaitingForYm, Recording, OutOfMemory };

struct SoundRecorder {
    Path path;
    RecorderState state = RecorderState::Recording;
    std::optional<WavFile> wavFile; ///< None in a YM recording.
    std::vector<YmSoundRegisters> frames;
    u64 samplesFed = 0;
    int statusSlot = -1;
};

inline std::optional<SoundRecorder> activeRecorder;

/// Stops the recording in progress, if any, and begins a new one. A failure leaves activeRecorder empty.
Status recorderStart(RecordingFormat format);

/// Ends the recording and empties activeRecorder. Gives the name of the file if that is whole; a YM
/// recording that never began fails with "Recording canceled.". Harmless when nothing is being recorded.
Result<Path> recorderStop();

} // namespace korvo
