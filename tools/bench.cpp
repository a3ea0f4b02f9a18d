// korvo-bench: runs a ROM on the whole machine as fast as the host can, with no window and no settings.

#include "base/byte_stream.h"
#include "base/settings.h"
#include "base/text.h"
#include "capture/wav_file.h"
#include "chips/st_memory.h"
#include "disk/disk_image.h"
#include "host/display.h"
#include "host/input.h"
#include "host/sound_output.h"
#include "machine/control.h"
#include "machine/scheduler.h"
#include "machine/tos.h"
#include "platform/headless/headless.h"

#include <charconv>
#include <cstdio>

namespace korvo {
namespace {

constexpr const char* USAGE = "usage: korvo-bench --rom FILE --frames N [--disk FILE] [--ste] [--ram 0|1|2] "
                              "[--picture OUT.ppm] [--ram-dump OUT] [--sound OUT.wav]";

using Seconds = std::chrono::duration<double>;

// The length of one emulated frame, against which the host's time is measured: 100 frames stand
// for 2 s.
constexpr Seconds FRAME_TIME{1.0 / 50};

// A frames value of 0 means that the option was not given, since the parser accepts nothing below
// 1.
struct Options {
    std::optional<std::string> rom;
    std::optional<std::string> disk;
    std::optional<std::string> picture;
    std::optional<std::string> ramDump;
    std::optional<std::string> sound;
    i32 frames = 0;
    Settings machine;
};

// The whole text must be a number: "12x" fails because parsing ends at the x. A number out of
// range is still stored, so the caller must heed the result.
bool parseNumber(std::string_view text, i32 least, i32 most, i32& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && least <= number && number <= most;
}

// False means either an unknown name or a bad value. An option given twice keeps its last value.
bool setOption(Options& options, std::string_view name, std::string_view value) {
    if (name == "--frames")
        return parseNumber(value, 1, std::numeric_limits<i32>::max(), options.frames);
    if (name == "--ram")
        return parseNumber(value, 0, 2, options.machine.RAMSize);
    // The pairs hold pointers into the options, so that the match below fills the caller's field
    // and not a copy.
    for (const auto& [option, file] : {std::pair{"--rom", &options.rom},
                                       {"--disk", &options.disk},
                                       {"--picture", &options.picture},
                                       {"--ram-dump", &options.ramDump},
                                       {"--sound", &options.sound}}) {
        if (name == option) {
            *file = value;
            return true;
        }
    }
    return false;
}

Result<Options> parseOptions(std::span<char*> arguments) {
    Options options;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        // The view covers a whole argument, which ends in a zero, so its data can be printed with
        // %s below.
        const std::string_view name = arguments[at];
        // This is the one option without a value. For the others, the increment steps on to the
        // value, and a last argument such as a lone "--rom" fails before anything past the end is
        // read.
        if (name == "--ste")
            options.machine.Machine = 1;
        else if (++at == arguments.size() || !setOption(options, name, arguments[at]))
            return Failure{formatText("Bad argument at %s; %s", name.data(), USAGE)};
    }
    if (!options.rom || options.frames == 0)
        return Failure{formatText("A ROM and a number of frames are needed; %s", USAGE)};
    return options;
}

Status startMachine(const Options& options) {
    // The settings have to be in place before the machine is powered on with them.
    settings = options.machine;
    if (!machinePowerOn() || !d3dInit() || !dinputInit())
        return Failure{"Unable to start the machine."};
    dsoundInit();
    std::ignore = cartridgeLoad(); // No cartridge is listed: the area is all $FF.
    if (Status loaded = tosLoad(*options.rom); !loaded)
        return loaded;
    // The reset follows the loading of TOS, because a 68000 takes its first stack pointer and PC
    // from memory when it is reset.
    resetMachine(true);
    setRunState(RunState::Running);
    return options.disk ? insertDisk(driveA, *options.disk) : Status();
}

/// The headless clock lets the frame end's waits pass at once, so the time taken is all work.
Result<Seconds> runFrames(i32 frames) {
    // A steady clock is not moved by changes to the host's time of day.
    const auto start = std::chrono::steady_clock::now();
    for (i32 frame = 0; frame < frames; ++frame)
        if (Status ran = runFrame(); !ran)
            return ran.failure();
    return Seconds(std::chrono::steady_clock::now() - start);
}

/// Repeats a component's top bits below it, so that the brightest is 255.
u8 widen(u32 component, int bits) {
    // With 5 bits, $10 gives $80 | $04 = $84, and $1F gives $F8 | $07 = 255. With 6 bits, $3F
    // gives $FC | $03 = 255. The second shift needs at least 4 bits.
    return lowByte(component << (8 - bits) | component >> (2 * bits - 8));
}

Bytes encodePpm(const HostFrame& frame) {
    ByteWriter ppm;
    ppm.text(formatText("P6\n%d %d\n255\n", FRAME_WIDTH, FRAME_LINES));
    // A pixel holds 5 bits of red, 6 of green and 5 of blue from the top down, and P6 wants them
    // as three bytes in that order.
    for (i32 y = 0; y < FRAME_LINES; ++y)
        for (const u16 pixel : frame.line(y))
            ppm.bytes(std::array{widen(pixel >> 11, 5), widen(pixel >> 5 & 0x3F, 6), widen(pixel & 0x1F, 5)});
    return ppm.data();
}

// Each step runs only if those before it succeeded, so the first failure is the one returned and
// later files are not written.
Status writeResults(const Options& options, const HeadlessAudio& audio) {
    Status written = saveDiskImage(driveA);
    if (written && options.picture)
        written = replaceFile(*options.picture, encodePpm(*d3dLockFrameReadOnly()));
    if (written && options.ramDump)
        written = replaceFile(*options.ramDump, copyFromRam(0, stMemory.ramSizeBytes));
    if (written && options.sound)
        written = replaceFile(*options.sound, encodeWav(audio.collected));
    return written;
}

Status bench(std::span<char*> arguments) {
    const Result<Options> options = parseOptions(arguments);
    if (!options)
        return options.failure();
    // The host must exist before the machine starts and last until the results are written, since
    // the collected sound is held in it.
    HeadlessPlatform host;
    // What the sound card is given, every frame's mix.
    host.audio.collecting = options->sound.has_value();
    if (Status started = startMachine(*options); !started)
        return started;
    // Only the frames are timed, not the start or the writing of files.
    const Result<Seconds> taken = runFrames(options->frames);
    if (!taken)
        return taken.failure();
    if (Status written = writeResults(*options, host.audio); !written)
        return written;
    // 500 frames stand for 10 s, so if they take 0.5 s this prints 20.0. Dividing one duration by
    // another gives a plain number.
    std::printf("%d frames in %.3f s: %.1f times real time\n", options->frames, taken->count(),
                options->frames * FRAME_TIME / *taken);
    return {};
}

} // namespace
} // namespace korvo

int main(int argc, char** argv) {
    // The first argument is the program's own name.
    const korvo::Status status = korvo::bench(std::span(argv, argc).subspan(1));
    if (!status)
        std::fprintf(stderr, "korvo-bench: %s\n", status.reason().c_str());
    return status ? 0 : 1;
}
