#pragma once

// The small per-sample pieces that voices and engine generators are built from.
// All single precision, all state in plain fields: nothing allocates or locks.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dsp
{
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kPi = 3.1415927f;

// x limited to lo..hi. NaN fails every comparison and lands on lo, so a value that went wrong
// upstream can never carry NaN into an index, a table look-up or a filter state.
constexpr float clamp (float x, float lo, float hi) noexcept
{
    return x > lo ? (x < hi ? x : hi) : lo;
}

// An audio sample limited to -limit..limit. NaN becomes silence, not a full-scale offset.
constexpr float clampSample (float x, float limit) noexcept
{
    return x >= -limit ? (x < limit ? x : limit) : (x < -limit ? -limit : 0.0f);
}
} // namespace dsp

// Marsaglia's xorshift32 (13, 17, 5). A state of 0 never leaves 0, so seeds avoid it.
inline uint32_t xorshift32 (uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The top 24 bits as a fraction: 0 <= value < 1.
inline float rand01 (uint32_t& state) noexcept
{
    return (float) (xorshift32 (state) >> 8) * 5.9604645e-08f;
}

inline float randBipolar (uint32_t& state) noexcept
{
    return 2.0f * rand01 (state) - 1.0f;
}

// Sawtooth with a polynomial band-limited step; t is the already wrapped phase.
inline float polyBlepSaw (float t, float dt) noexcept
{
    dt = dsp::clamp (dt, 0.00001f, 0.45f);
    float y = 2.0f * t - 1.0f;
    if (t < dt)
    {
        const float u = t / dt;
        y -= 2.0f * u - u * u - 1.0f;
    }
    else if (t > 1.0f - dt)
    {
        const float u = (t - 1.0f) / dt;
        y -= u * u + 2.0f * u + 1.0f;
    }
    return y;
}

// Trapezoidal-integrator state-variable filter (low, band and high at once).
struct Svf
{
    float ic1eq = 0.0f;
    float ic2eq = 0.0f;
    float k = 1.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;

    struct Outputs
    {
        float low, band, high;
    };

    void setCoefficients (float cutoff, float resonance, float sampleRate) noexcept
    {
        cutoff = dsp::clamp (cutoff, 20.0f, 0.45f * sampleRate);
        const float g = std::tan (dsp::kPi * cutoff / sampleRate);
        resonance = dsp::clamp (resonance, 0.0f, 1.0f);
        k = 2.0f - 1.97f * resonance;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    Outputs tick (float x) noexcept
    {
        const float d = x - ic2eq;
        const float b = a1 * ic1eq + a2 * d;
        const float l = ic2eq + a2 * ic1eq + a3 * d;
        ic1eq = 2.0f * b - ic1eq;
        ic2eq = 2.0f * l - ic2eq;
        return { l, b, x - k * b - l };
    }

    // The band output alone, as the engines use it.
    float band (float x) noexcept { return tick (x).band; }
};

// One-pole ADSR. The attack aims past 1 (at 1.3) so that it reaches 1 in the attack time.
struct Envelope
{
    enum Stage : int
    {
        idle = 0,
        attack = 1,
        decay = 2,
        sustainStage = 3,
        release = 4
    };

    int stage = idle;
    float level = 0.0f;
    float sustain = 0.7f;
    float attackCoef = 0.01f;
    float decayCoef = 0.01f;
    float releaseCoef = 0.01f;

    void setParameters (float attackTime, float decayTime, float sustainLevel, float releaseTime, float sampleRate) noexcept
    {
        attackCoef = 1.0f - std::exp (-1.466f / (std::max (0.0005f, attackTime) * sampleRate));
        decayCoef = 1.0f - std::exp (-6.9f / (std::max (0.001f, decayTime) * sampleRate));
        releaseCoef = 1.0f - std::exp (-6.9f / (std::max (0.001f, releaseTime) * sampleRate));
        sustain = dsp::clamp (sustainLevel, 0.0f, 1.0f);
    }

    void tick() noexcept
    {
        switch (stage)
        {
            case attack:
                level += (1.3f - level) * attackCoef;
                if (level >= 1.0f)
                {
                    level = 1.0f;
                    stage = decay;
                }
                break;
            case decay:
                level += (sustain - level) * decayCoef;
                if (level <= sustain + 0.001f)
                {
                    level = sustain;
                    stage = sustainStage;
                }
                break;
            case sustainStage:
                level = sustain;
                break;
            case release:
                level -= level * releaseCoef;
                if (level < 0.00001f)
                {
                    level = 0.0f;
                    stage = idle;
                }
                break;
            default:
                break;
        }
    }
};

// Low-frequency oscillator; the random shape redraws once per phase wrap.
struct Lfo
{
    float phase = 0.0f;
    float heldValue = 0.0f;
    uint32_t rngState = 12345;

    float tick (float increment, int shape) noexcept
    {
        phase += increment;
        if (phase >= 1.0f)
        {
            phase -= std::floor (phase);
            heldValue = randBipolar (rngState);
        }

        switch (shape)   // the LfoShape choices
        {
            case 0: return std::sin (dsp::kTwoPi * phase);          // sine
            case 1: return std::abs (phase - 0.5f) * 4.0f - 1.0f;   // triangle
            case 2: return 2.0f * phase - 1.0f;                     // saw
            case 3: return phase < 0.5f ? 1.0f : -1.0f;             // square
            default: return heldValue;                              // random, and anything else
        }
    }
};
