/*
 * Runs one recording at a time, held in activeRecorder. Starting it hooks recorderFeed() to
 * soundTap, and each batch of samples then goes into the WAV file or prompts one dump of the YM
 * registers. Stopping completes the file and unhooks the tap. A YM recording that runs out of
 * memory drops its frames and stays idle until it is stopped.
 */
#include "capture/recorder.h"

#include "base/text.h"
#include "capture/folders.h"
#include "host/osd.h"
#include "machine/frame_end.h"
#include "platform/platform.h"

#include <new>

namespace korvo {
namespace {

constexpr const char* OUT_OF_MEMORY = "MEMORY ALLOC Error !!!";
constexpr i32 SHORT_MESSAGE_MS = 1000;
constexpr i32 LONG_MESSAGE_MS = 2000;

Path freeSongName(RecordingFormat format) {
    return firstFreeName(RECORDING_FOLDER, "song", format == RecordingFormat::Wav ? "wav" : "ym");
}

void removeStatus(SoundRecorder& recorder) {
    // The slot is forgotten at once. When finish() follows abandon(), it passes -1 and not a
    // number that another message may hold by then.
    osdRemove(std::exchange(recorder.statusSlot, -1));
}

bool isAudible(const YmSoundRegisters& registers) {
    constexpr u8 ALL_SOURCES_OFF = 0x3F;
    // A set mixer bit switches a source off: tone in bits 0 to 2, noise in bits 3 to 5. 0x3E
    // leaves tone A on, so one volume register above zero makes it audible.
    return (registers[YM_MIXER] & ALL_SOURCES_OFF) != ALL_SOURCES_OFF &&
           (registers[YM_VOLUME_A] | registers[YM_VOLUME_B] | registers[YM_VOLUME_C]) != 0;
}

void abandon(SoundRecorder& recorder) {
    recorder.state = RecorderState::OutOfMemory;
    // Assigning a new vector gives the memory back, where clear() would keep the capacity.
    recorder.frames = std::vector<YmSoundRegisters>();
    removeStatus(recorder);
    osdAdd(OUT_OF_MEMORY, LONG_MESSAGE_MS, true);
}

void recordYmFrame(SoundRecorder& recorder) {
    // Dumped while waiting too, since a dump forgets the last write of the envelope's shape. The
    // first recorded frame thus reports no write from before it.
    YmDump dump = ymDumpRegisters();
    // The frame that ends the wait is itself recorded.
    if (recorder.state == RecorderState::WaitingForYm && isAudible(dump.registers))
        recorder.state = RecorderState::Recording;
    if (recorder.state != RecorderState::Recording)
        return;

    // Writing this register restarts the envelope even with an unchanged value, so playback must
    // be able to tell a frame without a write.
    if (!dump.r13Written)
        dump.registers[YM_ENVELOPE_SHAPE] = YM_SHAPE_NOT_WRITTEN;
    try {
        recorder.frames.push_back(dump.registers);
    } catch (const std::bad_alloc&) {
        abandon(recorder);
    }
}

void showProgress(const SoundRecorder& recorder) {
    // 75 seconds' worth of samples shows as 1:15.
    const auto seconds = static_cast<int>(recorder.samplesFed / SAMPLE_RATE);
    osdSetText(recorder.statusSlot, formatText("Recording %s file. (%d:%02d)",
                                               recorder.wavFile ? "WAV" : "YM", seconds / 60, seconds % 60));
}

void recorderFeed(std::span<const i16> samples) {
    SoundRecorder& recorder = *activeRecorder;
    if (recorder.wavFile)
        recorder.wavFile->append(samples);
    else
        recordYmFrame(recorder);

    if (recorder.state == RecorderState::Recording) {
        // Shown before the batch is counted, so the display begins at 0:00. Batches that arrive
        // during the wait are not counted.
        showProgress(recorder);
        recorder.samplesFed += samples.size();
    }
}

Status recorderWriteYm6(SoundRecorder& recorder) {
    // Nothing has held the name since the recording began.
    if (isNameTaken(recorder.path))
        recorder.path = freeSongName(RecordingFormat::Ym);
    // Encoded after the name is settled, so that the encoder and the file get the same one.
    return replaceFile(recorder.path, encodeYm6(recorder.frames, recorder.path.string()));
}

Failure announce(Failure failure, i32 ms) {
    osdAdd(failure.reason, ms, false);
    return failure;
}

Result<Path> finish(SoundRecorder& recorder) {
    removeStatus(recorder);
    // abandon() has already shown this message, so it is returned without a second announcement.
    if (recorder.state == RecorderState::OutOfMemory)
        return Failure{OUT_OF_MEMORY};
    if (recorder.state == RecorderState::WaitingForYm)
        return announce({"Recording canceled."}, SHORT_MESSAGE_MS);

    const Status written = recorder.wavFile ? recorder.wavFile->finish() : recorderWriteYm6(recorder);
    if (!written)
        return announce(written.failure(), LONG_MESSAGE_MS);
    osdAdd(formatText("%s is saved.", recorder.path.c_str()), LONG_MESSAGE_MS, false);
    return recorder.path;
}

} // namespace

Status recorderStart(RecordingFormat format) {
    // Comes before the search for a name: a YM file is written only when it stops, and until then
    // its name would seem free.
    std::ignore = recorderStop();
    SoundRecorder recorder;
    recorder.path = freeSongName(format);
    if (format == RecordingFormat::Wav) {
        Result<WavFile> file = WavFile::create(recorder.path);
        if (!file)
            return file.failure();
        recorder.wavFile = std::move(*file);
    } else {
        ymDumpRegisters(); // Forgets an earlier write of the envelope's shape.
        recorder.state = RecorderState::WaitingForYm;
    }
    // A WAV recording starts with an empty message, which the first batch of samples fills in.
    recorder.statusSlot =
        osdAdd(recorder.wavFile ? "" : "Waiting for YM Chip access...", OSD_PERMANENT, true);
    // Has to be in place before the tap is set, because recorderFeed() uses activeRecorder without
    // a check.
    activeRecorder = std::move(recorder);
    soundTap = recorderFeed;
    return {};
}

Result<Path> recorderStop() {
    if (!activeRecorder)
        return Failure{"Nothing is being recorded."};
    Result<Path> file = finish(*activeRecorder);
    activeRecorder.reset();
    soundTap = {};
    return file;
}

} // namespace korvo
