// A voice: note start (seeds, draws, start values, glide), release, rendering, and the
// LASERS engine generators.

#include "Voice.h"

#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Checks a heap-allocated Voice by driving it through startNote, stopNote and render and comparing
// its public state with values recomputed here from the same formulas. The areas covered are the
// seeding and order of random draws at note start, frequencies, filter and envelope coefficients,
// modulation-matrix sums, gain, pan and drive. Shared helpers build a neutral EngineParams
// snapshot, step an xorshift32 state by hand, and render two voices side by side so that a route's
// effect shows up as a sample ratio. The last group calls renderLaserZap, renderSiren and
// renderTeleport directly on a voice whose elapsed time and progress are set by hand, then traces
// one output sample through the formula.
constexpr double kTwoPi = 6.283185307179586;

// A voice lives on the heap: its delay line makes it large.
std::unique_ptr<Voice> makeVoice (float sampleRate = 48000.0f)
{
    auto voice = std::make_unique<Voice>();
    // The rate and its reciprocal are set together so that they agree; at the default 48000 the
    // reciprocal is about 2.08e-5 seconds per sample.
    voice->sampleRate = sampleRate;
    voice->inverseSampleRate = 1.0f / sampleRate;
    return voice;
}

// Neutral parameters: no chaos, no spread, macros 0, so the engines run predictably.
EngineParams plainParams (int engine = 0)
{
    // Fields not touched here keep the defaults EngineParams gives them, and each test overrides
    // only what its case needs, so a failure points at the field that case changed.
    EngineParams p;
    p.engine = engine;
    for (auto& m : p.macros)
        m = 0.0f;
    p.spread = 0.0f;
    p.chaos = 0.0f;
    return p;
}

// Works on a copy, so the caller's state is untouched; with steps 0 the input comes back
// unchanged. For example, stepped(mainSeed, 7) is the main state after the seven draws a note
// start makes.
uint32_t stepped (uint32_t state, int steps)
{
    for (int i = 0; i < steps; ++i)
        xorshift32 (state);
    return state;
}

// Two channel buffers of equal length, prefilled with a sentinel value so a test can see which
// samples a render call left as they were.
struct Stereo
{
    std::vector<float> left, right;
    explicit Stereo (int n, float fill = 0.0f) : left ((size_t) n, fill), right ((size_t) n, fill) {}
};

// A fresh Svf tuned with the same cutoff, resonance and rate must give bit-identical k, a1, a2 and
// a3, so exact equality is used; the integrator states ic1eq and ic2eq are not compared.
void expectSameCoefficients (const Svf& actual, float cutoff, float resonance, float sampleRate)
{
    Svf expected;
    expected.setCoefficients (cutoff, resonance, sampleRate);
    EXPECT_EQ (actual.k, expected.k);
    EXPECT_EQ (actual.a1, expected.a1);
    EXPECT_EQ (actual.a2, expected.a2);
    EXPECT_EQ (actual.a3, expected.a3);
}
} // namespace

// Each row gives a counter seed and the three states expected from it: the main generator and the
// two LFO generators each apply their own multiply-add to the seed, and a result of zero is
// replaced by a fixed constant.
TEST (VoiceStartTest, SeedsTheThreeGeneratorsFromTheCounter)
{
    const struct
    {
        uint32_t seed, mainSeed, lfo1Seed, lfo2Seed;
    } cases[] = {
        { 2u, 2u * 0x9E3779B1u + 1u, 2u * 40503u + 7u, 2u * 69069u + 3u },
        { 123456u, 123456u * 0x9E3779B1u + 1u, 123456u * 40503u + 7u, 123456u * 69069u + 3u },
        // Seeds for which one formula gives 0 modulo 2^32: that generator starts at 0x9E3779B9.
        { 4050964655u, 0x9E3779B9u, 4050964655u * 40503u + 7u, 4050964655u * 69069u + 3u },
        { 1328266063u, 1328266063u * 0x9E3779B1u + 1u, 0x9E3779B9u, 1328266063u * 69069u + 3u },
        { 240650993u, 240650993u * 0x9E3779B1u + 1u, 240650993u * 40503u + 7u, 0x9E3779B9u },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "seed " << c.seed);
        // The table's main state must be nonzero, because the expected draws below are all taken
        // from it.
        ASSERT_NE (c.mainSeed, 0u);
        auto voice = makeVoice();
        voice->startNote (60, 1.0f, plainParams(), 0.0f, c.seed);

        // Local copies are advanced by randBipolar exactly as the voice advanced its own, so each
        // check compares both the first drawn value and the state left one step on.
        uint32_t lfo1 = c.lfo1Seed, lfo2 = c.lfo2Seed, main = c.mainSeed;
        EXPECT_EQ (voice->lfo1.heldValue, randBipolar (lfo1));
        EXPECT_EQ (voice->lfo1.rngState, lfo1);
        EXPECT_EQ (voice->lfo2.heldValue, randBipolar (lfo2));
        EXPECT_EQ (voice->lfo2.rngState, lfo2);
        // The first draw from the main state becomes the random source's target; the remaining six
        // draws are the offsets counted in the comment below.
        EXPECT_EQ (voice->randomTarget, randBipolar (main));
        // Random target, four macro offsets, pitch offset, pan offset.
        EXPECT_EQ (voice->rngState, stepped (c.mainSeed, 7));
    }
}

// With chaos and spread at zero the offsets come out as zero, but the voice still makes all seven
// draws, so the state that later draws start from does not depend on those settings.
TEST (VoiceStartTest, ChaosAndSpreadDrawInOrderEvenWhenZero)
{
    const uint32_t seed = 77;
    const uint32_t mainSeed = seed * 0x9E3779B1u + 1u;

    {
        // Neutral snapshot: every offset and macro value is zero, yet rngState has still moved
        // seven steps from the main seed.
        auto voice = makeVoice();
        voice->startNote (60, 1.0f, plainParams(), 0.0f, seed);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (voice->macroOffsets[i], 0.0f);
            EXPECT_EQ (voice->macroValues[i], 0.0f);
        }
        EXPECT_EQ (voice->pitchOffset, 0.0f);
        EXPECT_EQ (voice->panOffset, 0.0f);
        EXPECT_EQ (voice->rngState, stepped (mainSeed, 7));
    }

    // Chaos 0.5 and spread 0.25 with macros 0, 0.5, 1.0 and 0.9, so the upper macros can be pushed
    // past 1 and must clamp.
    auto p = plainParams();
    p.chaos = 0.5f;
    p.spread = 0.25f;
    p.macros[0] = 0.0f;
    p.macros[1] = 0.5f;
    p.macros[2] = 1.0f;
    p.macros[3] = 0.9f;
    auto voice = makeVoice();
    voice->startNote (60, 1.0f, p, 0.0f, seed);

    uint32_t state = mainSeed;
    randBipolar (state);   // the random source's target comes first
    for (int i = 0; i < 4; ++i)
    {
        // Each macro offset is a bipolar draw times chaos times 0.35; with chaos 0.5 it lies
        // within ±0.175.
        const float offset = randBipolar (state) * 0.5f * 0.35f;
        EXPECT_FLOAT_EQ (voice->macroOffsets[i], offset) << "macro " << i;
        // The stored macro value is the raw macro plus its offset, clamped to 0..1, so macro 2 at
        // 1.0 with a positive offset stays at 1.
        EXPECT_FLOAT_EQ (voice->macroValues[i], std::clamp (offset + p.macros[i], 0.0f, 1.0f)) << "macro " << i;
    }
    // The pitch offset is 2 × chaos × draw, so chaos 0.5 gives up to ±1 semitone; it is drawn
    // after the four macro offsets.
    EXPECT_FLOAT_EQ (voice->pitchOffset, 2.0f * 0.5f * randBipolar (state));
    // The pan offset comes last and is spread times the draw, ±0.25 here.
    EXPECT_FLOAT_EQ (voice->panOffset, 0.25f * randBipolar (state));
    // After the target, four macro offsets, pitch and pan, the voice's state must match the local
    // one exactly.
    EXPECT_EQ (voice->rngState, state);
}

