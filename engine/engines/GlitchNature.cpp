// The GLITCH+NATURE engines: GLITCH, STORM and FIRE & WATER.

#include "../Voice.h"

using namespace engine;

namespace
{
// Each slice picks its rate from these six by scaling a draw by 6. The modulo keeps a product that
// rounds up to 6 inside the table.
constexpr float kGlitchRates[6] = { 0.5f, 2.0f, 1.5f, 0.75f, 4.0f, 1.25f };

namespace GlitchSlot
{
// Slot numbers into engineState. Slot 0 holds the oscillator phase, and slots 8 to 13 hold values
// that are drawn or kept per slice.
enum : int { oscillator = 0, slice = 8, rateMultiplier = 9, dive = 10, reverse = 11, gate = 12, heldSample = 13 };
}

namespace StormSlot
{
enum : int
{
    flicker = 3,
    gustTimer = 8,
    gustTarget = 9,
    gustValue = 10,
    strikeLevel = 11,
    thunderEnvelope = 12,
    rumbleLowPass1 = 13,
    rumbleLowPass2 = 14
};
}

constexpr int kWindFilterA = 0;
constexpr int kWindFilterB = 1;

namespace FireSlot
{
enum : int { roarTimer = 8, roarTarget = 9, roarValue = 10, roarLowPass1 = 11, roarLowPass2 = 12 };
}

// A grain sounds until its amplitude has decayed to this.
constexpr float kGrainFloor = 0.001f;
} // namespace

// One draw per sample, four or five at each slice.
float Voice::renderGlitch (float f, const float* m) noexcept
{
    // Slices run at 2 + 30 * m[0] per second. At m[0] = 0.5 that is 17 a second, about 2824
    // samples each at 48 kHz.
    float& slice = engineState[GlitchSlot::slice];
    slice += (2.0f + 30.0f * m[0]) * inverseSampleRate;
    if (slice >= 1.0f)
    {
        slice = wrap (slice);
        // The rate is drawn only after the first draw passes the m[2] test, which is why a slice
        // takes four draws or five.
        engineState[GlitchSlot::rateMultiplier] = rand01 (rngState) < m[2] ? kGlitchRates[(int) (6.0f * rand01 (rngState)) % 6]
                                                                            : 1.0f;
        engineState[GlitchSlot::dive] = rand01 (rngState) < 0.4f * m[2] ? 1.0f : 0.0f;
        engineState[GlitchSlot::reverse] = rand01 (rngState) < 0.4f * m[2] ? 1.0f : 0.0f;
        // The gate test is inverted: a slice sounds when its draw exceeds 0.35 * m[2]. At m[2] =
        // 1, about a third of the slices are silent.
        engineState[GlitchSlot::gate] = rand01 (rngState) > 0.35f * m[2] ? 1.0f : 0.0f;
    }
    // The position within the slice, 0 up to 1, drives the dive, the envelope and the reverse
    // shape.
    const float s = slice;

    // A dived slice falls three octaves over its length.
    const float increment = f * engineState[GlitchSlot::rateMultiplier]
                            * std::exp2 (-3.0f * engineState[GlitchSlot::dive] * s) * inverseSampleRate;
    // At the end of a dived slice, exp2(-3) leaves an eighth of the rate.
    const float phase = advance (engineState[GlitchSlot::oscillator], increment);

    const float saw1 = polyBlepSaw (phase, increment);
    const float saw2 = polyBlepSaw (wrap (phase + 0.1f), increment);
    const float pulse = saw1 - saw2;
    const float noise = randBipolar (rngState);

    // TONE morphs saw, through a tenth-wide pulse, to noise.
    const float x = 2.0f * m[3];
    // x runs 0 to 2. At m[3] = 0.75, x = 1.5 gives half pulse and half noise.
    const float tone = x < 1.0f ? saw1 + (pulse - saw1) * x : pulse + (noise - pulse) * (x - 1.0f);

    // The reverse shape grows as s squared and fades over the last thirtieth of the slice: at s =
    // 0.99 it is 0.98 * 0.3. The forward shape rises over the first two hundredth and then decays.
    const float envelope = engineState[GlitchSlot::reverse] > 0.5f ? s * s * std::min (30.0f * (1.0f - s), 1.0f)
                                                                   : std::exp (-5.0f * s) * std::min (200.0f * s, 1.0f);

    // The value is held for 1 + floor(30 * m[1]^2) samples. At m[1] = 0.5 that is 8 samples, so a
    // new value is taken every eighth sample.
    if (++holdCounter >= 1 + (int) (30.0f * (m[1] * m[1])))
    {
        holdCounter = 0;
        engineState[GlitchSlot::heldSample] = engineState[GlitchSlot::gate] * envelope * tone;
    }
    // m[1] sets both the hold length and this crush argument, which falls from 2^15 at 0 to 8 at
    // 1.
    return crush (engineState[GlitchSlot::heldSample], std::exp2 (15.0f - 12.0f * m[1]));
}

