#include "chips/sound/drive_synth.h"

#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace korvo {
namespace {

using Wave = std::vector<double>;

constexpr std::size_t SPIN_LENGTH = 43'252;
constexpr std::size_t SPIN_UP_LENGTH = 17'420;
constexpr std::size_t STEP_LENGTH = 2'211;
constexpr std::size_t SEEK_LENGTH = 13'539;
constexpr std::size_t SPIN_DOWN_LENGTH = 13'182;

/// At 300 rpm, this is what the loop has time for.
constexpr double TURNS_PER_LOOP = 5;
/// The head's stepper motor takes 6 ms for a track.
constexpr std::size_t STEP_INTERVAL = SAMPLE_RATE * 6 / 1000;

constexpr double TAU = 2 * std::numbers::pi;

/// A part of the drive that rings when it is rubbed or struck.
struct Resonance {
    double frequency; ///< In Hz.
    double decay;     ///< The seconds that it takes to fall to 1/e.
    double level;
};

/// The spindle's rumble, and the disk brushing against its liner.
constexpr Resonance motorResonances[] = {{190, 0.02, 3}, {620, 0.0012, 26}, {1900, 0.0003, 48}};
/// The chassis, the head's carriage and its lead screw.
constexpr Resonance headResonances[] = {{330, 0.006, 900}, {1150, 0.003, 1300}, {2900, 0.0012, 800}};

/// What the parts make of a force. A force of 1 for one sample rings each at its `level`.
Wave resonate(const Wave& force, std::span<const Resonance> parts) {
    Wave wave(force.size());
    for (const Resonance& part : parts) {
        const double angle = TAU * part.frequency / SAMPLE_RATE;
        const double radius = std::exp(-1 / (part.decay * SAMPLE_RATE));
        const double gain = part.level * std::sin(angle);
        const double feedback = 2 * radius * std::cos(angle);
        double last = 0;
        double beforeLast = 0;
        for (std::size_t i = 0; i < wave.size(); ++i) {
            const double now = gain * force[i] + feedback * last - radius * radius * beforeLast;
            beforeLast = last;
            last = now;
            wave[i] += now;
        }
    }
    return wave;
}

double fraction(std::size_t part, std::size_t whole) {
    return static_cast<double>(part) / static_cast<double>(whole);
}

/// Friction that swells once in every turn.
Wave friction() {
    std::minstd_rand random;
    Wave force(SPIN_LENGTH);
    for (std::size_t i = 0; i < force.size(); ++i) {
        const double swell = 1 + 0.45 * std::sin(TAU * TURNS_PER_LOOP * fraction(i, SPIN_LENGTH));
        force[i] = swell * (2 * fraction(random(), std::minstd_rand::max()) - 1);
    }
    return force;
}

/// The second of two equal rounds: it starts with the ringing that it ends with, so it has no seam.
Wave motorLoop() {
    const Wave round = friction();
    Wave force = round;
    force.insert(force.end(), round.begin(), round.end());
    const Wave wave = resonate(force, motorResonances);
    return {wave.begin() + SPIN_LENGTH, wave.end()};
}

/// The loop, played ever slower and softer until it stands still.
Wave runDown(const Wave& loop, std::size_t length) {
    Wave wave(length);
    double position = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double speed = 1 - std::pow(fraction(i, length), 2);
        const auto index = static_cast<std::size_t>(position);
        wave[i] = speed * std::lerp(loop[index], loop[index + 1], position - std::floor(position));
        position += speed;
    }
    return wave;
}

/// A run-down in reverse, which ends where the loop begins.
Wave runUp(Wave loop, std::size_t length) {
    std::ranges::reverse(loop);
    Wave wave = runDown(loop, length);
    std::ranges::reverse(wave);
    return wave;
}

/// The head's steps over the loop's end. The last of them has STEP_LENGTH to die away in.
Wave moveHead(const Wave& loop, std::size_t length) {
    Wave force(length);
    for (std::size_t i = 0; i + STEP_LENGTH <= length; i += STEP_INTERVAL)
        force[i] = i / STEP_INTERVAL % 2 == 0 ? 1 : 0.7; // No two phases of a stepper pull alike.
    Wave wave = resonate(force, headResonances);
    for (std::size_t i = 0; i < length; ++i)
        wave[i] += loop[SPIN_LENGTH - length + i];
    return wave;
}

std::vector<i16> toPcm(const Wave& wave) {
    std::vector<i16> pcm(wave.size());
    std::ranges::transform(wave, pcm.begin(), [](double value) { return static_cast<i16>(value); });
    return pcm;
}

/// In the order of DriveNoise.
std::array<std::vector<i16>, DRIVE_NOISE_COUNT> synthesise() {
    const Wave loop = motorLoop();
    return {toPcm(loop), toPcm(runUp(loop, SPIN_UP_LENGTH)), toPcm(moveHead(loop, STEP_LENGTH)),
            toPcm(moveHead(loop, SEEK_LENGTH)), toPcm(runDown(loop, SPIN_DOWN_LENGTH))};
}

} // namespace

std::span<const i16> driveNoisePcm(DriveNoise noise) {
    static const auto noises = synthesise();
    return noises[static_cast<std::size_t>(noise)];
}

} // namespace korvo
