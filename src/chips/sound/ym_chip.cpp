#include "chips/sound/ym_chip.h"

#include "platform/platform.h"

#include <algorithm>
#include <utility>

namespace korvo {
namespace {

constexpr YmSoundRegisters registerMasks = {0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x1F,
                                            0xFF, 0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x0F};

constexpr u8 MIXER_TONE_A = 0x01;
constexpr u8 MIXER_NOISE_A = 0x08;
constexpr u8 MIXER_AFTER_RESET = 0x7F;
constexpr u8 VOLUME_LEVEL = 0x0F;
constexpr u8 VOLUME_ENVELOPE = 0x10;

constexpr u8 SHAPE_HOLD = 0x01;
constexpr u8 SHAPE_ALTERNATE = 0x02;
constexpr u8 SHAPE_ATTACK = 0x04;
constexpr u8 SHAPE_CONTINUE = 0x08;

/// Shorter periods lie above half the sample rate.
constexpr u32 MIN_TONE_PERIOD = 6;
constexpr u32 MIN_NOISE_PERIOD = 3;

constexpr u32 TONE_HALF_WAVE = 0x8000'0000;
constexpr u32 NOISE_CLOCK = 0x1'0000;

constexpr unsigned RAMP_STEPS = 16;
constexpr unsigned TOP_LEVEL = RAMP_STEPS - 1;

/// The level of a shape, `step` steps after its start.
constexpr unsigned envelopeLevel(unsigned shape, unsigned step) {
    const unsigned ramp = step / RAMP_STEPS;
    const bool attack = shape & SHAPE_ATTACK;
    const bool alternate = shape & SHAPE_ALTERNATE;
    if (ramp > 0 && !(shape & SHAPE_CONTINUE))
        return 0;
    if (ramp > 0 && (shape & SHAPE_HOLD))
        return attack != alternate ? TOP_LEVEL : 0;
    const bool rising = attack != (alternate && ramp % 2 == 1);
    return rising ? step % RAMP_STEPS : TOP_LEVEL - step % RAMP_STEPS;
}

/// The volumes of each shape's first four ramps.
constexpr auto envelopeTable = [] {
    std::array<std::array<i32, 4 * RAMP_STEPS>, 16> table{};
    for (unsigned shape = 0; shape < table.size(); ++shape)
        for (unsigned step = 0; step < table[shape].size(); ++step)
            table[shape][step] = ymVolumeTable[envelopeLevel(shape, step)];
    return table;
}();

// Register writes.

/// What a phase must gain with each sample to cover `span` in `clocks` of the chip.
u32 phaseStep(u32 clocks, double span) {
    return static_cast<u32>(YM_CLOCK / (static_cast<double>(SAMPLE_RATE) * clocks) * span);
}

u32 periodAt(unsigned fineRegister) {
    return makeWord(ymChip.registers[fineRegister + 1], ymChip.registers[fineRegister]);
}

void updateTone(unsigned index) {
    YmChannel& channel = ymChip.channels[index];
    const u32 period = periodAt(YM_TONE_A + 2 * index);
    if (period >= MIN_TONE_PERIOD) {
        channel.toneStep = phaseStep(8 * period, TONE_HALF_WAVE);
    } else {
        channel.toneStep = 0;
        channel.tonePhase = TONE_HALF_WAVE;
    }
}

void updateNoise(u32 period) {
    if (period >= MIN_NOISE_PERIOD) {
        ymChip.noiseStep = phaseStep(16 * period, NOISE_CLOCK);
    } else {
        ymChip.noiseStep = 0;
        ymChip.noisePhase = 0;
        ymChip.noiseOutput = YM_HIGH;
    }
}

void updateMixer(unsigned switches) {
    for (YmChannel& channel : ymChip.channels) {
        channel.toneMask = switches & MIXER_TONE_A ? YM_HIGH : 0;
        channel.noiseMask = switches & MIXER_NOISE_A ? YM_HIGH : 0;
        switches >>= 1;
    }
}

void updateVolume(YmChannel& channel, u8 volume) {
    channel.fixedVolume = ymVolumeTable[volume & VOLUME_LEVEL];
    channel.followsEnvelope = volume & VOLUME_ENVELOPE;
}

void updateEnvelopePeriod() {
    const u32 period = periodAt(YM_ENVELOPE_FINE);
    ymChip.envelopeStep = period == 0 ? 0 : phaseStep(512 * period, 0x1p32);
}

void restartEnvelope() {
    ymChip.envelopePosition = 0;
    ymChip.envelopeLoop = false;
    ymChip.r13Written = true;
}

void writeRegister(u8 reg, u8 data) {
    if (reg >= ymChip.registers.size())
        return;
    const u8 value = ymChip.registers[reg] = data & registerMasks[reg];
    switch (reg) {
    case YM_NOISE: updateNoise(value); break;
    case YM_MIXER: updateMixer(value); break;
    case YM_VOLUME_A:
    case YM_VOLUME_B:
    case YM_VOLUME_C: updateVolume(ymChip.channels[reg - YM_VOLUME_A], value); break;
    case YM_ENVELOPE_FINE:
    case YM_ENVELOPE_COARSE: updateEnvelopePeriod(); break;
    case YM_ENVELOPE_SHAPE: restartEnvelope(); break;
    default: updateTone(reg / 2); break;
    }
}

/// The periods, the phases and the envelope survive a reset.
void ymResetState() {
    writeRegister(YM_MIXER, MIXER_AFTER_RESET);
    for (const YmRegister volume : {YM_VOLUME_A, YM_VOLUME_B, YM_VOLUME_C})
        writeRegister(volume, 0);
    ymChip.noiseOutput = YM_HIGH;
    ymChip.noiseLfsr = 1;
}

void replay(const YmWriteEvent& event) {
    if (event.reg == YM_RESET)
        ymResetState();
    else
        writeRegister(event.reg, event.value);
}

/// What the chip's registers will hold once `event` has been replayed.
void replayInto(YmSoundRegisters& registers, const YmWriteEvent& event) {
    if (event.reg == YM_RESET) {
        registers[YM_MIXER] = MIXER_AFTER_RESET;
        for (const YmRegister volume : {YM_VOLUME_A, YM_VOLUME_B, YM_VOLUME_C})
            registers[volume] = 0;
    } else if (event.reg < registers.size()) {
        registers[event.reg] = event.value & registerMasks[event.reg];
    }
}

// The generators. They take turns over a block of samples, so that the compiler can vectorise the channels.

constexpr std::size_t BLOCK_SAMPLES = 256;
using Block = std::array<i32, BLOCK_SAMPLES>;

void clockNoise() {
    const u32 feedback = (ymChip.noiseLfsr ^ ymChip.noiseLfsr >> 2) & 1;
    ymChip.noiseLfsr = ymChip.noiseLfsr >> 1 | feedback << 16;
    ymChip.noiseOutput ^= feedback ? 0 : YM_HIGH;
}

void runNoise(std::span<i32> outputs) {
    u32 phase = ymChip.noisePhase;
    for (i32& output : outputs) {
        if (phase >= NOISE_CLOCK) {
            clockNoise();
            phase %= NOISE_CLOCK;
        }
        output = ymChip.noiseOutput;
        phase += ymChip.noiseStep;
    }
    ymChip.noisePhase = phase;
}

/// Most tunes have no use for the envelope, which then only keeps time.
void runEnvelope(std::span<i32> volumes) {
    constexpr u64 LOOP_STEPS = 2 * RAMP_STEPS;
    const u64 start = u64{ymChip.envelopeLoop} << 32 | ymChip.envelopePosition;
    const u64 step = ymChip.envelopeStep;
    if (std::ranges::any_of(ymChip.channels, &YmChannel::followsEnvelope)) {
        const auto& shape = envelopeTable[ymChip.registers[YM_ENVELOPE_SHAPE]];
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            const u64 steps = (start + i * step) >> 27;
            volumes[i] = shape[std::min(steps, LOOP_STEPS + steps % LOOP_STEPS)];
        }
    }
    const u64 end = start + volumes.size() * step;
    ymChip.envelopePosition = static_cast<u32>(end);
    ymChip.envelopeLoop = end >> 32 != 0;
}

void addChannel(YmChannel& channel, const Block& noise, const Block& envelope, std::span<i32> out) {
    const YmChannel now = channel;
    u32 phase = now.tonePhase;
    for (std::size_t i = 0; i < out.size(); ++i, phase += now.toneStep) {
        const i32 tone = phase & TONE_HALF_WAVE ? YM_HIGH : 0;
        const i32 volume = now.followsEnvelope ? envelope[i] : now.fixedVolume;
        out[i] += volume & (tone | now.toneMask) & (noise[i] | now.noiseMask);
    }
    channel.tonePhase = phase;
}

void generate(std::span<i32> out) {
    Block noise;
    Block envelope;
    while (!out.empty()) {
        const std::size_t count = std::min(out.size(), BLOCK_SAMPLES);
        runNoise(std::span(noise).first(count));
        runEnvelope(std::span(envelope).first(count));
        for (YmChannel& channel : ymChip.channels)
            addChannel(channel, noise, envelope, out.first(count));
        out = out.subspan(count);
    }
}

// A frame.

/// Times within a render have 12 bits of fraction.
constexpr i64 ONE_CYCLE = 4096;

/// However many samples a frame gets, they cover the 881 whole sample periods that fit into it.
i64 cyclesPerSample(std::size_t count) {
    constexpr double exactCyclesPerSample = double{ONE_CYCLE} / SAMPLE_RATE * MACHINE_CLOCK;
    return static_cast<i64>(exactCyclesPerSample * 881 / static_cast<double>(count));
}

void chunkFields(auto& stream, YmSoundRegisters& registers) {
    snapshotVersion(stream, 1); // of the chunk
    snapshotVersion(stream, 1); // of the generator's block in it
    snapshotFields(stream, registers);
}

} // namespace

