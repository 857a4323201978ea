// The LASERS engines: LASER ZAP, SIREN and TELEPORT.

#include "../Voice.h"

using namespace engine;

namespace
{
// Minor pentatonic offsets in semitones. Each multiple of five degrees adds an octave.
constexpr int kPentatonic[5] = { 0, 3, 5, 7, 10 };
}

// Slots: 0 carrier phase, 1 modulator phase.
float Voice::renderLaserZap (float f, const float* m) noexcept
{
    // The decay time constant is 0.02 times what laserDecayPower gives for m[1].
    const float timeConstant = 0.02f * laserDecayPower.get (75.0f, m[1]);
    // REPEAT below 0.05 is off. Above it, zaps repeat 1.95 to 20 times a second, and tau restarts
    // at each repeat.
    const float repeatRate = m[3] >= 0.05f ? 1.0f + 19.0f * m[3] : 0.0f;
    const float tau = repeatRate > 0.0f ? exactRemainder (preciseNoteTime(), 1.0f / repeatRate) : noteTime;

    // The pitch starts 6 * m[0] octaves up, so 64 times f at m[0] = 1, and falls as tau grows.
    const float pitchFactor = std::exp2 (6.0f * m[0] * std::exp (-tau / timeConstant));
    const float increment = pitchFactor * f * inverseSampleRate;
    const float carrier = advance (engineState[0], increment);

    // The modulator ratio is a whole number from 1 to 4. m[2] = 0.5 gives 2.
    const float ratio = 1.0f + (float) (int) (3.0f * m[2]);
    const float modulator = advance (engineState[1], ratio * increment);

    // The FM index decays 1.5 times slower than the pitch.
    const float fmIndex = 6.0f * m[2] * std::exp (-tau / (1.5f * timeConstant));
    const float tone = 0.7f * std::sin (dsp::kTwoPi * carrier + fmIndex * sine (modulator))
                       + 0.3f * polyBlepSaw (carrier, increment);

    float envelope = std::min (300.0f * tau, 1.0f);
    // Each repeat ends at e^-0.8, about 0.45 of its peak, whatever the rate.
    if (repeatRate > 0.0f)
        envelope *= std::exp (-0.8f * repeatRate * tau);
    return tone * envelope;
}

// Slots: 0 oscillator phase, 2 sweep phase.
float Voice::renderSiren (float f, const float* m) noexcept
{
    const float w = advance (engineState[2], 0.2f * sirenRatePower.get (60.0f, m[0]) * inverseSampleRate);
    const float sineSweep = sine (w);
    const float triangle = std::abs (w - 0.5f) * 4.0f - 1.0f;
    const float ramp = 2.0f * w - 1.0f;
    // m[2] morphs sine, then triangle, then ramp. At 0.25 the sweep is half sine and half
    // triangle.
    const float sweep = m[2] < 0.5f ? sineSweep + (triangle - sineSweep) * 2.0f * m[2]
                                    : triangle + (ramp - triangle) * 2.0f * (m[2] - 0.5f);

    // m[3] glides the pitch from 0.8 octave up at the start to 0.8 down at the end. m[1] adds a
    // sweep of up to two octaves either way.
    const float pitchFactor = std::exp2 (0.8f * m[3] * (1.0f - 2.0f * progress) + 2.0f * m[1] * sweep);
    const float increment = pitchFactor * f * inverseSampleRate;
    const float phase = advance (engineState[0], increment);

    const float tone = 0.7f * polyBlepSaw (phase, increment) + 0.3f * sine (phase);
    // The gain is 1 at mid progress and dips to 1 - 0.8 * m[3] at either end.
    return tone * (1.0f - std::abs (2.0f * progress - 1.0f) * 0.8f * m[3]);
}

// Slots: 0 main phase, 1 ring phase. One draw per sample.
float Voice::renderTeleport (float f, const float* m) noexcept
{
    const double position = (4.0 + 28.0 * (double) m[0]) * preciseNoteTime();
    const auto step = (long long) position;
    const int k = (int) (step % 16);

    // For example, m[1] = 1 and k = 15 give 48 * 75 / 192 = 18.75, so degree 18: offset 7 plus 36
    // semitones.
    const int degree = (int) ((12.0f + 36.0f * m[1]) * (float) k * 5.0f / 12.0f * 0.0625f);
    const int semitones = kPentatonic[degree % 5] + 12 * (degree / 5);

    const float increment = std::exp2 ((float) semitones / 12.0f) * f * inverseSampleRate;
    const float mainPhase = advance (engineState[0], increment);
    // 1.4983 is about 2^(7/12), a fifth above.
    const float ringPhase = advance (engineState[1], 1.4983f * increment);

    const float saw = polyBlepSaw (mainPhase, increment);
    const float noise = randBipolar (rngState);
    // The position within the current step, 0 up to 1, shapes the noise burst and the step decay.
    const float stepFraction = (float) (position - (double) step);

    const float tone = 1.3f * m[2] * sine (ringPhase) * saw + (1.0f - m[2]) * saw
                       + 0.4f * m[3] * std::exp (-25.0f * stepFraction) * noise;
    return tone * (0.75f * std::exp (-3.0f * stepFraction) + 0.25f);
}
