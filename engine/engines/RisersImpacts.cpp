// The RISERS+IMPACTS engines: RISER, IMPACT and REVERSE SWELL.

#include "../Voice.h"

using namespace engine;

namespace
{
// RISER: six detuned saws plus a band of noise whose centre climbs with progress.
namespace RiserSlot
{
enum : int { firstSaw = 0, numSaws = 6, tremolo = 6 };   // slot 7 gets a start value but is never read
}

// IMPACT: a falling sub thump over twice low-passed noise.
namespace ImpactSlot
{
enum : int { thump = 0, noiseLowPass1 = 8, noiseLowPass2 = 9 };
}

// REVERSE SWELL: four partials and band noise that grow until fxTime, then a smack.
namespace SwellSlot
{
enum : int { firstPartial = 0, numPartials = 4, smackThump = 5 };
}

constexpr float kSwellPartialRatios[SwellSlot::numPartials] = { 1.0f, 1.5f, 2.0f, 3.0f };

constexpr int kNoiseBandFilter = 0;
} // namespace

// One draw per sample.
float Voice::renderRiser (float f, const float* m) noexcept
{
    const float p = progress;

    // Starts up to four octaves below the note and arrives at it when the effect time ends.
    const float base = std::exp2 (-4.0f * m[0] * std::pow (1.0f - p, 1.5f)) * f;
    const float detune = 0.06f * m[2] * (p + 0.2f);

    float sum = 0.0f;
    for (int j = 0; j < RiserSlot::numSaws; ++j)
    {
        const float increment = (1.0f + ((float) j - 2.5f) * detune) * base * inverseSampleRate;
        sum += polyBlepSaw (advance (engineState[RiserSlot::firstSaw + j], increment), increment);
    }

    Svf& noiseFilter = engineFilters[kNoiseBandFilter];
    if (updateFilter)
        noiseFilter.setCoefficients (200.0f * std::exp2 (6.0f * p), 0.7f, sampleRate);

    const float band = noiseFilter.band (randBipolar (rngState));

    const float tremoloPhase = advance (engineState[RiserSlot::tremolo], (3.0f + 30.0f * m[3] * (p * p)) * inverseSampleRate);
    const float mix = (1.0f - 0.5f * m[1]) * 0.16f * sum + 0.4f * m[1] * band;
    const float tremolo = 1.0f - 0.5f * m[3] * (0.5f * sine (tremoloPhase) + 0.5f);

    return tremolo * mix * (0.05f + 0.95f * (p * p));
}

// One draw per sample.
float Voice::renderImpact (float f, const float* m) noexcept
{
    const float t = noteTime;
    const float decayTime = 0.3f + 5.7f * m[1];

    // An octave below the note, starting five times higher.
    const float thumpIncrement = (1.0f + 4.0f * std::exp (-25.0f * t)) * 0.5f * f * inverseSampleRate;
    const float thump = advance (engineState[ImpactSlot::thump], thumpIncrement);

    const float noise = randBipolar (rngState);

    // The body's corner closes from 40 + 4000 * AIR Hz towards 40 Hz.
    const float c = std::min ((40.0f + 4000.0f * m[3] * std::exp (-t / (0.7f * decayTime))) * dsp::kTwoPi * inverseSampleRate,
                              0.99f);
    float& lowPass1 = engineState[ImpactSlot::noiseLowPass1];
    float& lowPass2 = engineState[ImpactSlot::noiseLowPass2];
    lowPass1 += (noise - lowPass1) * c;
    lowPass2 += (lowPass1 - lowPass2) * c;

    return 3.0f * std::exp (-t / decayTime) * lowPass2
           + std::exp (-t / (0.5f * decayTime)) * sine (thump) * (0.4f + 0.9f * m[0])
           + 1.2f * m[2] * std::exp (-t / 0.004f) * noise;
}

// One draw per sample while swelling, two once the smack has begun.
float Voice::renderReverseSwell (float f, const float* m) noexcept
{
    const float t = noteTime;
    const float p = progress;
    const bool swelling = fxTime > t;
    const float curve = std::pow (p, 1.0f + 3.0f * m[2]);

    // Filter and partials keep running through the smack so the stream of draws stays the same.
    Svf& noiseFilter = engineFilters[kNoiseBandFilter];
    if (updateFilter)
        noiseFilter.setCoefficients (1200.0f * std::exp2 (6.0f * p * m[1]), 0.6f, sampleRate);

    const float band = noiseFilter.band (randBipolar (rngState));

    const float base = std::exp2 (2.0f * p * m[1]) * f;
    float partialSum = 0.0f;
    for (int j = 0; j < SwellSlot::numPartials; ++j)
        partialSum += sine (advance (engineState[SwellSlot::firstPartial + j],
                                     kSwellPartialRatios[j] * base * inverseSampleRate));
    const float partials = 0.25f * partialSum;

    if (swelling)
    {
        // The last 2 ms fade out so the cut into the smack does not click.
        return ((1.0f - m[0]) * 0.5f * band + m[0] * 1.2f * partials) * curve * std::min (500.0f * (fxTime - t), 1.0f);
    }

    const float u = t - fxTime;
    const float smackIncrement = (1.0f + 3.0f * std::exp (-20.0f * u)) * 0.5f * f * inverseSampleRate;
    const float smack = advance (engineState[SwellSlot::smackThump], smackIncrement);
    const float smackNoise = randBipolar (rngState);
    return (sine (smack) + 0.8f * smackNoise) * std::exp (-u / 0.15f) * m[3] * 1.5f;
}