void ymRender(std::span<const YmWriteEvent> events, std::span<i32> out) {
    const i64 samplePeriod = cyclesPerSample(out.size());
    std::ranges::fill(out, 0);
    i64 done = 0;
    for (const YmWriteEvent& event : events) {
        // A write later than the last sample is still applied: it may be the one that ends a note.
        const i64 due = std::clamp<i64>(event.stamp * ONE_CYCLE / samplePeriod, done, std::ssize(out));
        generate(out.subspan(done, due - done));
        done = due;
        replay(event);
    }
    generate(out.subspan(done));
}

void ymRequestReset(Cycles stamp) {
    // The machine is reset between frames, when nothing of the frame is waiting to be heard. When the
    // debugger has stopped it in mid-frame, the reset takes its turn after the writes that came before it.
    if (ymPage.ymEventBuffer.empty())
        ymResetState();
    else
        ymPage.ymEventBuffer.push_back({stamp, YM_RESET, 0});
}

YmDump ymDumpRegisters() {
    return {ymChip.registers, std::exchange(ymChip.r13Written, false)};
}

void ymSaveChunk(ByteWriter& out) {
    YmDump dump = ymDumpRegisters();
    // The debugger stops in mid-frame, with writes that the chip has not seen yet.
    for (const YmWriteEvent& event : ymPage.ymEventBuffer)
        replayInto(dump.registers, event);
    chunkFields(out, dump.registers);
}

ChunkApply ymLoadChunk(ByteReader& in) {
    YmSoundRegisters loaded{};
    chunkFields(in, loaded);
    return [loaded] {
        // A reset or a write that is still waiting belongs to the machine that the snapshot replaces.
        ymPage.ymEventBuffer.clear();
        for (u8 reg = 0; const u8 value : loaded)
            writeRegister(reg++, value);
        // Music routines read the mixer back to change some of its bits.
        std::ranges::copy(ymChip.registers, ymPage.ymRegisters.begin());
    };
}

} // namespace korvo
