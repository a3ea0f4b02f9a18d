/*
 * Plays sounds on an emulated machine while a WAV or YM recording runs, then checks the file, the
 * messages on screen and what the sound card was given. `play` writes sound registers and runs one
 * frame, so the number of frames run after `recorderStart` fixes the length of a recording. The
 * fixture stops whatever is still recording. WAV files are read both by `wavSamples`, which skips
 * the header, and by SoX as an independent reader.
 */
#include "capture/recorder.h"

#include "capture/folders.h"
#include "host/sound_output.h"
#include "outside_tools.h"
#include "support/registers.h"
#include "support/sound.h"
#include "support/test_machine.h"

#include <gmock/gmock.h>

#include <cmath>

namespace korvo {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::StartsWith;

std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const OsdMessage& message : osdSlots)
        if (message.used)
            texts.push_back(message.text);
    return texts;
}

struct RecorderTest : testing::Test {
    RecorderTest() {
        createCaptureFolders();
        putFile("idle.rom", Bytes{0, 0, 0, 0, 0, 0xFC, 0, 12, 0, 0xFC, 0, 0, 0x60, 0xFE});
        machine.bootFile("idle.rom");
        machine.runFrames(1);
    }

    // The recorder is not a member, so a recording that a test leaves running is ended here, while
    // the folder and the machine still exist.
    ~RecorderTest() override { std::ignore = recorderStop(); }

    /// A frame in which these registers of the YM2149 are written.
    void play(std::initializer_list<std::pair<u8, u8>> writes) {
        constexpr Registers page{ymRegisterTable};
        for (const auto& [reg, value] : writes) {
            // The register number has to be written first, as the value goes to the register last
            // selected.
            page.writeByte(0, reg);
            page.writeByte(2, value);
        }
        machine.runFrames(1);
    }

    // A cleared mixer bit turns a source on, so 0x3E leaves only the tone of channel A, at about
    // 627 Hz and full volume.
    void playTone() { play({{YM_TONE_A, 200}, {YM_MIXER, 0x3E}, {YM_VOLUME_A, 15}}); }

    TempFolder folder;
    TestMachine machine;
};

TEST_F(RecorderTest, SoxReadsWhatTheSoundCardWasGiven) {
    putFile("sound/song_000.wav", "mine");
    ASSERT_TRUE(recorderStart(RecordingFormat::Wav));
    machine.host.audio.collecting = true;
    playTone();
    // With the frame of `playTone` these are 62 frames of 1/60 s, just over the one second that
    // the message shows.
    machine.runFrames(61);
    EXPECT_THAT(messages(), ElementsAre("Recording WAV file. (0:01)"));

    EXPECT_EQ(*recorderStop(), "sound/song_001.wav");
    EXPECT_THAT(messages(), ElementsAre("sound/song_001.wav is saved."));
    ByteWriter heard;
    for (const i16 sample : machine.host.audio.collected)
        heard.le16(sample);
    EXPECT_GT(std::ranges::max(machine.host.audio.collected), 1000);
    EXPECT_TRUE(outputOf("sox sound/song_001.wav -t s16 -L -c 1 -r 44100 -") == heard.data());
    // The size in the RIFF header leaves out its own first 8 bytes, so of the 44 header bytes it
    // counts 36.
    EXPECT_EQ(ByteReader(fileBytes("sound/song_001.wav")).seek(4).le32(), 36 + heard.data().size());
}