// For each of the twelve engine numbers, startNote must wipe what a previous note left behind and
// then write that engine's start values; the engine filters lose their integrator state but keep
// their coefficients.
TEST (VoiceStartTest, ResetsEngineStateAndSetsEachEnginesStartValues)
{
    const uint32_t seed = 9;
    const uint32_t mainSeed = seed * 0x9E3779B1u + 1u;

    for (int engine = 0; engine < 12; ++engine)
    {
        SCOPED_TRACE (testing::Message() << "engine " << engine);
        auto voice = makeVoice();
        // Leave state behind as a previous note would.
        for (auto& slot : voice->engineState)
            slot = 9.0f;
        voice->delayLine[0] = 1.0f;
        voice->delayLine[8191] = -1.0f;
        voice->delayWriteIndex = 77;
        voice->holdCounter = 5;
        voice->crackles[2] = { 1.0f, 0.5f, 0.3f, 0.1f, 2.0f };
        voice->bubbles[5] = { 1.0f, 0.5f, 300.0f, 2.0f, 0.5f, 1.0f };
        voice->engineFilters[1].setCoefficients (500.0f, 0.5f, 48000.0f);
        voice->engineFilters[1].ic1eq = 0.3f;
        voice->engineFilters[1].ic2eq = -0.3f;
        // A copy of the tuned filter, kept so its coefficients can be checked after the restart.
        const Svf tuned = voice->engineFilters[1];

        voice->startNote (60, 1.0f, plainParams (engine), 0.0f, seed);

        // Slots an engine does not seed are expected to be zero.
        float expected[24] = {};
        // Engine 3 fills its first eight slots with rand01 draws from the main state after the
        // seven start draws, so its rngState ends eight steps further on; the other engines make
        // no extra draws.
        uint32_t state = stepped (mainSeed, 7);
        if (engine == 3)
            for (int slot = 0; slot < 8; ++slot)
                expected[slot] = rand01 (state);
        // Engines 7, 9 and 10 each start one slot at 1: slot 12, 8 and 11 respectively.
        if (engine == 7)
            expected[12] = 1.0f;
        if (engine == 9)
            expected[8] = 1.0f;
        if (engine == 10)
            expected[11] = 1.0f;

        for (int slot = 0; slot < 24; ++slot)
            EXPECT_EQ (voice->engineState[slot], expected[slot]) << "slot " << slot;
        // This also shows that only engine 3 draws from the main generator during the start.
        EXPECT_EQ (voice->rngState, state);

        EXPECT_EQ (voice->delayLine[0], 0.0f);
        EXPECT_EQ (voice->delayLine[8191], 0.0f);
        EXPECT_EQ (voice->delayWriteIndex, 0);
        EXPECT_EQ (voice->holdCounter, 0);
        EXPECT_EQ (voice->crackles[2].amplitude, 0.0f);
        // A reset crackle is not all zero: decay goes back to 0.99 and coefficient to 0.5, while
        // amplitude, state and gain are cleared.
        EXPECT_EQ (voice->crackles[2].decay, 0.99f);
        EXPECT_EQ (voice->crackles[2].state, 0.0f);
        EXPECT_EQ (voice->crackles[2].coefficient, 0.5f);
        EXPECT_EQ (voice->crackles[2].gain, 0.0f);
        EXPECT_EQ (voice->bubbles[5].amplitude, 0.0f);
        EXPECT_EQ (voice->bubbles[5].phase, 0.0f);
        EXPECT_EQ (voice->bubbles[5].frequency, 0.0f);
        EXPECT_EQ (voice->bubbles[5].chirp, 0.0f);
        // Bubbles likewise get decay 0.99 and every other field cleared.
        EXPECT_EQ (voice->bubbles[5].decay, 0.99f);
        EXPECT_EQ (voice->bubbles[5].gain, 0.0f);
        EXPECT_EQ (voice->engineFilters[1].ic1eq, 0.0f);
        EXPECT_EQ (voice->engineFilters[1].ic2eq, 0.0f);
        EXPECT_EQ (voice->engineFilters[1].a1, tuned.a1);   // coefficients stay
        EXPECT_EQ (voice->engineFilters[1].a3, tuned.a3);
        EXPECT_EQ (voice->engineFilters[1].k, tuned.k);
    }
}

// The voice starts at the previous note's frequency only when glide is on and the glide start is
// positive. Glide 0.00051 starts at 300 Hz but 0.0005 starts at the target, so the threshold lies
// between these two values; a start of 0 or −5 Hz is ignored.
TEST (VoiceStartTest, StartsAtTheGlideStartOnlyWithGlideOn)
{
    const struct
    {
        float glideStart, glide, frequency;
    } cases[] = {
        { 300.0f, 0.1f, 300.0f },
        { 300.0f, 0.00051f, 300.0f },
        { 300.0f, 0.0005f, 220.0f },
        { 300.0f, 0.0f, 220.0f },
        { 0.0f, 0.1f, 220.0f },
        { -5.0f, 0.1f, 220.0f },
    };
    for (const auto& c : cases)
    {
        auto p = plainParams();
        p.glide = c.glide;
        auto voice = makeVoice();
        // Note 57 is an octave below 69, so the target is 220 Hz in every row.
        voice->startNote (57, 1.0f, p, c.glideStart, 1);
        EXPECT_FLOAT_EQ (voice->targetFrequency, 220.0f);
        EXPECT_FLOAT_EQ (voice->frequency, c.frequency) << "glide start " << c.glideStart << ", glide " << c.glide;
    }
}

// The target follows 440 × 2^((note − 69) / 12): note 81 gives 880, note 60 gives 261.63, note 0
// gives 8.18 and note 127 gives 12543.85 Hz.
TEST (VoiceStartTest, TargetFrequencyIsEqualTempered)
{
    const struct
    {
        int note;
        float hz;
    } cases[] = { { 69, 440.0f }, { 81, 880.0f }, { 57, 220.0f }, { 60, 261.62558f }, { 0, 8.175799f }, { 127, 12543.854f } };
    for (const auto& c : cases)
    {
        auto voice = makeVoice();
        voice->startNote (c.note, 0.7f, plainParams(), 0.0f, 1);
        EXPECT_FLOAT_EQ (voice->targetFrequency, c.hz) << "note " << c.note;
        EXPECT_EQ (voice->note, c.note);
        // Velocity is stored exactly as it is passed in.
        EXPECT_EQ (voice->velocity, 0.7f);
    }
}

// At note start both filters are tuned from the snapshot's raw cutoff, and the second stage gets
// half the resonance (0.3 from 0.6); key tracking and the filter envelope only come in at the
// first retune.
TEST (VoiceStartTest, TunesFiltersAndEnvelopesFromTheRawSnapshot)
{
    auto p = plainParams();
    p.cutoff = 3000.0f;
    p.resonance = 0.6f;
    p.filterType = 2;
    p.keyTrack = 1.0f;          // not used at the start
    p.filterEnvAmount = 1.0f;   // not used at the start
    p.ampAttack = 0.02f;
    p.ampDecay = 0.3f;
    p.ampSustain = 0.4f;
    p.ampRelease = 0.7f;
    p.filterAttack = 0.1f;
    p.filterDecay = 0.2f;
    p.filterSustain = 0.9f;
    p.filterRelease = 1.1f;

    auto voice = makeVoice();
    // Leftover integrator values that startNote must clear.
    voice->filter1.ic1eq = voice->filter2.ic2eq = 0.4f;
    voice->startNote (96, 1.0f, p, 0.0f, 3);

    expectSameCoefficients (voice->filter1, 3000.0f, 0.6f, 48000.0f);
    expectSameCoefficients (voice->filter2, 3000.0f, 0.3f, 48000.0f);
    EXPECT_EQ (voice->filter1.ic1eq, 0.0f);
    EXPECT_EQ (voice->filter2.ic2eq, 0.0f);
    EXPECT_EQ (voice->filterType, 2);

    // Reference envelopes built from the same settings and rate, so the voice's coefficients can
    // be compared exactly.
    Envelope amp, filter;
    amp.setParameters (0.02f, 0.3f, 0.4f, 0.7f, 48000.0f);
    filter.setParameters (0.1f, 0.2f, 0.9f, 1.1f, 48000.0f);
    EXPECT_EQ (voice->ampEnv.attackCoef, amp.attackCoef);
    EXPECT_EQ (voice->ampEnv.decayCoef, amp.decayCoef);
    EXPECT_EQ (voice->ampEnv.releaseCoef, amp.releaseCoef);
    EXPECT_EQ (voice->ampEnv.sustain, 0.4f);
    EXPECT_EQ (voice->filterEnv.attackCoef, filter.attackCoef);
    EXPECT_EQ (voice->filterEnv.decayCoef, filter.decayCoef);
    EXPECT_EQ (voice->filterEnv.releaseCoef, filter.releaseCoef);
    EXPECT_EQ (voice->filterEnv.sustain, 0.9f);
}

// On a retrigger the amp envelope goes back to stage 1 from whatever level it had reached, while
// the filter envelope starts again from 0, and every time, phase and modulation sum is cleared.
TEST (VoiceStartTest, RestartRisesFromTheAmpLevelAndResetsTheRest)
{
    auto voice = makeVoice();
    voice->startNote (60, 1.0f, plainParams(), 0.0f, 5);
    Stereo out (100);
    // One hundred rendered samples make the counters, phases and sums nonzero, so their reset can
    // be seen.
    voice->render (out.left.data(), out.right.data(), 100, plainParams());
    voice->stopNote();
    // Known levels set by hand after the release, so it is clear which level each envelope
    // restarts from.
    voice->ampEnv.level = 0.6f;
    voice->filterEnv.level = 0.3f;

    voice->startNote (64, 0.5f, plainParams(), 0.0f, 6);
    EXPECT_EQ (voice->ampEnv.stage, 1);
    EXPECT_EQ (voice->ampEnv.level, 0.6f);
    EXPECT_EQ (voice->filterEnv.stage, 1);
    EXPECT_EQ (voice->filterEnv.level, 0.0f);
    EXPECT_TRUE (voice->keyDown);
    EXPECT_EQ (voice->noteTime, 0.0f);
    EXPECT_EQ (voice->sampleCounter, 0);
    EXPECT_EQ (voice->lfo1.phase, 0.0f);
    EXPECT_EQ (voice->lfo2.phase, 0.0f);
    EXPECT_EQ (voice->randomPhase, 0.0f);
    EXPECT_EQ (voice->randomValue, 0.0f);
    for (float sum : voice->modSums)
        EXPECT_EQ (sum, 0.0f);
}

// stopNote always clears keyDown, moves any running envelope (stage 1, 2 or 3) to stage 4, leaves
// stage 0 and stage 4 as they are, and never touches the levels.
TEST (VoiceStopTest, ReleasesOnlyTheEnvelopesThatRun)
{
    const struct
    {
        int ampStage, filterStage, ampAfter, filterAfter;
    } cases[] = {
        { 0, 0, 0, 0 },   // idle: only keyDown changes
        { 3, 2, 4, 4 },
        { 1, 0, 4, 0 },
        { 4, 3, 4, 4 },
    };
    for (const auto& c : cases)
    {
        auto voice = makeVoice();
        voice->keyDown = true;
        voice->ampEnv.stage = c.ampStage;
        voice->ampEnv.level = 0.5f;
        voice->filterEnv.stage = c.filterStage;
        voice->filterEnv.level = 0.25f;
        voice->stopNote();
        EXPECT_FALSE (voice->keyDown);
        EXPECT_EQ (voice->ampEnv.stage, c.ampAfter) << c.ampStage << "/" << c.filterStage;
        EXPECT_EQ (voice->filterEnv.stage, c.filterAfter) << c.ampStage << "/" << c.filterStage;
        EXPECT_EQ (voice->ampEnv.level, 0.5f);
        EXPECT_EQ (voice->filterEnv.level, 0.25f);
    }
}

