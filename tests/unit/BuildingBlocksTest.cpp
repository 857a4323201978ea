// The voice building blocks: noise generator, PolyBLEP saw, state-variable filter,
// envelope and LFO.

#include "Voice.h"
#include "dsp/BuildingBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// Each xorshift32 call must both return and store the new state. From 1, the first step is 1 ^ (1
// << 13) = 8193. The right shift by 17 changes nothing, and 8193 ^ (8193 << 5) = 270369.
TEST (NoiseGeneratorTest, FollowsXorshift32FromAKnownSeed)
{
    // Marsaglia's xorshift32 (13, 17, 5) from seed 1.
    const uint32_t expected[] = { 270369u, 67634689u, 2647435461u, 307599695u, 2398689233u };

    uint32_t state = 1;
    for (uint32_t value : expected)
    {
        EXPECT_EQ (xorshift32 (state), value);
        EXPECT_EQ (state, value);
    }

    uint32_t uniform = 1, bipolar = 1;
    for (uint32_t value : expected)
    {
        // Only the top 24 bits count, divided by 2^24, so the fraction lies in [0, 1); for 270369
        // that is 1056 / 16777216.
        const float fraction = (float) (value >> 8) / 16777216.0f;
        EXPECT_EQ (rand01 (uniform), fraction);
        EXPECT_EQ (randBipolar (bipolar), 2.0f * fraction - 1.0f);
    }
    // Both states end on the fifth value, so each draw steps its state exactly once.
    EXPECT_EQ (uniform, expected[4]);
    EXPECT_EQ (bipolar, expected[4]);
}

TEST (NoiseGeneratorTest, UniformValuesStayBelowOne)
{
    // 1584200935 steps to 0xFFFFFFFF, the largest state; 3673643993 steps to 0x000000FF.
    uint32_t top = 1584200935u;
    // 0xFFFFFFFF shifts to 16777215, the largest fraction, one step of 2^-24 below 1, so rand01
    // never reaches 1 and randBipolar never reaches +1.
    EXPECT_EQ (rand01 (top), 16777215.0f / 16777216.0f);
    EXPECT_EQ (top, 0xFFFFFFFFu);
    top = 1584200935u;
    const float bipolarTop = randBipolar (top);
    EXPECT_LT (bipolarTop, 1.0f);
    EXPECT_EQ (bipolarTop, 2.0f * (16777215.0f / 16777216.0f) - 1.0f);

    uint32_t bottom = 3673643993u;
    EXPECT_EQ (rand01 (bottom), 0.0f);
    bottom = 3673643993u;
    EXPECT_EQ (randBipolar (bottom), -1.0f);
}

// Zero is a fixed point: shifts and xors of zero give zero, so a zero seed yields zero forever.
TEST (NoiseGeneratorTest, ZeroStateStaysZero)
{
    uint32_t state = 0;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (xorshift32 (state), 0u);
        EXPECT_EQ (rand01 (state), 0.0f);
    }
}

// The expected values fit the two-sided PolyBLEP. At phase 0.1 with increment 0.2, t = 0.5, and
// the ramp 2·0.1 − 1 = −0.8 minus the correction 2t − t² − 1 = −0.25 gives −0.55.
TEST (PolyBlepSawTest, CorrectsOverALimitedIncrement)
{
    const struct
    {
        float phase, increment;
        double expected;
    } cases[] = {
        { 0.3f, 0.7f, -0.28888889 },     // increment limited to 0.45
        { 0.3f, 0.45f, -0.28888889 },
        { 0.8f, 0.7f, 0.29135802 },      // end of the cycle, limited to 0.45
        { 0.000005f, 0.0f, -0.74999 },   // increment 0 acts as 0.00001
        { 0.000005f, -1.0f, -0.74999 },
        { 0.1f, 0.2f, -0.55 },
        { 0.95f, 0.2f, 0.3375 },
        { 0.5f, 0.01f, 0.0 },            // away from the edges: the plain ramp
        { 0.25f, 0.01f, -0.5 },
    };
    for (const auto& c : cases)
    {
        const float y = polyBlepSaw (c.phase, c.increment);
        EXPECT_TRUE (std::isfinite (y));
        EXPECT_NEAR (y, c.expected, 2.0e-5) << "phase " << c.phase << ", increment " << c.increment;
    }
}