/// Where a tone of period 100 has faded below the loudness of level 5, counted in windows of one period,
/// when one frame of sound has been stretched over `stretch` times its samples.
double fadeEnd(std::span<const i16> samples, double stretch = 1) {
    constexpr i32 BETWEEN_LEVELS_4_AND_5 = (ymVolumeTable[4] + ymVolumeTable[5]) / 2;
    // A window of a whole period holds both the high and the low half of the wave, so its swing is
    // the loudness. Period 100 takes 35.2 samples, rounded up to 36, or 64 when stretched by 1.8.
    // The result is accurate to about one window.
    const auto window = static_cast<std::size_t>(std::ceil(SAMPLE_RATE * 1600.0 / 2'005'312 * stretch));
    for (std::size_t start = 0; start + window <= samples.size(); start += window)
        if (measureSwing(samples.subspan(start, window)) < BETWEEN_LEVELS_4_AND_5)
            return static_cast<double>(start);
    return static_cast<double>(samples.size());
}

std::vector<i16> wavSamples(const Path& path) {
    const Bytes file = fileBytes(path);
    ByteReader wav(file);
    wav.seek(44);
    std::vector<i16> samples;
    // A single byte at the end is not a sample and is left out.
    while (wav.remaining() >= 2)
        samples.push_back(static_cast<i16>(wav.le16()));
    return samples;
}

TEST_F(RecorderTest, PacedByTheDisplayARecordingKeepsTheChipsTime) {
    // An envelope that falls through its 16 levels in 0.2 s, the first 11 in 6,065 samples.
    constexpr double FADE = 11 * 16 * 1567 / 2'005'312.0 * SAMPLE_RATE;
    std::vector<std::vector<i16>> recordings;
    for (const bool paced : {false, true}) {
        TestMachine::powerOn();
        machine.bootFile("idle.rom");
        settings.ForceVBLSync = paced;
        display.fullscreen = paced;
        machine.host.display.promisesBlank = paced;
        // A paced frame lasts 30 ms instead of 1/60 s, so the card needs 1,323 samples for it
        // rather than 735, while the recording must still get 735.
        machine.host.display.presentTakes = paced ? 30ms : 0ms;
        d3dClear();
        machine.runFrames(2);

        ASSERT_TRUE(recorderStart(RecordingFormat::Wav));
        machine.host.audio.collecting = true;
        machine.host.audio.collected.clear();
        // The envelope period is 6 * 256 + 31 = 1567. Volume 0x10 hands channel A to the envelope,
        // and the shape comes last because writing it restarts the envelope.
        play({{YM_TONE_A, 100},
              {YM_MIXER, 0x3E},
              {YM_ENVELOPE_FINE, 0x1F},
              {YM_ENVELOPE_COARSE, 6},
              {YM_VOLUME_A, 0x10},
              {YM_ENVELOPE_SHAPE, 0}});
        machine.runFrames(14);
        recordings.push_back(wavSamples(*recorderStop()));

        // The frames are 60 Hz ones, and the display's take 30 ms.
        const std::vector<i16>& card = machine.host.audio.collected;
        const double stretch = paced ? 1323.0 / 735 : 1;
        EXPECT_EQ(card.size(), 735 * stretch * 15);
        EXPECT_NEAR(fadeEnd(card, stretch), FADE * stretch, 64);
    }
    EXPECT_EQ(recordings[0].size(), 735u * 15);
    EXPECT_NEAR(fadeEnd(recordings[0]), FADE, 36);
    EXPECT_TRUE(recordings[1] == recordings[0]) << "the same, whatever the sound card took";
}