// At 1000 Hz one sample is 1 ms, so progress, the elapsed time over the effect time, is easy to
// check: 0.01 s is raised to the 0.05 s floor.
TEST (VoiceRenderTest, EffectTimeHasAFloorOf50Milliseconds)
{
    auto voice = makeVoice (1000.0f);
    auto p = plainParams();
    p.fxTime = 0.01f;
    voice->startNote (60, 1.0f, p, 0.0f, 1);

    Stereo out (100);
    // A zero-length call still takes the effect time from the snapshot.
    voice->render (out.left.data(), out.right.data(), 0, p);
    EXPECT_EQ (voice->fxTime, 0.05f);

    voice->render (out.left.data(), out.right.data(), 25, p);   // last sample at t = 24 ms
    // Progress is measured at the time of the last sample rendered: 24 ms of a 50 ms effect gives
    // 0.48.
    EXPECT_NEAR (voice->progress, 0.48f, 1.0e-4f);
    voice->render (out.left.data(), out.right.data(), 35, p);   // t = 59 ms
    // At 59 ms the effect has passed its 50 ms length, and progress is held at 1.
    EXPECT_EQ (voice->progress, 1.0f);

    // Changing the effect time mid-note rescales progress against the new length: the next sample
    // sits at 60 ms, and 60 / 2000 gives 0.03, so progress falls back below 1.
    p.fxTime = 2.0f;
    voice->render (out.left.data(), out.right.data(), 1, p);
    EXPECT_EQ (voice->fxTime, 2.0f);
    EXPECT_NEAR (voice->progress, 0.03f, 1.0e-4f);
}

// Filters are retuned only on the eighth rendered sample; until then updateFilter stays false and
// the coefficients and filter type from startNote stay in place.
TEST (VoiceRenderTest, FiltersKeepTheirStartCoefficientsUntilTheEighthSample)
{
    auto p = plainParams();
    p.cutoff = 1000.0f;
    p.resonance = 0.4f;
    p.keyTrack = 1.0f;
    p.filterEnvAmount = 1.0f;
    p.filterType = 0;
    auto voice = makeVoice();
    voice->startNote (84, 1.0f, p, 0.0f, 1);
    p.filterType = 3;   // a new mode is taken at the retune

    Stereo out (8);
    for (int i = 0; i < 7; ++i)
    {
        // One sample per call, each written at the next position in the buffers.
        voice->render (out.left.data() + i, out.right.data() + i, 1, p);
        EXPECT_FALSE (voice->updateFilter) << "sample " << i + 1;
        expectSameCoefficients (voice->filter1, 1000.0f, 0.4f, 48000.0f);
        expectSameCoefficients (voice->filter2, 1000.0f, 0.2f, 48000.0f);
        EXPECT_EQ (voice->filterType, 0);
    }

    // The eighth sample triggers the retune, and the new filter type is taken then.
    voice->render (out.left.data() + 7, out.right.data() + 7, 1, p);
    EXPECT_TRUE (voice->updateFilter);
    EXPECT_EQ (voice->filterType, 3);
    // Two octaves of key tracking plus five octaves per unit of the just-stepped filter envelope.
    const double cutoff = 1000.0 * std::pow (2.0, 2.0 + 5.0 * voice->filterEnv.level);
    Svf expected1, expected2;
    expected1.setCoefficients ((float) cutoff, 0.4f, 48000.0f);
    expected2.setCoefficients ((float) cutoff, 0.2f, 48000.0f);
    EXPECT_NEAR (voice->filter1.a1, expected1.a1, 1.0e-5f);
    EXPECT_NEAR (voice->filter1.a2, expected1.a2, 1.0e-5f);
    EXPECT_NEAR (voice->filter1.a3, expected1.a3, 1.0e-5f);
    EXPECT_NEAR (voice->filter2.a1, expected2.a1, 1.0e-5f);
    // k is compared exactly, while the cutoff-dependent terms get a tolerance because the expected
    // cutoff here is worked out in double.
    EXPECT_EQ (voice->filter2.k, expected2.k);
    // Guards that the envelope term really took part, since a level of 0 would hide it.
    EXPECT_GT (voice->filterEnv.level, 0.0f);
}

namespace
{
// Renders two voices sample by sample, started alike but rendered with different
// snapshots, and returns the ratio of each tested sample to the reference sample.
struct RatioRun
{
    std::vector<float> ratios;   // NaN where the reference is silent
    // Levels and phases of the tested voice, recorded before and after each sample so an expected
    // ratio can depend on the voice's own state.
    std::vector<float> ampLevelsBefore, lfoPhasesAfter;
};

// Both voices get the same note, velocity and seed 11, so every random draw matches and only the
// snapshot differs; the ratio uses the left channel alone.
RatioRun renderRatios (const EngineParams& reference, const EngineParams& tested, int note, float velocity, int samples)
{
    auto a = makeVoice();
    auto b = makeVoice();
    a->startNote (note, velocity, reference, 0.0f, 11);
    b->startNote (note, velocity, tested, 0.0f, 11);

    RatioRun run;
    for (int i = 0; i < samples; ++i)
    {
        float la = 0, ra = 0, lb = 0, rb = 0;
        // Recorded before the render, because some routes read the envelope level from before that
        // sample's tick.
        run.ampLevelsBefore.push_back (b->ampEnv.level);
        a->render (&la, &ra, 1, reference);
        b->render (&lb, &rb, 1, tested);
        run.lfoPhasesAfter.push_back (b->lfo1.phase);
        // A reference sample below 1e-9 in magnitude would give a meaningless ratio, so it is
        // marked NaN and skipped.
        run.ratios.push_back (std::abs (la) > 1.0e-9f ? lb / la : std::nanf (""));
    }
    return run;
}

// The reference uses the same snapshot with no routes, so the ratio isolates what the routes do.
RatioRun runWithRoutes (const EngineParams& withRoutes, int note, float velocity, int samples)
{
    auto reference = withRoutes;
    reference.numRoutes = 0;
    return renderRatios (reference, withRoutes, note, velocity, samples);
}

// Checks each sample where the reference sounds against the expected ratio; returns how many.
template <typename ExpectedRatio>
int expectRatios (const RatioRun& run, ExpectedRatio expected, const std::string& what)
{
    int compared = 0;
    for (size_t i = 0; i < run.ratios.size(); ++i)
    {
        // Samples where the reference is silent are skipped and not counted.
        if (std::isnan (run.ratios[i]))
            continue;
        // Ratios must match to within 2e-5; the return value lets callers insist that enough
        // samples were actually compared.
        EXPECT_NEAR (run.ratios[i], expected (i), 2.0e-5f) << what << ", sample " << i;
        ++compared;
    }
    return compared;
}
} // namespace

// Routes into destination 8 scale the output between 0 and 1. The factors in the table follow one
// rule, with v the source on 0..1 (a joystick mapped by (x + 1) / 2, the key as note / 127): a
// positive amount a removes a·(1 − v), a negative one removes |a|·v, and the sum is clamped to
// 0..1. For example, velocity 0.5 with −1/3 gives 1 − 0.5/3.
TEST (VoiceRenderTest, AmpRoutesOnlyAttenuate)
{
    const struct
    {
        const char* what;
        std::vector<ModRoute> routes;
        float velocity, wheel, joyX, joyY;
        int note;
        float factor;
    } cases[] = {
        { "velocity, -1/3", { { 5, 8, -1.0f / 3.0f } }, 0.5f, 0, 0, 0, 60, 1.0f - 0.5f / 3.0f },
        { "joy X, +2/3", { { 8, 8, 2.0f / 3.0f } }, 1, 0, 0.5f, 0, 60, 1.0f - (2.0f / 3.0f) * 0.25f },
        { "joy X at -1, +1", { { 8, 8, 1.0f } }, 1, 0, -1.0f, 0, 60, 0.0f },
        { "joy Y centred, -1", { { 9, 8, -1.0f } }, 1, 0, 0, 0.0f, 60, 0.5f },
        { "wheel up, -1", { { 7, 8, -1.0f } }, 1, 1.0f, 0, 0, 60, 0.0f },
        { "wheel up, +1", { { 7, 8, 1.0f } }, 1, 1.0f, 0, 0, 60, 1.0f },
        { "key, +1/3", { { 6, 8, 1.0f / 3.0f } }, 1, 0, 0, 0, 64, 1.0f + (64.0f / 127.0f - 1.0f) / 3.0f },
        { "two routes add before the clamp", { { 5, 8, 1.0f }, { 7, 8, 1.0f } }, 0.5f, 0.25f, 0, 0, 60, 0.0f },
        { "two attenuations add", { { 5, 8, -2.0f / 3.0f }, { 8, 8, -1.0f / 3.0f } }, 0.3f, 0, 0.0f, 0, 60,
          1.0f - 0.2f - 0.5f / 3.0f },
    };

    for (const auto& c : cases)
    {
        auto p = plainParams (1);   // SIREN: sounds from the first sample
        p.wheel = c.wheel;
        p.joyX = c.joyX;
        p.joyY = c.joyY;
        p.numRoutes = (int) c.routes.size();
        for (size_t r = 0; r < c.routes.size(); ++r)
            p.routes[r] = c.routes[r];

        // 48 samples, of which more than 30 must have a sounding reference.
        const auto run = runWithRoutes (p, c.note, c.velocity, 48);
        EXPECT_GT (expectRatios (run, [&] (size_t) { return c.factor; }, c.what), 30) << c.what;
    }
}