namespace
{
// Only k and a1 to a3 are compared, not the integrator states.
void expectSameCoefficients (const Svf& a, const Svf& b)
{
    EXPECT_EQ (a.k, b.k);
    EXPECT_EQ (a.a1, b.a1);
    EXPECT_EQ (a.a2, b.a2);
    EXPECT_EQ (a.a3, b.a3);
}
} // namespace

TEST (SvfTest, CoefficientsFollowCutoffAndResonance)
{
    Svf filter;
    filter.ic1eq = 0.25f;
    filter.ic2eq = -0.5f;
    // The k values in these tests fit k = 2 − 1.97 × resonance: 0.5 gives 1.015, 0 gives 2 and 1
    // gives 0.03. Here each of a2 and a3 is about 0.0655 times the one before.
    filter.setCoefficients (1000.0f, 0.5f, 48000.0f);
    EXPECT_NEAR (filter.k, 1.015f, 1.0e-6f);
    EXPECT_NEAR (filter.a1, 0.93386153f, 1.0e-6f);
    EXPECT_NEAR (filter.a2, 0.06120852f, 1.0e-7f);
    EXPECT_NEAR (filter.a3, 0.0040118184f, 1.0e-8f);
    EXPECT_EQ (filter.ic1eq, 0.25f);   // states untouched
    EXPECT_EQ (filter.ic2eq, -0.5f);

    filter.setCoefficients (1000.0f, 0.0f, 48000.0f);
    EXPECT_EQ (filter.k, 2.0f);
    EXPECT_NEAR (filter.a1, 0.88076016f, 1.0e-6f);
    EXPECT_NEAR (filter.a2, 0.057728072f, 1.0e-7f);
    EXPECT_NEAR (filter.a3, 0.0037836978f, 1.0e-8f);
}

TEST (SvfTest, CutoffAndResonanceAreLimited)
{
    const struct
    {
        float cutoff, resonance, sameCutoff, sameResonance;
    } cases[] = {
        { 5.0f, 0.3f, 20.0f, 0.3f },
        { -100.0f, 0.3f, 20.0f, 0.3f },
        { 30000.0f, 0.3f, 0.45f * 48000.0f, 0.3f },
        { 22000.0f, 0.3f, 0.45f * 48000.0f, 0.3f },
        { 1000.0f, 1.5f, 1000.0f, 1.0f },
        { 1000.0f, -1.0f, 1000.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "cutoff " << c.cutoff << ", resonance " << c.resonance);
        Svf limited, reference;
        limited.setCoefficients (c.cutoff, c.resonance, 48000.0f);
        reference.setCoefficients (c.sameCutoff, c.sameResonance, 48000.0f);
        // Out-of-range settings must tune exactly like their limited ones: cutoff 20 Hz to 0.45 ×
        // rate (21600 Hz at 48 kHz, so 22000 is cut too), resonance 0 to 1.
        expectSameCoefficients (limited, reference);
    }

    Svf filter;
    filter.setCoefficients (1000.0f, 1.5f, 48000.0f);
    EXPECT_NEAR (filter.k, 0.03f, 1.0e-7f);   // 2 - 1.97 in single precision
    filter.setCoefficients (1000.0f, -1.0f, 48000.0f);
    EXPECT_EQ (filter.k, 2.0f);
}

TEST (SvfTest, TickAdvancesTheTrapezoidalIntegrators)
{
    Svf filter;
    filter.k = 1.0f;
    filter.a1 = 0.5f;
    filter.a2 = 0.25f;
    filter.a3 = 0.125f;

    // From zero states, band = a2·1 = 0.25, low = a3·1 = 0.125 and high = 1 − k·0.25 − 0.125 =
    // 0.625. Each integrator then becomes twice its output minus its old value, giving 0.5 and
    // 0.25.
    auto first = filter.tick (1.0f);
    EXPECT_EQ (first.low, 0.125f);
    EXPECT_EQ (first.band, 0.25f);
    EXPECT_EQ (first.high, 0.625f);
    EXPECT_EQ (filter.ic1eq, 0.5f);
    EXPECT_EQ (filter.ic2eq, 0.25f);

    // The input minus ic2eq is now 0.75, so band = 0.5·0.5 + 0.25·0.75 = 0.4375.
    auto second = filter.tick (1.0f);
    EXPECT_EQ (second.low, 0.46875f);
    EXPECT_EQ (second.band, 0.4375f);
    EXPECT_EQ (second.high, 0.09375f);
    EXPECT_EQ (filter.ic1eq, 0.375f);
    EXPECT_EQ (filter.ic2eq, 0.6875f);
}

