/*
 * Starts, releases, silences and renders one note of the synth. startNote resets every piece of
 * per-note state, seeds three random streams from one seed, draws the chaos and spread offsets,
 * primes the engine slots that some engines need, and tunes the filters and envelopes. render then
 * runs the shared voice section sample by sample: glide, two LFOs whose rates follow the previous
 * sample's matrix sums, a smoothed random source, the modulation matrix, pitch, macro smoothing,
 * the engine generator chosen by renderEngine, drive, a filter retuned every eighth sample, the
 * amp envelope and constant-power pan. Output is added into the caller's buffers, and rendering
 * stops once the amp envelope goes idle.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr float clamp01 (float x) noexcept { return dsp::clamp (x, 0.0f, 1.0f); }

// A seed of 0 would freeze a xorshift generator.
constexpr uint32_t nonZeroSeed (uint32_t seed) noexcept { return seed != 0 ? seed : 0x9E3779B9u; }

// Which matrix sources swing both ways (mapped to 0..1 before an amp route).
constexpr bool kBipolarSource[ModSource::count] = { true, true, true, false, false, false, false, false, true, true };

// 2^(3 x sum): an unmodulated rate (sum 0) keeps its factor of exactly 1 without the exponential.
inline float rateFactor (float modulationSum) noexcept
{
    // For example, a sum of 0.5 gives 2^1.5 ≈ 2.83 times the rate, and a sum of -1/3 gives half
    // the rate.
    return modulationSum != 0.0f ? std::exp2 (3.0f * modulationSum) : 1.0f;
}

namespace EngineIndex
{
enum : int { riser = 3, alienComms = 7, glitch = 9, storm = 10 };
}
} // namespace

void Voice::startNote (int noteNumber, float noteVelocity, const EngineParams& p, float glideStart, uint32_t seed) noexcept
{
    note = noteNumber;
    keyDown = true;
    setElapsedSamples (0);
    velocity = noteVelocity;
    sampleCounter = 0;

    // Equal temperament around note 69 at 440 Hz: note 81 gives 880 Hz and note 57 gives 220 Hz.
    targetFrequency = 440.0f * std::exp2 ((float) (noteNumber - 69) / 12.0f);
    // The voice glides only when a start frequency is given and the glide time is above the
    // threshold; otherwise it starts on pitch.
    frequency = (glideStart > 0.0f && p.glide > 0.0005f) ? glideStart : targetFrequency;

    // Each stream is derived from the one seed by its own multiplier, so the two LFOs and the main
    // stream do not repeat each other's draws.
    const uint32_t mainSeed = nonZeroSeed (seed * 0x9E3779B1u + 1u);
    const uint32_t lfo1Seed = nonZeroSeed (seed * 40503u + 7u);
    const uint32_t lfo2Seed = nonZeroSeed (seed * 69069u + 3u);

    lfo1.phase = lfo2.phase = 0.0f;
    randomPhase = 0.0f;
    randomValue = 0.0f;

    lfo1.rngState = lfo1Seed;
    lfo1.heldValue = randBipolar (lfo1.rngState);
    lfo2.rngState = lfo2Seed;
    lfo2.heldValue = randBipolar (lfo2.rngState);
    rngState = mainSeed;
    randomTarget = randBipolar (rngState);

    // Cleared so that the first sample's LFO rates are unmodulated (rateFactor of 0 is exactly 1).
    std::fill (std::begin (modSums), std::end (modSums), 0.0f);

    // Chaos and spread: the draws happen even when their amounts are 0, so the
    // engines' random streams do not depend on those knobs.
    for (int i = 0; i < 4; ++i)
    {
        // With chaos 0.5, a draw of 1 shifts a macro by 0.175 and the pitch by 1 semitone.
        macroOffsets[i] = randBipolar (rngState) * p.chaos * 0.35f;
        // Set directly, so the smoothing in render does not ramp up from the previous note's
        // values.
        macroValues[i] = clamp01 (macroOffsets[i] + p.macros[i]);
    }
    pitchOffset = 2.0f * p.chaos * randBipolar (rngState);
    panOffset = p.spread * randBipolar (rngState);

    std::fill (std::begin (engineState), std::end (engineState), 0.0f);
    std::fill (std::begin (delayLine), std::end (delayLine), 0.0f);
    for (auto& c : crackles)
        c = Crackle {};
    for (auto& b : bubbles)
        b = Bubble {};
    for (auto& f : engineFilters)
        f.ic1eq = f.ic2eq = 0.0f;   // the coefficients of the last retune stay
    delayWriteIndex = 0;
    holdCounter = 0;

    switch (p.engine)
    {
        case EngineIndex::riser:
            for (int slot = 0; slot < 8; ++slot)
                engineState[slot] = rand01 (rngState);
            break;
        case EngineIndex::alienComms: engineState[12] = 1.0f; break;
        case EngineIndex::glitch: engineState[8] = 1.0f; break;
        case EngineIndex::storm: engineState[11] = 1.0f; break;
        default: break;
    }

    // Until the first retune on an eighth sample, both filters run at the base cutoff and
    // resonance, with no envelope or matrix applied.
    filter1.ic1eq = filter1.ic2eq = 0.0f;
    filter2.ic1eq = filter2.ic2eq = 0.0f;
    filterType = p.filterType;
    filter1.setCoefficients (p.cutoff, p.resonance, sampleRate);
    filter2.setCoefficients (p.cutoff, 0.5f * p.resonance, sampleRate);

    ampEnv.setParameters (p.ampAttack, p.ampDecay, p.ampSustain, p.ampRelease, sampleRate);
    filterEnv.setParameters (p.filterAttack, p.filterDecay, p.filterSustain, p.filterRelease, sampleRate);

    // A restarted voice rises from the level it had, so stealing does not click.
    ampEnv.stage = Envelope::attack;
    filterEnv.stage = Envelope::attack;
    // Unlike the amp envelope, the filter envelope always restarts from 0.
    filterEnv.level = 0.0f;
}

void Voice::stopNote() noexcept
{
    keyDown = false;
    // The idle check keeps an envelope that has already finished from going back into release.
    if (ampEnv.stage != Envelope::idle)
        ampEnv.stage = Envelope::release;
    if (filterEnv.stage != Envelope::idle)
        filterEnv.stage = Envelope::release;
}

void Voice::silence() noexcept
{
    keyDown = false;
    // Unlike stopNote, both envelopes drop to idle and level 0 at once, so isSounding turns false
    // immediately.
    ampEnv.stage = Envelope::idle;
    ampEnv.level = 0.0f;
    filterEnv.stage = Envelope::idle;
    filterEnv.level = 0.0f;
}

void Voice::render (float* left, float* right, int numSamples, const EngineParams& p) noexcept
{
    // Read on every call so that knob changes reach held notes; this happens before the early
    // return, so even a zero-length call takes them.
    ampEnv.setParameters (p.ampAttack, p.ampDecay, p.ampSustain, p.ampRelease, sampleRate);
    filterEnv.setParameters (p.filterAttack, p.filterDecay, p.filterSustain, p.filterRelease, sampleRate);
    fxTime = std::max (0.05f, p.fxTime);
    // One-pole glide: exp(-4.6) ≈ 0.01, so the frequency covers 99% of the distance in p.glide
    // seconds. With 0.1 s at 44100 Hz the coefficient is about 0.00104.
    const float glideCoef = p.glide > 0.0005f ? 1.0f - std::exp (-4.6f * inverseSampleRate / p.glide) : 1.0f;

    if (numSamples <= 0)
        return;

    // Sensitivity 0 gives a gain of 1 at every velocity; with sensitivity 0.5 and velocity 0.4 the
    // gain is 0.7.
    const float velocityGain = p.velocitySensitivity * velocity + (1.0f - p.velocitySensitivity);
    const float pitchEnvTime = std::max (0.001f, p.pitchEnvTime);
    const float keyValue = (float) note / 127.0f;
    // Clamped to 1 so that a high rate makes the value jump to its target instead of overshooting
    // it.
    const float randomCoef = clamp01 (8.0f * p.randomRate * inverseSampleRate);

    for (int i = 0; i < numSamples; ++i)
    {
        // Only the counter's value modulo 8 matters, so let it wrap without overflow.
        sampleCounter = (int) ((uint32_t) sampleCounter + 1u);
        updateFilter = (sampleCounter & 7) == 0;
        frequency += (targetFrequency - frequency) * glideCoef;

        // modSums still holds the previous sample's sums here.
        const float l1 = lfo1.tick (rateFactor (modSums[ModDest::lfo1Rate]) * p.lfoRate * inverseSampleRate, p.lfoShape);
        const float l2 = lfo2.tick (rateFactor (modSums[ModDest::lfo2Rate]) * p.lfo2Rate * inverseSampleRate, p.lfo2Shape);

        // The phase counts down from 1, so a new target is drawn every 1/randomRate seconds.
        randomPhase -= p.randomRate * inverseSampleRate;
        if (randomPhase <= 0.0f)
        {
            randomPhase += 1.0f;
            randomTarget = randBipolar (rngState);
        }
        randomValue += (randomTarget - randomValue) * randomCoef;

        const float sources[ModSource::count] = { l1, l2, randomValue, ampEnv.level, filterEnv.level,
                                                  velocity, keyValue, p.wheel, p.joyX, p.joyY };

        float sums[ModDest::count] = {};
        for (int r = 0; r < p.numRoutes; ++r)
        {
            const ModRoute& route = p.routes[r];
            float u = sources[route.source];
            if (route.destination == ModDest::amp)
            {
                // Amp routes only attenuate: full gain at one end of the source's travel.
                if (kBipolarSource[route.source])
                    u = (u + 1.0f) * 0.5f;
                if (route.amount > 0.0f)
                    u = u - 1.0f;
                sums[ModDest::amp] += route.amount * u;
            }
            else
            {
                sums[route.destination] += u * route.amount;
            }
        }
        // Kept so that the next sample's LFO rates can use these sums.
        std::copy (std::begin (sums), std::end (sums), std::begin (modSums));

        const float lfoOut = l1 * p.lfoDepth;

        // With no pitch envelope its term is exactly 0, so the exponential can be skipped.
        const float pitchEnvelope = p.pitchEnvAmount != 0.0f ? p.pitchEnvAmount * std::exp (-noteTime / pitchEnvTime) : 0.0f;
        float semitones = pitchEnvelope + p.bendSemitones + p.tune + pitchOffset + 24.0f * sums[ModDest::pitch];
        if (p.lfoDest == LfoDest::pitch)
            semitones += 12.0f * lfoOut;
        float f = pitchCache.get (semitones) * frequency;
        // Keeps the engine between 8 Hz and 40% of the sample rate, whatever pitch modulation adds
        // up to.
        f = dsp::clamp (f, 8.0f, 0.4f * sampleRate);

        for (int m = 0; m < 4; ++m)
        {
            float target = macroOffsets[m] + p.macros[m] + 0.6f * sums[m];
            if (p.wheelDest == m)
                target += p.wheel;
            if ((m == 0 && p.lfoDest == LfoDest::macro1) || (m == 1 && p.lfoDest == LfoDest::macro2))
                target += 0.5f * lfoOut;
            target = clamp01 (target);
            // Each macro moves 1% of the way to its target per sample, which smooths jumps from
            // the matrix, the wheel and the LFO.
            macroValues[m] += (target - macroValues[m]) * 0.01f;
        }

        // Runs from 0 to 1 over fxTime; the 0.05 s floor set in render keeps the division from
        // reaching zero.
        progress = clamp01 (noteTime / fxTime);

        float s = renderEngine (p.engine, f, macroValues);

        const float driveAmount = clamp01 (p.drive + 0.6f * sums[ModDest::drive]);
        // Drive 0 leaves the level as it is; drive 1 multiplies the input by 9 before the clipper
        // and divides the result by 1.5.
        s = engine::softClip (s * (1.0f + 8.0f * driveAmount)) / (1.0f + 0.5f * driveAmount);

        // Ticked before the retune so the cutoff uses this sample's envelope level.
        filterEnv.tick();

        if (updateFilter)
        {
            // For example, note 72 with full key tracking adds 1 octave, and a filter envelope
            // amount of 1 at full level adds 5 more.
            float octaves = (float) (note - 60) * p.keyTrack / 12.0f + 5.0f * p.filterEnvAmount * filterEnv.level
                            + 4.0f * sums[ModDest::cutoff];
            if (p.lfoDest == LfoDest::filter)
                octaves += 3.0f * lfoOut;
            const float cutoff = p.cutoff * std::exp2 (octaves);
            const float resonance = clamp01 (p.resonance + 0.5f * sums[ModDest::reso]);
            filterType = p.filterType;
            filter1.setCoefficients (cutoff, resonance, sampleRate);
            filter2.setCoefficients (cutoff, 0.5f * resonance, sampleRate);
        }

        const auto out = filter1.tick (s);
        float y;
        switch (filterType)
        {
            case FilterType::lp12: y = out.low; break;
            case FilterType::lp24: y = filter2.tick (out.low).low; break;
            case FilterType::band: y = 1.5f * filter1.k * out.band; break;
            case FilterType::high: y = out.high; break;
            default: y = out.low + out.high; break;   // notch, and anything else
        }
        y = dsp::clampSample (y, 8.0f);

        ampEnv.tick();

        float gain = velocityGain * ampEnv.level;
        if (p.lfoDest == LfoDest::amp)
            gain *= 1.0f - (lfoOut + p.lfoDepth) * 0.5f;
        gain *= clamp01 (1.0f + sums[ModDest::amp]);

        float pan = sums[ModDest::pan] + panOffset;
        if (p.lfoDest == LfoDest::pan)
            pan += lfoOut;
        // Maps pan -1..1 onto 0..π/2: hard left gives cos 0 = 1 and sin 0 = 0, and centre gives
        // about 0.707 on each side, which keeps the power constant.
        const auto& panGains = panCache.get ((dsp::clamp (pan, -1.0f, 1.0f) + 1.0f) * 0.7853982f);
        left[i] += panGains.left * y * gain;
        right[i] += panGains.right * y * gain;

        // The clock advances after the sample, so the first sample of a note sees noteTime 0.
        setElapsedSamples (elapsedSamples + 1);

        if (ampEnv.stage == Envelope::idle)
            return;
    }
}

float Voice::renderEngine (int engineIndex, float f, const float* m) noexcept
{
    // Anything outside 0..10, a negative index included, plays FIRE & WATER.
    switch ((unsigned) engineIndex)
    {
        case 0: return renderLaserZap (f, m);
        case 1: return renderSiren (f, m);
        case 2: return renderTeleport (f, m);
        case 3: return renderRiser (f, m);
        case 4: return renderImpact (f, m);
        case 5: return renderReverseSwell (f, m);
        case 6: return renderRobotVoice (f, m);
        case 7: return renderAlienComms (f, m);
        case 8: return renderBioMachine (f, m);
        case 9: return renderGlitch (f, m);
        case 10: return renderStorm (f, m);
        default: return renderFireAndWater (f, m);
    }
}