// With amount 1 the rule gives 1 − (1 − level), so the ratio equals the amp envelope's level from
// before the sample's own tick.
TEST (VoiceRenderTest, AmpRouteFromTheAmpEnvelopeUsesThePreviousLevel)
{
    auto p = plainParams (1);
    p.numRoutes = 1;
    p.routes[0] = { 3, 8, 1.0f };
    const auto run = runWithRoutes (p, 60, 1.0f, 48);
    EXPECT_GT (expectRatios (run, [&] (size_t i) { return run.ampLevelsBefore[i]; }, "amp envelope route"), 30);
}

// With amount −1 the factor is 1 − v, and for the saw v = (l1 + 1) / 2 is the phase itself, so the
// output falls to silence as the phase nears 1.
TEST (VoiceRenderTest, NegativeAmpRouteFromLfo1SilencesAtItsTop)
{
    auto p = plainParams (1);
    p.lfoShape = 2;       // saw: l1 = 2 * phase - 1
    p.lfoRate = 2000.0f;  // about 0.04 cycles per sample
    p.numRoutes = 1;
    p.routes[0] = { 0, 8, -1.0f };
    const auto run = runWithRoutes (p, 60, 1.0f, 40);
    // The phase recorded after each render is the one the route used, so the LFO advances before
    // the matrix reads it within a sample.
    const auto expected = [&] (size_t i) {
        const float l1 = 2.0f * run.lfoPhasesAfter[i] - 1.0f;
        return 1.0f - (l1 + 1.0f) * 0.5f;
    };
    EXPECT_GT (expectRatios (run, expected, "negative LFO 1 route"), 30);
}

// After pitch terms are applied, the engine frequency is held between 8 Hz and 0.4 × the sample
// rate. Note 0 with −48 semitones would fall far below 8 Hz; note 127 with +48 is capped at 19200
// Hz; at 22050 Hz the cap is 8820 Hz.
TEST (VoiceRenderTest, EngineFrequencyIsHeldBetween8HzAndFourTenthsOfTheRate)
{
    const struct
    {
        int note;
        float pitchEnvelope, sampleRate;
        double hz;
    } cases[] = {
        { 69, 0.0f, 48000.0f, 440.0 },
        { 0, -48.0f, 48000.0f, 8.0 },
        { 127, 48.0f, 48000.0f, 19200.0 },
        { 127, 0.0f, 48000.0f, 12543.854 },
        { 127, 0.0f, 22050.0f, 8820.0 },
    };
    for (const auto& c : cases)
    {
        // LASER ZAP with all macros at 0 advances its carrier by f / rate per sample.
        auto p = plainParams (0);
        p.pitchEnvAmount = c.pitchEnvelope;
        auto voice = makeVoice (c.sampleRate);
        voice->startNote (c.note, 1.0f, p, 0.0f, 1);
        float l = 0, r = 0;
        voice->render (&l, &r, 1, p);
        // From the zeroed state startNote leaves, the carrier phase after one sample equals one
        // increment, f / rate.
        EXPECT_NEAR (voice->engineState[0], c.hz / c.sampleRate, c.hz / c.sampleRate * 2.0e-6)
            << "note " << c.note << ", pitch envelope " << c.pitchEnvelope;
    }
}

// Glide is a one-pole move toward the target that already acts on the first sample: from 220
// toward 440 Hz it moves 220 times the coefficient recomputed here.
TEST (VoiceRenderTest, GlideMovesFromTheFirstSample)
{
    auto p = plainParams();
    p.glide = 0.1f;
    auto voice = makeVoice();
    voice->startNote (69, 1.0f, p, 220.0f, 1);
    float l = 0, r = 0;
    voice->render (&l, &r, 1, p);
    const double coefficient = 1.0 - std::exp (-4.6 / 48000.0 / 0.1);
    EXPECT_NEAR (voice->frequency, 220.0 + 220.0 * coefficient, 1.0e-3);
}

// When the amp release reaches stage 0 partway through a call, render stops at that sample: the
// counters end there and the rest of the buffer is left as it was.
TEST (VoiceRenderTest, ReleaseEndingInsideACallStopsTheCallThere)
{
    auto p = plainParams (1);
    p.ampRelease = 0.001f;
    auto voice = makeVoice();
    voice->startNote (60, 1.0f, p, 0.0f, 1);
    voice->stopNote();
    // A tiny level makes the release finish within a few samples.
    voice->ampEnv.level = 0.001f;

    // Samples the release takes with these coefficients.
    Envelope reference = voice->ampEnv;
    reference.setParameters (p.ampAttack, p.ampDecay, p.ampSustain, p.ampRelease, 48000.0f);
    int samples = 0;
    while (reference.stage != 0)
    {
        reference.tick();
        ++samples;
    }
    // The release must end inside the 64-sample call for the check to mean anything.
    ASSERT_LT (samples, 64);

    Stereo out (64, 0.5f);
    voice->render (out.left.data(), out.right.data(), 64, p);
    EXPECT_EQ (voice->ampEnv.stage, 0);
    EXPECT_EQ (voice->sampleCounter, samples);
    EXPECT_NEAR (voice->noteTime, samples / 48000.0f, 1.0e-7f);
    for (int i = samples; i < 64; ++i)
    {
        EXPECT_EQ (out.left[(size_t) i], 0.5f) << "sample " << i;
        EXPECT_EQ (out.right[(size_t) i], 0.5f) << "sample " << i;
    }
}

// A zero-length call still takes the envelope and effect-time settings from the new snapshot, but
// advances no counter, time or phase and writes nothing.
TEST (VoiceRenderTest, EmptyCallStillFollowsTheEnvelopeSettings)
{
    auto voice = makeVoice();
    voice->startNote (60, 1.0f, plainParams(), 0.0f, 1);
    Stereo out (16);
    voice->render (out.left.data(), out.right.data(), 16, plainParams());
    const auto counter = voice->sampleCounter;
    const auto time = voice->noteTime;
    const auto phase = voice->lfo1.phase;

    auto p = plainParams();
    p.ampAttack = 0.1f;
    p.ampDecay = 0.2f;
    p.ampSustain = 0.3f;
    p.ampRelease = 0.4f;
    p.filterAttack = 0.5f;
    p.filterDecay = 0.6f;
    p.filterSustain = 0.7f;
    p.filterRelease = 0.8f;
    p.fxTime = 1.5f;
    // Sentinel-filled buffers show that no sample is written.
    Stereo untouched (4, 0.25f);
    voice->render (untouched.left.data(), untouched.right.data(), 0, p);

    Envelope amp, filter;
    amp.setParameters (0.1f, 0.2f, 0.3f, 0.4f, 48000.0f);
    filter.setParameters (0.5f, 0.6f, 0.7f, 0.8f, 48000.0f);
    EXPECT_EQ (voice->ampEnv.attackCoef, amp.attackCoef);
    EXPECT_EQ (voice->ampEnv.decayCoef, amp.decayCoef);
    EXPECT_EQ (voice->ampEnv.releaseCoef, amp.releaseCoef);
    EXPECT_EQ (voice->ampEnv.sustain, 0.3f);
    EXPECT_EQ (voice->filterEnv.attackCoef, filter.attackCoef);
    EXPECT_EQ (voice->filterEnv.sustain, 0.7f);
    EXPECT_EQ (voice->fxTime, 1.5f);

    EXPECT_EQ (voice->sampleCounter, counter);
    EXPECT_EQ (voice->noteTime, time);
    EXPECT_EQ (voice->lfo1.phase, phase);
    EXPECT_EQ (untouched.left[0], 0.25f);
    EXPECT_EQ (untouched.right[0], 0.25f);
}

// Whatever a snapshot holds, the voice's clamps keep NaN and infinities out of the values that
// the engines turn into table indices and loop lengths: the smoothed macros stay within 0..1.
TEST (VoiceRenderTest, NonFiniteSnapshotValuesLeaveTheMacrosInRange)
{
    // Pointers to each float field of the snapshot, so one loop can plant a fault in any of them.
    float EngineParams::* const fields[] = {
        &EngineParams::fxTime, &EngineParams::tune, &EngineParams::cutoff, &EngineParams::resonance,
        &EngineParams::filterEnvAmount, &EngineParams::keyTrack, &EngineParams::drive, &EngineParams::ampAttack,
        &EngineParams::ampDecay, &EngineParams::ampSustain, &EngineParams::ampRelease, &EngineParams::filterAttack,
        &EngineParams::filterDecay, &EngineParams::filterSustain, &EngineParams::filterRelease,
        &EngineParams::pitchEnvAmount, &EngineParams::pitchEnvTime, &EngineParams::lfoRate, &EngineParams::lfoDepth,
        &EngineParams::glide, &EngineParams::velocitySensitivity, &EngineParams::spread, &EngineParams::chaos,
        &EngineParams::wheel, &EngineParams::bendSemitones, &EngineParams::lfo2Rate, &EngineParams::randomRate,
        &EngineParams::joyX, &EngineParams::joyY,
    };
    const float faults[] = { std::nanf (""), INFINITY, -INFINITY };

    // Each scalar field, then each macro, set to each fault; every source routed to every
    // macro, so that the matrix carries the fault into the macro sums too.
    const int numCases = (int) std::size (fields) + 4;
    for (int engine = 0; engine < 12; ++engine)
    {
        for (int field = 0; field < numCases; ++field)
        {
            for (const float fault : faults)
            {
                auto p = plainParams (engine);
                p.numRoutes = 0;
                for (int source = 0; source < ModSource::count; ++source)
                    for (int macro = 0; macro < 4; ++macro)
                        p.routes[p.numRoutes++] = { source, macro, 1.0f / 3.0f };
                // Case numbers past the scalar fields select macros 0 to 3.
                if (field < (int) std::size (fields))
                    p.*fields[field] = fault;
                else
                    p.macros[field - (int) std::size (fields)] = fault;

                auto voice = makeVoice();
                voice->startNote (60, 1.0f, p, 0.0f, 7);
                Stereo out (512);
                voice->render (out.left.data(), out.right.data(), 512, p);

                for (const float m : voice->macroValues)
                    ASSERT_TRUE (m >= 0.0f && m <= 1.0f) << "engine " << engine << ", case " << field << ", fault " << fault;
            }
        }
    }
}

