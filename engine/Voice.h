#pragma once

#include "EngineParams.h"
#include "dsp/BuildingBlocks.h"

#include <cstdint>
#include <limits>

// A crackle grain of FIRE & WATER: a decaying burst of one-pole filtered noise.
struct Crackle
{
    float amplitude = 0.0f;
    float decay = 0.99f;
    float state = 0.0f;
    float coefficient = 0.5f;
    float gain = 0.0f;
};

// A bubble grain of FIRE & WATER: a decaying sine that chirps upwards.
struct Bubble
{
    float amplitude = 0.0f;
    float phase = 0.0f;
    float frequency = 0.0f;
    float chirp = 0.0f;
    float decay = 0.99f;
    float gain = 0.0f;
};

// One sounding note: the engine generator of the selected engine followed by the
// shared voice section (glide, LFOs, random source, matrix, drive, filter, envelopes, pan).
// Plain data without pointers; everything runs on the audio thread.
struct Voice
{
    static constexpr int numEngineSlots = 24;
    static constexpr int delayLength = 8192;
    static constexpr int numGrains = 6;

    int note = -1;
    uint32_t startOrder = 0;
    bool keyDown = false;
    float sampleRate = 44100.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    float noteTime = 0.0f;          // seconds since the start, derived from elapsedSamples
    uint64_t elapsedSamples = 0;    // the note's clock: exact for as long as a note can be held
    float progress = 0.0f;
    float fxTime = 4.0f;
    float velocity = 1.0f;
    float frequency = 440.0f;
    float targetFrequency = 440.0f;
    float macroOffsets[4] = {};
    float macroValues[4] = {};
    float pitchOffset = 0.0f;
    float panOffset = 0.0f;
    int sampleCounter = 0;
    bool updateFilter = false;
    uint32_t rngState = 12345;
    Lfo lfo1;
    Lfo lfo2;
    float randomPhase = 0.0f;
    float randomValue = 0.0f;
    float randomTarget = 0.0f;
    float modSums[ModDest::count] = {};
    Envelope ampEnv;
    Envelope filterEnv;
    Svf filter1;
    Svf filter2;
    int filterType = 0;
    float engineState[numEngineSlots] = {};
    int holdCounter = 0;
    Svf engineFilters[3];
    float delayLine[delayLength] = {};
    int delayWriteIndex = 0;
    Crackle crackles[numGrains];
    Bubble bubbles[numGrains];

    // The last results of the per-sample pitch factor and pan gains. Their inputs mostly
    // repeat from sample to sample; reusing the result saves the maths and changes nothing.
    struct PitchFactorCache
    {
        float semitones = std::numeric_limits<float>::quiet_NaN();
        float factor = 1.0f;

        float get (float newSemitones) noexcept
        {
            if (newSemitones != semitones)
            {
                semitones = newSemitones;
                factor = std::exp2 (newSemitones / 12.0f);
            }
            return factor;
        }
    } pitchCache;

    // The last power of a macro value for one engine's exponent curve.
    struct PowerCache
    {
        float exponent = std::numeric_limits<float>::quiet_NaN();
        float power = 1.0f;

        float get (float base, float newExponent) noexcept
        {
            if (newExponent != exponent)
            {
                exponent = newExponent;
                power = std::pow (base, newExponent);
            }
            return power;
        }
    } laserDecayPower, sirenRatePower;

    struct PanGainCache
    {
        float theta = std::numeric_limits<float>::quiet_NaN();
        float left = 0.0f;
        float right = 0.0f;

        const PanGainCache& get (float newTheta) noexcept
        {
            if (newTheta != theta)
            {
                theta = newTheta;
                left = std::cos (newTheta);
                right = std::sin (newTheta);
            }
            return *this;
        }
    } panCache;

    bool isSounding() const noexcept { return ampEnv.stage != Envelope::idle; }

    // Sets the note's clock. Time is counted in samples and converted when read, so it keeps
    // its precision however long a note is held; a float sum of sample periods would not.
    void setElapsedSamples (uint64_t samples) noexcept
    {
        elapsedSamples = samples;
        noteTime = (float) preciseNoteTime();
    }

    // The clock in double precision, for generators whose timing must not coarsen with time.
    double preciseNoteTime() const noexcept { return (double) elapsedSamples / (double) sampleRate; }

    void startNote (int noteNumber, float noteVelocity, const EngineParams& p, float glideStart, uint32_t seed) noexcept;
    void stopNote() noexcept;

    // Ends the note at once, without a release: the voice is free afterwards.
    void silence() noexcept;

    // Adds numSamples of this voice into left and right; returns early when the release ends.
    void render (float* left, float* right, int numSamples, const EngineParams& p) noexcept;

    float renderEngine (int engine, float f, const float* macros) noexcept;

    float renderLaserZap (float f, const float* m) noexcept;
    float renderSiren (float f, const float* m) noexcept;
    float renderTeleport (float f, const float* m) noexcept;
    float renderRiser (float f, const float* m) noexcept;
    float renderImpact (float f, const float* m) noexcept;
    float renderReverseSwell (float f, const float* m) noexcept;
    float renderRobotVoice (float f, const float* m) noexcept;
    float renderAlienComms (float f, const float* m) noexcept;
    float renderBioMachine (float f, const float* m) noexcept;
    float renderGlitch (float f, const float* m) noexcept;
    float renderStorm (float f, const float* m) noexcept;
    float renderFireAndWater (float f, const float* m) noexcept;
};

// Helpers shared by the engine generators.
namespace engine
{
inline float wrap (float x) noexcept { return x - std::floor (x); }
inline float sine (float x) noexcept { return std::sin (dsp::kTwoPi * x); }

// Advances a phase slot by an increment in cycles per sample and returns the new phase.
inline float advance (float& phase, float increment) noexcept
{
    phase = wrap (phase + increment);
    return phase;
}

// std::fmod for non-negative x and positive y, without the library's slow loop: the quotient is
// formed in double precision, where q * y and x - q * y are exact, so the remainder is the very
// value fmod returns, rounded to float.
inline float exactRemainder (double x, float y) noexcept
{
    const double divisor = y;
    double q = std::floor (x / divisor);
    double r = x - q * divisor;
    if (r < 0.0)
        r += divisor;
    else if (r >= divisor)
        r -= divisor;
    return (float) r;
}

// Quantises x to `levels` steps, rounding halves away from zero.
inline float crush (float x, float levels) noexcept { return std::round (x * levels) / levels; }

// The rational soft clipper shared by the output stage, drive and the waveguide loop:
// odd, slope 1 at 0, exactly +-1 at +-3; NaN comes out as silence.
inline float softClip (float x) noexcept
{
    x = dsp::clampSample (x, 3.0f);
    const float x2 = x * x;
    return x * (x2 + 27.0f) / (9.0f * x2 + 27.0f);
}
} // namespace engine