TEST (SvfTest, UntunedFilterPassesOnlyItsHighOutput)
{
    Svf filter;
    EXPECT_EQ (filter.k, 1.0f);
    for (float x : { 0.7f, -0.3f, 1.0f })
    {
        const auto out = filter.tick (x);
        EXPECT_EQ (out.low, 0.0f);
        EXPECT_EQ (out.band, 0.0f);
        EXPECT_EQ (out.high, x);
    }
}

TEST (EnvelopeTest, CoefficientsUseTheTimeFloorsAndSustainLimits)
{
    Envelope env;
    env.stage = 2;
    env.level = 0.4f;
    // The arguments are attack, decay, sustain, release and rate. Zero times rise to their floors,
    // sustain is held to 1, and stage and level are left alone.
    env.setParameters (0.0f, 0.0f, 1.2f, 0.0f, 48000.0f);
    EXPECT_NEAR (env.attackCoef, 0.059255159f, 1.0e-6f);   // attack 0.0005 s
    EXPECT_NEAR (env.decayCoef, 0.13389575f, 1.0e-6f);     // decay 0.001 s
    EXPECT_NEAR (env.releaseCoef, 0.13389575f, 1.0e-6f);   // release 0.001 s
    EXPECT_EQ (env.sustain, 1.0f);
    EXPECT_EQ (env.stage, 2);
    EXPECT_EQ (env.level, 0.4f);

    env.setParameters (0.25f, 0.001f, -0.3f, 0.5f, 48000.0f);
    // 1 - e^-x for a small x loses digits in single precision.
    EXPECT_NEAR (env.attackCoef, 1.2215920e-4f, 1.0e-7f);
    EXPECT_NEAR (env.releaseCoef, 2.8745868e-4f, 1.0e-7f);
    EXPECT_EQ (env.sustain, 0.0f);
}

TEST (EnvelopeTest, StagesStepAndEndOnTheSteppedLevel)
{
    const struct
    {
        const char* what;
        int stage;
        float level, sustain, coefficient;
        int stageAfter;
        float levelAfter;
    } cases[] = {
        { "attack rises towards 1.3", 1, 0.0f, 0.5f, 0.5f, 1, 0.65f },
        { "attack reaching 1 moves to decay", 1, 0.8f, 0.5f, 0.5f, 2, 1.0f },
        { "attack from the top passes at once", 1, 1.0f, 0.5f, 0.01f, 2, 1.0f },
        { "attack from above the top", 1, 1.2f, 0.5f, 0.01f, 2, 1.0f },
        { "decay falls towards sustain", 2, 1.0f, 0.5f, 0.5f, 2, 0.75f },
        { "decay just above the threshold", 2, 0.502f, 0.5f, 0.1f, 2, 0.5018f },
        { "decay within 0.001 of sustain", 2, 0.5015f, 0.5f, 0.5f, 3, 0.5f },
        { "sustain raised above the level", 2, 0.4f, 0.6f, 0.01f, 3, 0.6f },
        { "sustain follows its level", 3, 0.6f, 0.3f, 0.5f, 3, 0.3f },
        { "release falls", 4, 0.5f, 0.5f, 0.5f, 4, 0.25f },
        { "release ends below 0.00001", 4, 0.00002f, 0.5f, 0.6f, 0, 0.0f },
        { "release above 0.00001 goes on", 4, 0.00003f, 0.5f, 0.6f, 4, 0.000012f },
        { "idle never moves", 0, 0.5f, 0.5f, 0.5f, 0, 0.5f },
    };

    for (const auto& c : cases)
    {
        Envelope env;
        env.stage = c.stage;
        env.level = c.level;
        env.sustain = c.sustain;
        env.attackCoef = env.decayCoef = env.releaseCoef = c.coefficient;
        env.tick();
        EXPECT_EQ (env.stage, c.stageAfter) << c.what;
        EXPECT_NEAR (env.level, c.levelAfter, 1.0e-7f) << c.what;
    }
}

TEST (EnvelopeTest, AttackReachesTheTopInTheAttackTime)
{
    // 0.01 s at 10 kHz: 100 samples.
    Envelope env;
    env.setParameters (0.01f, 1.0f, 0.5f, 1.0f, 10000.0f);
    env.stage = 1;
    int samples = 0;
    // The cap of 1000 stops the loop if attack never ends.
    while (env.stage == 1 && samples < 1000)
    {
        env.tick();
        ++samples;
    }
    EXPECT_GE (samples, 99);
    EXPECT_LE (samples, 102);
    EXPECT_EQ (env.level, 1.0f);
}