// Two voices with the same seed and snapshot must stay bit-identical across uneven block lengths,
// including a single sample and an empty call, so block size never changes the result.
TEST (VoiceRenderTest, IdenticalVoicesRenderIdenticalSamples)
{
    auto p = plainParams (2);   // TELEPORT draws every sample
    p.chaos = 0.7f;
    p.spread = 0.5f;
    p.macros[0] = 0.6f;
    p.macros[3] = 0.8f;
    p.lfoDepth = 0.3f;
    p.lfoShape = 4;
    p.lfoRate = 30.0f;
    p.filterEnvAmount = 0.5f;
    p.numRoutes = 2;
    // Random source into destination 4 and LFO 2 into destination 9, so the matrix feeds the
    // cutoff and the pan.
    p.routes[0] = { 2, 4, 2.0f / 3.0f };
    p.routes[1] = { 1, 9, 1.0f / 3.0f };

    auto a = makeVoice();
    auto b = makeVoice();
    a->startNote (62, 0.8f, p, 0.0f, 42);
    b->startNote (62, 0.8f, p, 0.0f, 42);

    double energy = 0.0;
    for (int length : { 17, 64, 1, 100, 0, 333 })
    {
        Stereo outA (length), outB (length);
        a->render (outA.left.data(), outA.right.data(), length, p);
        b->render (outB.left.data(), outB.right.data(), length, p);
        for (int i = 0; i < length; ++i)
        {
            ASSERT_EQ (outA.left[(size_t) i], outB.left[(size_t) i]);
            ASSERT_EQ (outA.right[(size_t) i], outB.right[(size_t) i]);
            energy += outA.left[(size_t) i] * outA.left[(size_t) i];
        }
    }
    // Nonzero energy rules out passing by comparing two silent outputs.
    EXPECT_GT (energy, 0.0);
}

// Gain is (1 − s + s × velocity) times (1 − depth × LFO) when the LFO goes to destination 2. For
// example, velocity 0.25 at half sensitivity gives 0.5 + 0.125 = 0.625, and velocity 0.5 with
// depth 0.4 at the LFO's +1 gives 0.5 × 0.6 = 0.3.
TEST (VoiceRenderTest, VelocityAndTremoloScaleTheGain)
{
    auto reference = plainParams (1);
    reference.velocitySensitivity = 0.0f;
    reference.lfoDest = 2;
    reference.lfoDepth = 0.0f;
    reference.lfoShape = 3;   // square: +1 for the first half cycle

    const struct
    {
        const char* what;
        float velocity, sensitivity, depth, factor;
    } cases[] = {
        { "full sensitivity", 0.25f, 1.0f, 0.0f, 0.25f },
        { "half sensitivity", 0.25f, 0.5f, 0.0f, 0.625f },
        { "no sensitivity", 0.25f, 0.0f, 0.0f, 1.0f },
        { "tremolo at the top of the LFO", 1.0f, 0.0f, 0.4f, 0.6f },
        { "full tremolo at the top of the LFO", 1.0f, 0.0f, 1.0f, 0.0f },
        { "both", 0.5f, 1.0f, 0.4f, 0.3f },
    };
    for (const auto& c : cases)
    {
        auto tested = reference;
        tested.velocitySensitivity = c.sensitivity;
        tested.lfoDepth = c.depth;
        // The reference has zero sensitivity and zero depth, so each ratio is the factor alone.
        const auto run = renderRatios (reference, tested, 60, c.velocity, 32);
        EXPECT_GT (expectRatios (run, [&] (size_t) { return c.factor; }, c.what), 20) << c.what;
    }
}

// Pan is the start offset plus the destination 9 sum plus depth × LFO when the LFO goes to
// destination 5, clamped to −1..1, and the sample splits as cos θ left and sin θ right with θ =
// (pan + 1)·π/4. For example, 0.8 + 2/3 × 0.75 = 1.3 clamps to 1, and −0.2 + 0.6 gives 0.4.
TEST (VoiceRenderTest, PanSharesTheSampleByEqualPower)
{
    const struct
    {
        const char* what;
        float panOffset;
        ModRoute route;
        float joyX;
        int lfoDest;
        float lfoDepth;
        float pan;   // the clamped position
    } cases[] = {
        { "centre", 0.0f, { 0, 0, 0.0f }, 0.0f, 0, 0.0f, 0.0f },
        { "hard left", -1.0f, { 0, 0, 0.0f }, 0.0f, 0, 0.0f, -1.0f },
        { "offset", 0.5f, { 0, 0, 0.0f }, 0.0f, 0, 0.0f, 0.5f },
        { "offset and route, clamped", 0.8f, { 8, 9, 2.0f / 3.0f }, 0.75f, 0, 0.0f, 1.0f },
        { "route alone", 0.0f, { 8, 9, -1.0f / 3.0f }, 0.9f, 0, 0.0f, -0.3f },
        { "LFO to pan", -0.2f, { 0, 0, 0.0f }, 0.0f, 5, 0.6f, 0.4f },
        { "LFO elsewhere", 0.1f, { 0, 0, 0.0f }, 0.0f, 1, 0.6f, 0.1f },
    };
    for (const auto& c : cases)
    {
        auto p = plainParams (1);
        p.joyX = c.joyX;
        p.lfoDest = c.lfoDest;
        p.lfoDepth = c.lfoDepth;
        p.lfoShape = 3;   // square: +1 for the first half cycle
        // A zero amount means no route at all.
        p.numRoutes = c.route.amount != 0.0f ? 1 : 0;
        p.routes[0] = c.route;
        auto voice = makeVoice();
        voice->startNote (60, 1.0f, p, 0.0f, 3);
        // Set after startNote, replacing whatever spread would have drawn.
        voice->panOffset = c.panOffset;

        Stereo out (16);
        voice->render (out.left.data(), out.right.data(), 16, p);
        const double theta = (c.pan + 1.0) * 0.7853982;
        // Both sides carry the same signed sample: only their shares differ.
        for (size_t i = 1; i < 16; ++i)
        {
            // Dividing each side by the joint magnitude leaves only its share, whatever the
            // sample's sign or size.
            const double magnitude = std::hypot ((double) out.left[i], (double) out.right[i]);
            ASSERT_GT (magnitude, 1.0e-7) << c.what;
            EXPECT_NEAR (std::abs (out.left[i]) / magnitude, std::cos (theta), 1.0e-5) << c.what << ", sample " << i;
            EXPECT_NEAR (std::abs (out.right[i]) / magnitude, std::sin (theta), 1.0e-5) << c.what << ", sample " << i;
        }
    }
}

// Semitones are the sum of tune, bend, the pitch envelope at its start, 24 per unit of the
// destination 7 sum, 12 per unit of depth × LFO when the LFO goes to destination 0, and the chaos
// offset. For example, "all of them" gives 2 + 1 + 3 + 4 + 6 + 3 = 19.
TEST (VoiceRenderTest, PitchSumsEveryTerm)
{
    const struct
    {
        const char* what;
        float tune, bend, pitchEnvelope, joyY, routeAmount, lfoDepth, pitchOffset;
        int lfoDest;
        double semitones;
    } cases[] = {
        { "nothing", 0, 0, 0, 0, 0, 0, 0, 0, 0.0 },
        { "tune", 12, 0, 0, 0, 0, 0, 0, 0, 12.0 },
        { "bend", 0, -12, 0, 0, 0, 0, 0, 0, -12.0 },
        { "pitch envelope at its start", 0, 0, 7, 0, 0, 0, 0, 0, 7.0 },
        { "matrix: 24 per unit", 0, 0, 0, 0.5f, 1.0f / 3.0f, 0, 0, 0, 4.0 },
        { "LFO to pitch: 12 per unit", 0, 0, 0, 0, 0, 0.5f, 0, 0, 6.0 },
        { "LFO to the filter", 0, 0, 0, 0, 0, 0.5f, 0, 1, 0.0 },
        { "chaos offset", 0, 0, 0, 0, 0, 0, 3, 0, 3.0 },
        { "all of them", 2, 1, 3, 0.5f, 1.0f / 3.0f, 0.5f, 3, 0, 19.0 },
    };
    for (const auto& c : cases)
    {
        // LASER ZAP with all macros at 0 advances its carrier by f / rate per sample.
        auto p = plainParams (0);
        p.tune = c.tune;
        p.bendSemitones = c.bend;
        p.pitchEnvAmount = c.pitchEnvelope;
        p.joyY = c.joyY;
        p.numRoutes = 1;
        // Joy Y at 0.5 times 1/3 gives a sum of 1/6, which is 4 semitones.
        p.routes[0] = { 9, 7, c.routeAmount };
        p.lfoDepth = c.lfoDepth;
        p.lfoDest = c.lfoDest;
        p.lfoShape = 3;   // square: +1 for the first half cycle
        auto voice = makeVoice();
        voice->startNote (57, 1.0f, p, 0.0f, 1);
        // Set after startNote, replacing the drawn offset.
        voice->pitchOffset = c.pitchOffset;
        float l = 0, r = 0;
        voice->render (&l, &r, 1, p);
        const double increment = 220.0 * std::pow (2.0, c.semitones / 12.0) / 48000.0;
        EXPECT_NEAR (voice->engineState[0], increment, increment * 1.0e-5) << c.what;
    }
}