// Two draws per sample, two more at each gust.
float Voice::renderStorm (float f, const float* m) noexcept
{
    // Each new gust interval lasts (0.5 / (0.1 + 3 * m[3])) times 0.5 to 1.5 seconds. That is 2.5
    // to 7.5 s at m[3] = 0, and about 0.08 to 0.24 s at m[3] = 1.
    float& gustTimer = engineState[StormSlot::gustTimer];
    gustTimer -= inverseSampleRate;
    if (gustTimer <= 0.0f)
    {
        gustTimer = (0.5f / (0.1f + 3.0f * m[3])) * (rand01 (rngState) + 0.5f);
        engineState[StormSlot::gustTarget] = rand01 (rngState);
    }
    const float gustTarget = engineState[StormSlot::gustTarget];

    const float noise = randBipolar (rngState);

    float& gust = engineState[StormSlot::gustValue];
    // A one-pole glide toward the gust target at 0.5 + 6 * m[3] per second. The min keeps the
    // coefficient at or below 1.
    gust += (gustTarget - gust) * std::min ((0.5f + 6.0f * m[3]) * inverseSampleRate, 1.0f);

    Svf& windA = engineFilters[kWindFilterA];
    Svf& windB = engineFilters[kWindFilterB];
    // Coefficients are recomputed only when updateFilter is set. Between updates the filters keep
    // their last settings.
    if (updateFilter)
    {
        // The centre is 4 * f * exp2(2 * gust - 0.5). At f = 100 it runs from about 283 Hz with no
        // gust to 1131 Hz at full gust, limited by setCoefficients' own clamp.
        windA.setCoefficients (4.0f * f * std::exp2 (2.0f * gust - 0.5f), 0.55f + 0.4f * m[2], sampleRate);
        windB.setCoefficients (6.0f * f * std::exp2 (1.5f * gust), 0.6f + 0.38f * m[2], sampleRate);
    }

    // The trigger is drawn every sample, so THUNDER does not shift the rest of the stream.
    const float trigger = rand01 (rngState);
    const float bandA = windA.band (noise);
    const float bandB = windB.band (noise);
    float& strike = engineState[StormSlot::strikeLevel];
    // A strike happens on average 0.12 * m[1] times a second. A new strike resets the level to 1
    // even while the last one is still decaying.
    if (0.12f * m[1] * inverseSampleRate > trigger)
        strike = 1.0f;

    const float wind = (0.5f * bandA + 0.35f * m[2] * bandB) * (0.3f + 1.4f * gust) * m[0];

    // The strike loses about a third of its level per second, since e^-0.4 is about 0.67.
    strike *= 1.0f - 0.4f * inverseSampleRate;
    float& thunder = engineState[StormSlot::thunderEnvelope];
    // Thunder follows the strike through a 25-per-second one-pole, so each strike swells in
    // instead of jumping.
    thunder += (strike - thunder) * std::min (25.0f * inverseSampleRate, 1.0f);

    // Two one-poles at 110 Hz turn the noise into rumble.
    const float c = 691.1504f * inverseSampleRate;
    float& rumble1 = engineState[StormSlot::rumbleLowPass1];
    float& rumble2 = engineState[StormSlot::rumbleLowPass2];
    rumble1 += (noise - rumble1) * c;
    rumble2 += (rumble1 - rumble2) * c;

    // The flicker rate, 5 to 9 per second, follows the gust target, not the smoothed gust.
    const float flicker = advance (engineState[StormSlot::flicker], (5.0f + 4.0f * gustTarget) * inverseSampleRate);

    return (0.6f + 0.4f * sine (flicker)) * rumble2 * thunder * m[1] * 14.0f + wind;
}