TEST (LfoTest, ShapesFollowTheUpdatedPhase)
{
    const struct
    {
        float increment;
        int shape;
        float expected;
    } cases[] = {
        { 0.25f, 0, 1.0f }, { 0.25f, 1, 0.0f }, { 0.25f, 2, -0.5f }, { 0.25f, 3, 1.0f }, { 0.25f, 4, 0.42f },
        { 0.5f, 1, -1.0f }, { 0.5f, 2, 0.0f }, { 0.5f, 3, -1.0f },
        { 0.125f, 0, 0.70710677f }, { 0.75f, 0, -1.0f }, { 0.75f, 1, 0.0f },
        { 0.25f, 7, 0.42f }, { 0.25f, -1, 0.42f },   // unknown shapes hold the random value
    };
    for (const auto& c : cases)
    {
        Lfo lfo;
        lfo.heldValue = 0.42f;
        // The phase advances before the shape is read, so 0.25 from phase 0 gives sine 1, triangle
        // 0, saw 2·0.25 − 1 = −0.5 and square 1. Shape 4, or any unknown shape, gives the held
        // value.
        EXPECT_NEAR (lfo.tick (c.increment, c.shape), c.expected, 1.0e-6f) << "shape " << c.shape << " at " << c.increment;
        EXPECT_EQ (lfo.heldValue, 0.42f) << "no wrap, no draw";
        EXPECT_EQ (lfo.rngState, 12345u);
    }
}

TEST (LfoTest, AWrapDrawsExactlyOneRandomValue)
{
    const struct
    {
        float start, increment, phaseAfter;
    } cases[] = {
        { 0.2f, 2.5f, 0.7f },    // wraps by the whole part, one draw only
        { 0.0f, 1.0f, 0.0f },
        { 0.75f, 0.5f, 0.25f },
    };
    for (const auto& c : cases)
    {
        Lfo lfo;
        lfo.phase = c.start;
        lfo.rngState = 1;
        // A wrap removes the whole part, so 2.7 becomes 0.7, yet it draws only once. From state 1
        // that draw is 270369, and its bipolar value is held and returned by shape 4.
        const float value = lfo.tick (c.increment, 4);
        EXPECT_NEAR (lfo.phase, c.phaseAfter, 1.0e-6f) << c.start << " + " << c.increment;
        EXPECT_EQ (lfo.rngState, 270369u) << "one step of the generator";
        EXPECT_EQ (lfo.heldValue, 2.0f * ((float) (270369u >> 8) / 16777216.0f) - 1.0f);
        EXPECT_EQ (value, lfo.heldValue);
    }

    // The triangle is +1 right after a wrap to 0.
    Lfo lfo;
    lfo.phase = 0.5f;
    EXPECT_EQ (lfo.tick (0.5f, 1), 1.0f);
}

// The engines' fast remainder must give exactly what std::fmod gives, or the sound would change.
TEST (ExactRemainder, MatchesFmodBitForBit)
{
    // One generator seeded at 2024 gives two draws a round. Even rounds scale x to 4000 and odd
    // rounds to 3, and y = 1/(1 + 19r) lies in (0.05, 1].
    uint32_t state = 2024;
    for (int i = 0; i < 200000; ++i)
    {
        const float x = rand01 (state) * (i % 2 == 0 ? 4000.0f : 3.0f);   // note times of up to an hour
        const float y = 1.0f / (1.0f + 19.0f * rand01 (state));          // repeat periods of LASER ZAP
        const float expected = std::fmod (x, y);
        const float actual = engine::exactRemainder (x, y);
        // memcmp compares bit patterns, so −0 against +0 fails where == would pass; ASSERT stops
        // at the first mismatch.
        ASSERT_EQ (std::memcmp (&expected, &actual, sizeof (float)), 0) << "x " << x << " y " << y;
    }
    // The edges are a zero dividend, x equal to y, divisors not exact in a float, and x below y,
    // whose remainder is x itself.
    for (const auto& [x, y] : std::vector<std::pair<float, float>> { { 0.0f, 0.05f }, { 0.05f, 0.05f }, { 1.0f, 0.1f },
                                                                      { 3.0f, 1.0f / 3.0f }, { 1e-7f, 0.5f } })
        EXPECT_EQ (engine::exactRemainder (x, y), std::fmod (x, y)) << x << " " << y;
}