// Each of the twelve modulation sums is the plain sum of source × amount over its routes. Unlike
// the amp scaling, the sources enter raw here: joy X −0.4 stays −0.4 and the key is note / 127.
TEST (VoiceRenderTest, MatrixSumsEachSourceTimesItsAmount)
{
    auto p = plainParams (1);
    p.lfoShape = 3;       // LFO 1 square: +1
    p.lfo2Shape = 2;      // LFO 2 saw: 2 * phase - 1
    p.lfoRate = 5.0f;
    p.lfo2Rate = 300.0f;
    p.randomRate = 1000.0f;
    p.wheel = 0.7f;
    p.joyX = -0.4f;
    p.joyY = 0.6f;
    const ModRoute routes[] = {
        { 0, 0, 1.0f / 3.0f }, { 1, 1, -2.0f / 3.0f }, { 2, 2, 1.0f }, { 3, 3, 2.0f / 3.0f }, { 4, 4, -1.0f },
        { 5, 5, 1.0f / 3.0f }, { 6, 6, -1.0f / 3.0f }, { 7, 7, 2.0f / 3.0f }, { 8, 9, 1.0f }, { 9, 11, -2.0f / 3.0f },
        { 5, 0, 1.0f },       // a second route into macro 1 adds
    };
    p.numRoutes = (int) std::size (routes);
    for (int i = 0; i < p.numRoutes; ++i)
        p.routes[i] = routes[i];

    auto voice = makeVoice();
    voice->startNote (64, 0.9f, p, 0.0f, 8);
    Stereo out (2);
    // The first sample lifts both envelopes off zero, so their previous-level values are nonzero
    // and visible.
    voice->render (out.left.data(), out.right.data(), 1, p);
    const float ampBefore = voice->ampEnv.level;
    const float filterBefore = voice->filterEnv.level;
    ASSERT_GT (ampBefore, 0.0f);
    ASSERT_GT (filterBefore, 0.0f);
    voice->render (out.left.data() + 1, out.right.data() + 1, 1, p);

    // LFO 2's value is taken from its phase after the sample, while the envelope sources use the
    // levels from before it.
    const double lfo2 = 2.0 * voice->lfo2.phase - 1.0;
    const double expected[12] = {
        1.0 / 3.0 + 0.9,                 // LFO 1 (+1) and velocity
        -2.0 / 3.0 * lfo2,
        voice->randomValue,
        2.0 / 3.0 * ampBefore,
        -1.0 * filterBefore,
        0.9 / 3.0,
        -64.0 / 127.0 / 3.0,
        2.0 / 3.0 * 0.7,
        0.0,                             // amp: no route
        -0.4,                            // pan from joy X
        0.0,
        -2.0 / 3.0 * 0.6,                // LFO 2 rate from joy Y
    };
    for (int d = 0; d < 12; ++d)
        EXPECT_NEAR (voice->modSums[d], expected[d], 1.0e-6) << "destination " << d;
}

// Destinations 10 and 11 scale the LFO rates: a sum of +1/3 doubles the rate and −1/3 halves it.
// The first sample still runs at the plain rate, because the sums start at zero and only act from
// the next sample, so the phases are 100 + 200 and 200 + 100 over 48000.
TEST (VoiceRenderTest, LfoRateRoutesActFromTheNextSample)
{
    auto p = plainParams (1);
    p.lfoRate = 100.0f;
    p.lfo2Rate = 200.0f;
    p.joyX = 1.0f;
    p.joyY = 1.0f;
    p.numRoutes = 2;
    p.routes[0] = { 8, 10, 1.0f / 3.0f };    // LFO 1 twice as fast
    p.routes[1] = { 9, 11, -1.0f / 3.0f };   // LFO 2 half as fast
    auto voice = makeVoice();
    voice->startNote (60, 1.0f, p, 0.0f, 1);

    float l = 0, r = 0;
    voice->render (&l, &r, 1, p);
    EXPECT_NEAR (voice->lfo1.phase, 100.0 / 48000.0, 1.0e-7);
    EXPECT_NEAR (voice->lfo2.phase, 200.0 / 48000.0, 1.0e-7);
    voice->render (&l, &r, 1, p);
    EXPECT_NEAR (voice->lfo1.phase, 3.0 * 100.0 / 48000.0, 1.0e-7);
    EXPECT_NEAR (voice->lfo2.phase, 1.5 * 200.0 / 48000.0, 1.0e-7);
}

TEST (VoiceRenderTest, RandomSourceDrawsAtTheFirstSampleAndEachCycle)
{
    // At 1024 Hz and 64 Hz the countdown moves by exactly 1/16 per sample.
    auto p = plainParams (0);   // LASER ZAP makes no draws of its own
    p.randomRate = 64.0f;
    const uint32_t seed = 5;
    auto voice = makeVoice (1024.0f);
    voice->startNote (60, 1.0f, p, 0.0f, seed);
    // Main state after the seven start draws; engine 0 draws nothing, so only the random source
    // moves it.
    uint32_t state = stepped (seed * 0x9E3779B1u + 1u, 7);

    const std::vector<int> drawAt = { 0, 15, 31 };   // due at once (a start leaves the countdown at 0), then every 16
    const double smoothing = 0.5;   // 8 * 64 / 1024
    float target = 0.0f;
    double value = 0.0;
    for (int i = 0; i < 40; ++i)
    {
        // Mirrors the voice: a new target is drawn on the sample it falls due.
        if (std::find (drawAt.begin(), drawAt.end(), i) != drawAt.end())
            target = randBipolar (state);
        // Each sample the value moves halfway to the target, so after sample 0 it sits at half the
        // first draw.
        value += (target - value) * smoothing;
        float l = 0, r = 0;
        voice->render (&l, &r, 1, p);
        ASSERT_EQ (voice->randomTarget, target) << "sample " << i;
        ASSERT_EQ (voice->rngState, state) << "sample " << i;
        ASSERT_NEAR (voice->randomValue, value, 1.0e-6) << "sample " << i;
    }
}

// Each render moves a macro 1% of the way toward its target: the raw value, plus the wheel when
// wheelDest selects that macro, plus 0.6 per unit of its matrix sum, plus 0.5 × depth × LFO for
// LFO destinations 3 and 4 (macros 1 and 2), clamped to 0..1. For example, 0.3 + 0.5 × 0.6 gives
// 0.6.
TEST (VoiceRenderTest, MacrosGlideTowardsTheirModulatedTargets)
{
    const struct
    {
        const char* what;
        float macro, wheel;
        int wheelDest, lfoDest;
        float lfoDepth, joyX, routeAmount;
        int index;
        double target;
    } cases[] = {
        { "raw value", 0.3f, 0, 1, 0, 0, 0, 0, 0, 0.3 },
        { "wheel on its macro", 0.3f, 0.5f, 0, 0, 0, 0, 0, 0, 0.8 },
        { "wheel on another macro", 0.3f, 0.5f, 2, 0, 0, 0, 0, 0, 0.3 },
        { "wheel on macro 4", 0.3f, 0.5f, 3, 0, 0, 0, 0, 3, 0.8 },
        { "matrix: 0.6 per unit", 0.3f, 0, 1, 0, 0, 0.5f, 1.0f, 0, 0.6 },
        { "LFO to macro 1", 0.3f, 0, 1, 3, 0.4f, 0, 0, 0, 0.5 },
        { "LFO to macro 2", 0.3f, 0, 0, 4, 0.4f, 0, 0, 1, 0.5 },
        { "LFO to macro 2 leaves macro 1", 0.3f, 0, 1, 4, 0.4f, 0, 0, 0, 0.3 },
        { "clamped above", 0.9f, 1.0f, 0, 0, 0, 0, 0, 0, 1.0 },
        { "clamped below", 0.1f, 0, 1, 0, 0, -1.0f, 1.0f, 0, 0.0 },
    };
    for (const auto& c : cases)
    {
        auto p = plainParams (0);
        p.macros[c.index] = c.macro;
        p.wheel = c.wheel;
        p.wheelDest = c.wheelDest;
        p.lfoDest = c.lfoDest;
        p.lfoDepth = c.lfoDepth;
        p.lfoShape = 3;   // square: +1
        p.joyX = c.joyX;
        p.numRoutes = 1;
        p.routes[0] = { 8, c.index, c.routeAmount };
        auto voice = makeVoice();
        voice->startNote (60, 1.0f, p, 0.0f, 1);
        // With chaos 0 a note starts with the macro equal to its raw value.
        ASSERT_EQ (voice->macroValues[c.index], c.macro);
        float l = 0, r = 0;
        voice->render (&l, &r, 1, p);
        // One step covers 0.01 of the gap between the start value and the target.
        EXPECT_NEAR (voice->macroValues[c.index], c.macro + (c.target - c.macro) * 0.01, 1.0e-6) << c.what;
    }
}

// The effective drive is the drive setting plus 0.6 per unit of the destination 6 sum, clamped to
// 0..1: 0.2 + 0.6/3 gives 0.4. The engine sample is scaled by 1 + 8d, clamped to ±3, shaped by
// x(x² + 27)/(9x² + 27) and divided by 1 + 0.5d.
TEST (VoiceRenderTest, DriveSaturatesTheEngineSample)
{
    const struct
    {
        const char* what;
        float drive, routeAmount, joyX;
        double effectiveDrive;
    } cases[] = {
        { "none", 0.0f, 0.0f, 0.0f, 0.0 },
        { "a quarter", 0.25f, 0.0f, 0.0f, 0.25 },
        { "full", 1.0f, 0.0f, 0.0f, 1.0 },
        { "raised by the matrix", 0.2f, 1.0f / 3.0f, 1.0f, 0.4 },
        { "clamped to 1", 0.9f, 1.0f, 1.0f, 1.0 },
        { "clamped to 0", 0.1f, -1.0f, 1.0f, 0.0 },
    };
    for (const auto& c : cases)
    {
        auto p = plainParams (1);
        p.drive = c.drive;
        p.joyX = c.joyX;
        p.numRoutes = 1;
        p.routes[0] = { 8, 6, c.routeAmount };
        auto voice = makeVoice();
        voice->startNote (57, 1.0f, p, 0.0f, 1);

        // The engine's first sample, from a copy of the voice.
        auto copy = std::make_unique<Voice> (*voice);
        const double engine = copy->renderEngine (1, 220.0f, copy->macroValues);

        float l = 0, r = 0;
        voice->render (&l, &r, 1, p);
        // From a zeroed filter, one tick leaves ic1eq = 2 * a2 * input.
        const double driven = voice->filter1.ic1eq / (2.0 * voice->filter1.a2);

        const double d = c.effectiveDrive;
        // With d = 0 the gain is 1 and the shaper stays close to x for small samples; full drive
        // multiplies by 9 before the ±3 clamp.
        const double x = std::clamp (engine * (1.0 + 8.0 * d), -3.0, 3.0);
        const double expected = x * (x * x + 27.0) / (9.0 * x * x + 27.0) / (1.0 + 0.5 * d);
        EXPECT_NEAR (driven, expected, 1.0e-4) << c.what;
    }
}