// At least three draws per sample: crackle spawn test, bubble spawn test and roar noise,
// plus one per live crackle and the draws of each spawn.
float Voice::renderFireAndWater (float f, const float* m) noexcept
{
    float sum = 0.0f;

    // The spawn test draws every sample, even at m[0] = 0. It passes about 60 * m[0] times a
    // second.
    if (60.0f * m[0] * inverseSampleRate > rand01 (rngState))
    {
        // When all six are live the spawn is dropped without further draws.
        for (auto& crackle : crackles)
        {
            // A slot counts as free once its amplitude is at or below the floor. The first free
            // slot takes the spawn.
            if (crackle.amplitude > kGrainFloor)
                continue;
            const float g = rand01 (rngState);
            crackle.gain = 0.3f + 0.7f * (g * g);
            // The per-sample decay factor gives a time constant of 0.8 to 12.8 ms.
            crackle.decay = std::exp (-inverseSampleRate / (0.0008f + 0.012f * rand01 (rngState)));
            // The one-pole coefficient runs 0.1 to 1. At 1 the crackle passes raw noise.
            crackle.coefficient = 0.1f + 0.9f * rand01 (rngState);
            crackle.amplitude = 1.0f;
            break;
        }
    }

    // Only live crackles draw noise, so the draw count changes as crackles start and die.
    for (auto& crackle : crackles)
    {
        if (crackle.amplitude <= kGrainFloor)
            continue;
        const float n = randBipolar (rngState);
        crackle.state += (n - crackle.state) * crackle.coefficient;
        sum += 1.2f * crackle.state * crackle.amplitude * crackle.gain;
        crackle.amplitude *= crackle.decay;
    }

    if (25.0f * m[1] * inverseSampleRate > rand01 (rngState))
    {
        for (auto& bubble : bubbles)
        {
            if (bubble.amplitude > kGrainFloor)
                continue;
            // Bubble pitch follows the note relative to 130.8 Hz, scaled by SIZE.
            const float r = rand01 (rngState);
            // For example, r = 0.5, m[3] = 0.5 and f = 261.6 give (300 + 500) * 1.25 * 2 = 2000
            // Hz.
            bubble.frequency = (300.0f + 2000.0f * (r * r)) * (0.5f + 1.5f * m[3]) * f / 130.8f;
            // The chirp raises the frequency by a factor of (1 + chirp / sampleRate) each sample,
            // about e^chirp per second, until the cap.
            bubble.chirp = 30.0f + 40.0f * rand01 (rngState);
            bubble.decay = std::exp (-inverseSampleRate / (0.015f + 0.05f * rand01 (rngState)));
            bubble.gain = 0.3f + 0.7f * rand01 (rngState);
            bubble.amplitude = 1.0f;
            bubble.phase = 0.0f;
            break;
        }
    }

    // The cap keeps a rising bubble below Nyquist: 19200 Hz at 48 kHz.
    const float maxBubbleFrequency = 0.4f * sampleRate;
    for (auto& bubble : bubbles)
    {
        if (bubble.amplitude <= kGrainFloor)
            continue;
        bubble.frequency = std::min (maxBubbleFrequency, bubble.frequency * (1.0f + bubble.chirp * inverseSampleRate));
        bubble.phase = wrap (bubble.phase + bubble.frequency * inverseSampleRate);
        sum += 0.5f * sine (bubble.phase) * bubble.amplitude * bubble.gain;
        bubble.amplitude *= bubble.decay;
    }

    float& roarTimer = engineState[FireSlot::roarTimer];
    roarTimer -= inverseSampleRate;
    if (roarTimer <= 0.0f)
    {
        // The roar retargets every 0.1 to 0.4 s and glides toward the target at 6 per second.
        roarTimer = 0.1f + 0.3f * rand01 (rngState);
        engineState[FireSlot::roarTarget] = rand01 (rngState);
    }

    // This noise is drawn every sample, whatever the timer does.
    const float roarNoise = randBipolar (rngState);

    float& roar = engineState[FireSlot::roarValue];
    roar += (engineState[FireSlot::roarTarget] - roar) * std::min (6.0f * inverseSampleRate, 1.0f);

    // Two one-poles at 400 Hz.
    const float c = 2513.2742f * inverseSampleRate;
    float& roarLowPass1 = engineState[FireSlot::roarLowPass1];
    float& roarLowPass2 = engineState[FireSlot::roarLowPass2];
    roarLowPass1 += (roarNoise - roarLowPass1) * c;
    roarLowPass2 += (roarLowPass1 - roarLowPass2) * c;

    // The roar swings the noise gain between 0.5 and 1.
    return 6.0f * m[2] * roarLowPass2 * (0.5f + 0.5f * roar) + sum;
}