TEST_F(RecorderTest, AFrameThatTheSoundCardTookNothingOfIsRecordedAndItsWritesAreHeard) {
    settings.ForceVBLSync = true;
    display.fullscreen = true;
    machine.host.display.promisesBlank = true;
    machine.host.display.presentTakes = 30ms;
    d3dClear();
    machine.runFrames(2);

    ASSERT_TRUE(recorderStart(RecordingFormat::Wav));
    dsoundRestart(); // As coming back from the menu does: the card has played nothing by the next frame's
                     // end.
    playTone();
    machine.runFrames(4);
    const std::vector<i16> recorded = wavSamples(*recorderStop());
    // One frame from `playTone` and four more make five, so the frame that the card took nothing
    // of is counted too.
    ASSERT_EQ(recorded.size(), 735u * 5);
    EXPECT_GT(measureSwing(std::span(recorded).first(735)), 10'000) << "the frame that the card did not take";
    EXPECT_GT(measureSwing(std::span(recorded).last(735)), 10'000) << "the frames after it";
}

TEST_F(RecorderTest, AYmRecordingBeginsWithTheFirstAudibleFrame) {
    ASSERT_TRUE(recorderStart(RecordingFormat::Ym));
    // Neither of these two frames ends the wait: the first has every source switched off in the
    // mixer, and the second sets the volume of channel C back to 0.
    play({{YM_MIXER, 0xFF}, {YM_VOLUME_C, 16}});
    play({{YM_MIXER, 0xF7}, {YM_VOLUME_C, 0}});
    EXPECT_THAT(messages(), ElementsAre("Waiting for YM Chip access..."));
    play({{YM_VOLUME_C, 16}, {YM_ENVELOPE_SHAPE, 10}});
    play({{YM_TONE_A, 'x'}, {YM_VOLUME_C, 0}});
    EXPECT_THAT(messages(), ElementsAre("Recording YM file. (0:00)"));
    // The name is taken when the recording stops, so a file that appears meanwhile is kept and the
    // recording becomes 001.
    putFile("sound/song_000.ym", "mine");

    EXPECT_EQ(*recorderStop(), "sound/song_001.ym");
    const std::string file = fileText("sound/song_001.ym");
    EXPECT_EQ(file.substr(0, 4), "YM6!");
    // The count of 2 frames shows that the silent ones are left out. After the texts the registers
    // follow one by one, each with its two frames side by side: register 0 has 0 and 'x', register
    // 10 has 0x10 and 0. Register 13 has 10 and then 0xFF, for the frame that did not write it.
    EXPECT_EQ(file.substr(12),
              "\0\0\0\2\0\0\0\1\0\0\0\x1E\x84\x80\0\x32\0\0\0\0\0\0"
              "sound/song_001.ym\0Unknown.\0Generated with Korvo v1.40\0"
              "\0x\0\0\0\0\0\0\0\0\0\0\0\0\xF7\xF7\0\0\0\0\x10\0\0\0\0\0\x0A\xFF\0\0\0\0End!"s);
    EXPECT_EQ(fileText("sound/song_000.ym"), "mine");
}

TEST_F(RecorderTest, AYmRecordingOfSilenceIsCanceled) {
    ASSERT_TRUE(recorderStart(RecordingFormat::Ym));
    machine.runFrames(3);

    EXPECT_EQ(recorderStop().reason(), "Recording canceled.");
    EXPECT_THAT(messages(), ElementsAre("Recording canceled."));
    EXPECT_TRUE(std::filesystem::is_empty("sound"));
}

TEST_F(RecorderTest, AFileThatIsNotWholeIsNotCalledSaved) {
    for (const RecordingFormat format : {RecordingFormat::Ym, RecordingFormat::Wav}) {
        osdSlots = {};
        ASSERT_TRUE(recorderStart(format));
        const Status stopped = [this] {
            // The disk is full only within this block, which has to include `recorderStop`. For
            // WAV it leaves room for the header and 21 bytes, which are ten whole samples, the 20
            // bytes that SoX reads below.
            const FullDisk full(44 + 21);
            playTone();
            return Status(recorderStop());
        }();

        EXPECT_FALSE(stopped);
        EXPECT_THAT(messages(), ElementsAre(StartsWith("Unable to write sound/song_000.")));
    }
    EXPECT_EQ(outputOf("sox sound/song_000.wav -t s16 -").size(), 20u);

    std::filesystem::remove_all("sound");
    // With its folder gone a recording cannot start, and no half-started recorder may remain.
    EXPECT_FALSE(recorderStart(RecordingFormat::Wav));
    EXPECT_FALSE(activeRecorder);
}

} // namespace
} // namespace korvo