TEST (VoiceRenderTest, FilterModesPickTheirOutput)
{
    // Modes 0 to 3 are low, two-stage low, band and high; 4, 7 and −1 all take the low-plus-high
    // notch output.
    for (int mode : { 0, 1, 2, 3, 4, 7, -1 })
    {
        auto p = plainParams (1);
        p.filterType = mode;
        p.cutoff = 2000.0f;
        p.resonance = 0.5f;
        p.velocitySensitivity = 0.0f;
        auto voice = makeVoice();
        voice->startNote (57, 1.0f, p, 0.0f, 1);
        const Svf f1 = voice->filter1, f2 = voice->filter2;

        float l = 0, r = 0;
        voice->render (&l, &r, 1, p);
        // The filter input is recovered from the first state update, as in the drive test.
        const double input = voice->filter1.ic1eq / (2.0 * f1.a2);
        // The three outputs of one tick from a zeroed state, built from the first stage's start
        // coefficients.
        const double low = f1.a3 * input, band = f1.a2 * input, high = input - f1.k * band - low;

        double expected = low + high;   // NOTCH, and any unknown mode
        if (mode == 0)
            expected = low;
        if (mode == 1)
            expected = f2.a3 * low;     // the second stage's low output, from its zeroed state
        // Band mode is scaled by 1.5 × k.
        if (mode == 2)
            expected = 1.5 * f1.k * band;
        if (mode == 3)
            expected = high;

        // Removes the centre-pan share cos(π/4) and the amp level; velocity sensitivity 0 keeps
        // velocity out of the gain.
        const double y = l / (std::cos (0.7853982) * voice->ampEnv.level);
        EXPECT_NEAR (y, expected, std::abs (expected) * 1.0e-4 + 1.0e-9) << "mode " << mode;
    }
}

// At the retune, the cutoff moves by key tracking × (note − 60)/12 octaves, plus 5 × envelope
// amount × the filter envelope level, plus 4 per unit of the destination 4 sum, plus 3 per unit of
// depth × LFO when the LFO goes to destination 1. Resonance gains 0.5 per unit of the destination
// 5 sum and is clamped at 1: 0.4 + 0.5 × 0.6 gives 0.7.
TEST (VoiceRenderTest, RetuneCombinesKeyTrackingEnvelopeMatrixAndLfo)
{
    const struct
    {
        const char* what;
        int note;
        float keyTrack, envelopeAmount, joyX, cutoffRoute, lfoDepth;
        int lfoDest;
        float joyY, resonanceRoute;
        double keyOctaves, matrixOctaves, lfoOctaves, resonance;
    } cases[] = {
        { "key tracking up", 84, 1.0f, 0.0f, 0, 0, 0, 0, 0, 0, 2.0, 0.0, 0.0, 0.4 },
        { "half key tracking down", 48, 0.5f, 0.0f, 0, 0, 0, 0, 0, 0, -0.5, 0.0, 0.0, 0.4 },
        { "envelope up", 60, 0.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.4 },
        { "envelope down", 60, 0.0f, -1.0f, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.4 },
        { "matrix: 4 octaves per unit", 60, 0.0f, 0.0f, 0.75f, 1.0f / 3.0f, 0, 0, 0, 0, 0.0, 1.0, 0.0, 0.4 },
        { "LFO: 3 octaves per unit", 60, 0.0f, 0.0f, 0, 0, 0.5f, 1, 0, 0, 0.0, 0.0, 1.5, 0.4 },
        { "LFO elsewhere", 60, 0.0f, 0.0f, 0, 0, 0.5f, 5, 0, 0, 0.0, 0.0, 0.0, 0.4 },
        { "resonance route", 60, 0.0f, 0.0f, 0, 0, 0, 0, 0.9f, 2.0f / 3.0f, 0.0, 0.0, 0.0, 0.7 },
        { "resonance clamped", 60, 0.0f, 0.0f, 0, 0, 0, 0, 1.0f, 1.0f, 0.0, 0.0, 0.0, 0.9 },
    };
    for (const auto& c : cases)
    {
        auto p = plainParams (1);
        p.cutoff = 500.0f;
        p.resonance = 0.4f;
        p.keyTrack = c.keyTrack;
        p.filterEnvAmount = c.envelopeAmount;
        p.joyX = c.joyX;
        p.joyY = c.joyY;
        p.lfoDepth = c.lfoDepth;
        p.lfoDest = c.lfoDest;
        p.lfoShape = 3;   // square: +1
        p.numRoutes = 2;
        p.routes[0] = { 8, 4, c.cutoffRoute };
        p.routes[1] = { 9, 5, c.resonanceRoute };
        if (c.resonance > 0.85)
            p.resonance = 0.8f;   // 0.8 + 0.5 pushes past 1

        auto voice = makeVoice();
        voice->startNote (c.note, 1.0f, p, 0.0f, 1);
        Stereo out (8);
        // Eight samples, so the retune has already happened.
        voice->render (out.left.data(), out.right.data(), 8, p);
        ASSERT_TRUE (voice->updateFilter);

        // The envelope term uses the level reached after the eighth sample, the one the retune
        // read.
        const double octaves = c.keyOctaves + 5.0 * c.envelopeAmount * voice->filterEnv.level + c.matrixOctaves + c.lfoOctaves;
        // In the clamped row the table's 0.9 only marks the case; 0.8 + 0.5 exceeds 1, so the
        // expected resonance is 1.
        const double resonance = c.resonance > 0.85 ? 1.0 : c.resonance;
        Svf expected;
        expected.setCoefficients ((float) (500.0 * std::pow (2.0, octaves)), (float) resonance, 48000.0f);
        EXPECT_NEAR (voice->filter1.k, expected.k, 1.0e-5f) << c.what;
        EXPECT_NEAR (voice->filter1.a2, expected.a2, expected.a2 * 1.0e-4f) << c.what;
        EXPECT_NEAR (voice->filter1.a3, expected.a3, expected.a3 * 2.0e-4f) << c.what;
    }
}

// --- the LASERS generators ---

namespace
{
// Fractional part, valid for negatives too: wrap(1.25) is 0.25 and wrap(−0.25) is 0.75.
double wrap (double x) { return x - std::floor (x); }

// A voice set up to call one generator directly at a chosen time (rounded to a whole sample).
std::unique_ptr<Voice> engineVoice (double noteTime, float progress = 0.0f)
{
    // The time is rounded to whole samples, for example 0.01 s to 480, and progress is set
    // directly, without starting a note.
    auto voice = makeVoice();
    voice->setElapsedSamples ((uint64_t) std::llround (noteTime * voice->sampleRate));
    voice->progress = progress;
    return voice;
}
} // namespace

// The modulator runs at a whole-number multiple of the carrier, 1 + floor(3 × M3): 0.33 gives 1,
// 0.34 gives 2, 0.99 gives 3 and 1.0 gives 4.
TEST (LaserZapTest, ModulatorRatioFollowsMacro3)
{
    const struct
    {
        float fm;
        int ratio;
    } cases[] = { { 0.0f, 1 }, { 0.33f, 1 }, { 0.34f, 2 }, { 0.67f, 3 }, { 0.99f, 3 }, { 1.0f, 4 } };
    for (const auto& c : cases)
    {
        auto voice = engineVoice (0.01f);
        const float m[4] = { 0.0f, 0.5f, c.fm, 0.0f };
        voice->renderLaserZap (1000.0f, m);
        EXPECT_NEAR (voice->engineState[1], c.ratio * voice->engineState[0], 1.0e-6f) << "M3 " << c.fm;
    }
}

TEST (LaserZapTest, PitchDropRestartsAtEachRepeat)
{
    // Times are whole samples at 48 kHz; tau is the time since the last restart.
    const struct
    {
        float repeat;
        double noteTime, tau;
    } cases[] = {
        { 0.0f, 0.0, 0.0 },                                                      // six octaves at the start
        { 0.04f, 24663.0 / 48000.0, 24663.0 / 48000.0 },                         // no repeat below 0.05
        { 0.05f, 24663.0 / 48000.0, 24663.0 / 48000.0 - 1.0 / (double) 1.95f },  // 1.95 Hz: 1 ms into the second
        { 1.0f, 0.202, 0.002 },                                                  // 20 Hz: 2 ms into the fifth
    };
    for (const auto& c : cases)
    {
        // The pitch drops from six octaves toward none with a 0.02 s time constant, so tau = 0
        // gives a factor of 64.
        const double pitchFactor = std::pow (2.0, 6.0 * std::exp (-c.tau / 0.02));
        auto voice = engineVoice (c.noteTime);
        const float m[4] = { 1.0f, 0.0f, 0.0f, c.repeat };   // time constant 0.02 s
        voice->renderLaserZap (300.0f, m);
        EXPECT_NEAR (voice->engineState[0], pitchFactor * 300.0 / 48000.0, 1.0e-3 * pitchFactor * 300.0 / 48000.0)
            << "M4 " << c.repeat << " at " << c.noteTime;
    }
}

// Traces one LaserZap sample: a pitch drop that restarts each repeat, FM with a decaying index, a
// 0.7 sine plus 0.3 saw blend, and an envelope with a short attack.
TEST (LaserZapTest, OneSampleMatchesTheFormula)
{
    const double m1 = 0.6, m2 = 0.4, m3 = 0.5, m4 = 0.3, f = 300.0, t = 0.123, dt = 1.0 / 48000.0;
    auto voice = engineVoice (t);
    voice->engineState[0] = 0.2f;
    voice->engineState[1] = 0.7f;
    const float m[4] = { (float) m1, (float) m2, (float) m3, (float) m4 };
    const float out = voice->renderLaserZap ((float) f, m);

    // With M2 = 0.4 the time constant is 0.02 × 75^0.4, and with M4 = 0.3 the repeat rate is 6.7
    // Hz.
    const double timeConstant = 0.02 * std::pow (75.0, m2);
    const double rate = 1.0 + 19.0 * m4;
    // The period is about 0.149 s, so 0.123 s is still inside the first one.
    const double tau = std::fmod (t, 1.0 / rate);
    const double increment = std::pow (2.0, 6.0 * m1 * std::exp (-tau / timeConstant)) * f * dt;
    const double carrier = wrap (0.2 + increment);
    const double modulator = wrap (0.7 + 2.0 * increment);
    const double index = 6.0 * m3 * std::exp (-tau / (1.5 * timeConstant));
    const double tone = 0.7 * std::sin (kTwoPi * carrier + index * std::sin (kTwoPi * modulator))
                        + 0.3 * polyBlepSaw ((float) carrier, (float) increment);
    // The attack ramp 300 × tau passes 1 after about 3.3 ms, so at 0.123 s only the decay exp(−0.8
    // × rate × tau) is left.
    const double envelope = std::min (300.0 * tau, 1.0) * std::exp (-0.8 * rate * tau);

    EXPECT_NEAR (voice->engineState[0], carrier, 1.0e-6);
    EXPECT_NEAR (voice->engineState[1], modulator, 1.0e-6);
    EXPECT_NEAR (out, tone * envelope, 1.0e-4);
}

// The sweep shape blends sine into triangle as M3 goes from 0 to 0.5, then triangle into ramp from
// 0.5 to 1; with M4 = 0 progress has no effect on pitch.
TEST (SirenTest, Macro3BlendsSineTriangleAndRamp)
{
    auto triangle = [] (double w) { return std::abs (w - 0.5) * 4.0 - 1.0; };
    const struct
    {
        float shape;
        double startPhase;
    } cases[] = { { 0.0f, 0.1 }, { 0.5f, 0.1 }, { 1.0f, 0.1 }, { 0.25f, 0.8 }, { 0.75f, 0.8 }, { 0.0f, 0.8 } };

    for (const auto& c : cases)
    {
        auto voice = engineVoice (0.5f, 0.5f);
        voice->engineState[2] = (float) c.startPhase;
        const float m[4] = { 0.0f, 0.5f, c.shape, 0.0f };
        voice->renderSiren (500.0f, m);

        // With M1 = 0 the sweep phase advances 0.2 Hz' worth per sample.
        const double w = wrap (c.startPhase + 0.2 / 48000.0);
        const double s = std::sin (kTwoPi * w), tri = triangle (w), ramp = 2.0 * w - 1.0;
        const double v = c.shape < 0.5 ? s + (tri - s) * 2.0 * c.shape : tri + (ramp - tri) * 2.0 * (c.shape - 0.5);
        const double expected = std::pow (2.0, v) * 500.0 / 48000.0;   // 2 * M2 = 1 octave per unit of sweep
        EXPECT_NEAR (voice->engineState[2], w, 1.0e-6);
        EXPECT_NEAR (voice->engineState[0], expected, expected * 1.0e-5) << "M3 " << c.shape << " at " << c.startPhase;
    }
}

// Traces one Siren sample: the sweep rate 0.2 × 60^M1, a pitch of 0.8 × M4 × (1 − 2p) + 2 × M2 × v
// octaves, a 0.7 saw plus 0.3 sine tone, and a gain that dips with progress.
TEST (SirenTest, OneSampleMatchesTheFormula)
{
    const double m1 = 0.3, m2 = 0.7, m3 = 0.2, m4 = 0.6, f = 440.0, p = 0.3, dt = 1.0 / 48000.0;
    auto voice = engineVoice (1.2f, (float) p);
    voice->engineState[0] = 0.4f;
    voice->engineState[2] = 0.6f;
    const float m[4] = { (float) m1, (float) m2, (float) m3, (float) m4 };
    const float out = voice->renderSiren ((float) f, m);

    const double w = wrap (0.6 + 0.2 * std::pow (60.0, m1) * dt);
    const double s = std::sin (kTwoPi * w), tri = std::abs (w - 0.5) * 4.0 - 1.0;
    const double v = s + (tri - s) * 2.0 * m3;
    const double increment = std::pow (2.0, 0.8 * m4 * (1.0 - 2.0 * p) + 2.0 * m2 * v) * f * dt;
    const double phase = wrap (0.4 + increment);
    const double tone = 0.7 * polyBlepSaw ((float) phase, (float) increment) + 0.3 * std::sin (kTwoPi * phase);
    // At progress 0.3 with M4 = 0.6 the gain is 1 − 0.4 × 0.48 = 0.808.
    const double expected = tone * (1.0 - std::abs (2.0 * p - 1.0) * 0.8 * m4);

    EXPECT_NEAR (voice->engineState[0], phase, 1.0e-6);
    EXPECT_NEAR (out, expected, 1.0e-4);
}

// Steps advance 4 + 28 × M1 times a second and wrap every 16. The degree is floor((12 + 36 × M2) ×
// k × 5/12 / 16), mapped onto 0, 3, 5, 7, 10 per octave: range 1 at step 15 gives degree 18, three
// octaves plus 7, so 43 semitones.
TEST (TeleportTest, StepsClimbThePentatonicScale)
{
    const struct
    {
        float range, noteTime;
        int semitones;
    } cases[] = {
        { 0.0f, 3.76f, 10 },   // step 15, degree 4
        { 1.0f, 3.76f, 43 },   // step 15, degree 18
        { 0.5f, 0.1f, 0 },     // step 0: the note itself
        { 1.0f, 4.01f, 0 },    // step 16 starts the pattern again
        { 1.0f, 4.26f, 3 },    // step 17 = step 1: degree 1
        { 0.0f, 4.26f, 0 },    // step 1 with the smallest range: degree 0
        { 1.0f, 1.01f, 12 },   // step 4: degree 5, an octave up
    };
    for (const auto& c : cases)
    {
        auto voice = engineVoice (c.noteTime);
        // One draw from state 1 must leave the value checked below, whether or not the sparkle
        // uses it.
        voice->rngState = 1;
        const float m[4] = { 0.0f, c.range, 0.0f, 0.0f };   // 4 steps per second
        voice->renderTeleport (400.0f, m);
        const double increment = std::pow (2.0, c.semitones / 12.0) * 400.0 / 48000.0;
        EXPECT_NEAR (voice->engineState[0], increment, increment * 1.0e-5) << "M2 " << c.range << " at " << c.noteTime;
        // The ring oscillator runs 1.4983 times as fast as the main one.
        EXPECT_NEAR (voice->engineState[1], 1.4983 * increment, increment * 1.0e-5);
        EXPECT_EQ (voice->rngState, 270369u) << "one draw per sample, even without sparkle";
    }
}

// Traces one Teleport sample: a pentatonic step pitch, a saw blended with its ring-modulated form
// by M3, a noise sparkle that decays through the step, and a step envelope.
TEST (TeleportTest, OneSampleMatchesTheFormula)
{
    const double m1 = 0.5, m2 = 0.25, m3 = 0.4, m4 = 0.7, f = 330.0, t = 0.7, dt = 1.0 / 48000.0;
    auto voice = engineVoice (t);
    voice->rngState = 1;
    voice->engineState[0] = 0.1f;
    voice->engineState[1] = 0.9f;
    const float m[4] = { (float) m1, (float) m2, (float) m3, (float) m4 };
    const float out = voice->renderTeleport ((float) f, m);

    // 18 steps per second: at 0.7 s, step 12 and 0.6 of the way to the next.
    const double position = (4.0 + 28.0 * m1) * t;
    const int step = (int) position;
    const int k = step % 16;
    // At M2 = 0.25 the span factor is 21, so step 12 gives floor(6.5625) = 6, degree 1 of the
    // second octave: 15 semitones.
    const int degree = (int) ((12.0 + 36.0 * m2) * k * 5.0 / 12.0 * 0.0625);
    const int pentatonic[5] = { 0, 3, 5, 7, 10 };
    const int semitones = pentatonic[degree % 5] + 12 * (degree / 5);
    const double increment = std::pow (2.0, semitones / 12.0) * f * dt;
    const double mainPhase = wrap (0.1 + increment);
    const double ringPhase = wrap (0.9 + 1.4983 * increment);
    const double saw = polyBlepSaw ((float) mainPhase, (float) increment);
    uint32_t state = 1;
    const double noise = randBipolar (state);
    // The fraction 0.6 drives both the sparkle's decay exp(−25 f) and the gain 0.75 × exp(−3 f) +
    // 0.25.
    const double fraction = position - step;
    const double tone = 1.3 * m3 * std::sin (kTwoPi * ringPhase) * saw + (1.0 - m3) * saw
                        + 0.4 * m4 * std::exp (-25.0 * fraction) * noise;
    const double expected = tone * (0.75 * std::exp (-3.0 * fraction) + 0.25);

    EXPECT_EQ (step, 12);
    EXPECT_NEAR (out, expected, 1.0e-4);
}
