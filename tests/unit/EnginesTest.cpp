// The twelve engine generators, heard through a Voice: level, pitch and rhythm
// behaviour, the order and number of random draws, determinism and bounds.

#include "AllocationCounter.h"
#include "EngineInfo.h"
#include "Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace Engine
{
enum : int
{
    laserZap, siren, teleport, riser, impact, reverseSwell,
    robotVoice, alienComms, bioMachine, glitch, storm, fireAndWater
};
}

constexpr float kRate = 48000.0f;
constexpr uint32_t kSeed = 7;

// A voice section that leaves the engine's sound as it is: instant full-level envelope,
// a low-pass at a quarter of the sample rate (higher, its poles would ring at Nyquist),
// no drive, velocity and pan neutral, no per-note randomness.
EngineParams transparentParams (int engine, float m1 = 0.5f, float m2 = 0.5f, float m3 = 0.5f, float m4 = 0.5f)
{
    EngineParams p;
    p.engine = engine;
    p.macros[0] = m1;
    p.macros[1] = m2;
    p.macros[2] = m3;
    p.macros[3] = m4;
    p.filterType = 0;
    p.cutoff = 12000.0f;
    p.resonance = 0.0f;
    p.ampAttack = 0.0f;
    p.ampSustain = 1.0f;
    p.ampRelease = 0.05f;
    p.velocitySensitivity = 0.0f;
    p.spread = 0.0f;
    p.chaos = 0.0f;
    p.randomRate = 0.0f;   // the random source then draws only at the note's first sample
    return p;
}

std::unique_ptr<Voice> makeVoice (float sampleRate = kRate)
{
    auto voice = std::make_unique<Voice>();
    voice->sampleRate = sampleRate;
    voice->inverseSampleRate = 1.0f / sampleRate;
    return voice;
}

// Renders the left channel in blocks of 512, as the processor would between events.
std::vector<float> render (Voice& voice, const EngineParams& p, int numSamples)
{
    std::vector<float> left ((size_t) numSamples, 0.0f);
    std::vector<float> right ((size_t) numSamples, 0.0f);
    for (int start = 0; start < numSamples; start += 512)
    {
        const int count = std::min (512, numSamples - start);
        voice.render (left.data() + start, right.data() + start, count, p);
    }
    return left;
}

std::vector<float> playNote (const EngineParams& p, float seconds, int note = 60, uint32_t seed = kSeed,
                             float sampleRate = kRate)
{
    auto voice = makeVoice (sampleRate);
    voice->startNote (note, 1.0f, p, 0.0f, seed);
    return render (*voice, p, (int) (seconds * sampleRate));
}

int samplesAt (float seconds, float sampleRate = kRate) { return (int) (seconds * sampleRate); }

// The first sample whose note time, as the voice's clock gives it, is at or past seconds.
int firstSampleAtTime (float seconds, float sampleRate = kRate)
{
    int i = 0;
    while ((float) ((double) i / (double) sampleRate) < seconds)
        ++i;
    return i;
}

float rms (const std::vector<float>& x, float from, float to, float sampleRate = kRate)
{
    const int a = samplesAt (from, sampleRate);
    const int b = std::min ((int) x.size(), samplesAt (to, sampleRate));
    double sum = 0.0;
    for (int i = a; i < b; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return b > a ? (float) std::sqrt (sum / (b - a)) : 0.0f;
}

float peak (const std::vector<float>& x, float from, float to)
{
    float m = 0.0f;
    for (int i = samplesAt (from); i < std::min ((int) x.size(), samplesAt (to)); ++i)
        m = std::max (m, std::abs (x[(size_t) i]));
    return m;
}

// Sign changes, counted only once the signal has passed +-threshold, so that the faint
// tails between grains do not count.
int zeroCrossings (const std::vector<float>& x, float from, float to, float threshold = 1.0e-4f)
{
    int count = 0;
    int side = 0;
    for (int i = samplesAt (from); i < std::min ((int) x.size(), samplesAt (to)); ++i)
    {
        const float v = x[(size_t) i];
        const int now = v > threshold ? 1 : (v < -threshold ? -1 : 0);
        if (now != 0 && now != side)
        {
            count += side != 0 ? 1 : 0;
            side = now;
        }
    }
    return count;
}

// Bursts of sound: frames whose peak rises above `high` after having fallen below `low`.
int countBursts (const std::vector<float>& x, float high, float low, int frame = 96)
{
    int bursts = 0;
    bool armed = true;
    for (size_t start = 0; start + (size_t) frame <= x.size(); start += (size_t) frame)
    {
        float framePeak = 0.0f;
        for (size_t i = start; i < start + (size_t) frame; ++i)
            framePeak = std::max (framePeak, std::abs (x[i]));
        if (armed && framePeak > high)
        {
            ++bursts;
            armed = false;
        }
        else if (framePeak < low)
        {
            armed = true;
        }
    }
    return bursts;
}

// The lag in [minLag, maxLag] at which the window starting at `from` best matches itself
// (normalised, so that a growing level does not favour long lags).
int strongestPeriod (const std::vector<float>& x, int from, int length, int minLag, int maxLag)
{
    int best = minLag;
    double bestScore = -2.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        double product = 0.0, energyA = 0.0, energyB = 0.0;
        for (int i = from; i < from + length; ++i)
        {
            const double a = x[(size_t) i], b = x[(size_t) (i + lag)];
            product += a * b;
            energyA += a * a;
            energyB += b * b;
        }
        const double score = product / std::sqrt (energyA * energyB + 1.0e-30);
        if (score > bestScore)
        {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

uint32_t stepped (uint32_t state, long steps)
{
    for (long i = 0; i < steps; ++i)
        xorshift32 (state);
    return state;
}

// The generator's raw output, before the voice's drive stage could hide a runaway level:
// the engine is run on the voice's own state with the clock fields advanced as a render would.
std::vector<float> renderEngineAlone (Voice& voice, int engine, float f, int numSamples)
{
    std::vector<float> out ((size_t) numSamples);
    for (auto& sample : out)
    {
        ++voice.sampleCounter;
        voice.updateFilter = voice.sampleCounter % 8 == 0;
        voice.progress = std::min (voice.noteTime / voice.fxTime, 1.0f);
        sample = voice.renderEngine (engine, f, voice.macroValues);
        voice.setElapsedSamples (voice.elapsedSamples + 1);
    }
    return out;
}

float maxAbs (const std::vector<float>& x)
{
    float m = 0.0f;
    for (const float v : x)
        m = std::max (m, std::abs (v));
    return m;
}

bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}

std::string engineTestName (const ::testing::TestParamInfo<int>& info)
{
    std::string name = kEngineInfo[info.param].name;
    name.erase (std::remove_if (name.begin(), name.end(), [] (char c) { return ! std::isalnum ((unsigned char) c); }),
                name.end());
    return name;
}
} // namespace

//==============================================================================
// Every engine

class EveryEngine : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P (Engines, EveryEngine, ::testing::Range (0, kNumEngines), engineTestName);

TEST_P (EveryEngine, HeldNoteSoundsThenReleasesToIdle)
{
    auto p = transparentParams (GetParam());
    p.fxTime = 0.5f;
    auto voice = makeVoice();
    voice->startNote (57, 1.0f, p, 0.0f, kSeed);

    const auto held = render (*voice, p, samplesAt (1.0f));
    EXPECT_TRUE (allFinite (held));
    EXPECT_GT (rms (held, 0.0f, 1.0f), 0.01f);
    EXPECT_TRUE (voice->isSounding());

    voice->stopNote();
    const auto tail = render (*voice, p, samplesAt (0.5f));
    EXPECT_FALSE (voice->isSounding());
    EXPECT_EQ (peak (tail, 0.1f, 0.5f), 0.0f);
}

TEST_P (EveryEngine, RendersWithoutAllocating)
{
    const auto p = transparentParams (GetParam(), 1.0f, 1.0f, 1.0f, 1.0f);
    auto voice = makeVoice();
    std::vector<float> left (4096), right (4096);

    ScopedAllocationCounter allocations;
    voice->startNote (60, 1.0f, p, 0.0f, kSeed);
    voice->render (left.data(), right.data(), 4096, p);
    EXPECT_EQ (allocations.count(), 0);
}

TEST_P (EveryEngine, SameSeedSameSamplesOtherSeedOtherSamples)
{
    auto p = transparentParams (GetParam(), 0.7f, 0.6f, 0.8f, 0.9f);
    p.fxTime = 0.3f;
    const auto first = playNote (p, 0.5f, 60, 99);
    const auto second = playNote (p, 0.5f, 60, 99);
    EXPECT_TRUE (first == second);

    // Only the LASERS' first two engines make no draws at all.
    if (GetParam() != Engine::laserZap && GetParam() != Engine::siren)
    {
        EXPECT_FALSE (first == playNote (p, 0.5f, 60, 100));
    }
}

TEST_P (EveryEngine, MacroExtremesStayFiniteAndBounded)
{
    for (int corner = 0; corner < 16; ++corner)
    {
        SCOPED_TRACE ("macro corner " + std::to_string (corner));
        const auto p = transparentParams (GetParam(), (float) (corner & 1), (float) ((corner >> 1) & 1),
                                          (float) ((corner >> 2) & 1), (float) ((corner >> 3) & 1));
        // A low sample rate too, where per-sample coefficients grow largest.
        for (const float sampleRate : { 48000.0f, 8000.0f })
        {
            for (const int note : { 24, 96 })
            {
                auto voice = makeVoice (sampleRate);
                voice->fxTime = 0.25f;
                voice->startNote (note, 1.0f, p, 0.0f, kSeed);
                const float f = std::min (voice->targetFrequency, 0.4f * sampleRate);
                const auto raw = renderEngineAlone (*voice, GetParam(), f, samplesAt (1.5f, sampleRate));
                ASSERT_TRUE (allFinite (raw));
                // The loudest corners peak near 4 (IMPACT, STORM).
                EXPECT_LT (maxAbs (raw), 16.0f) << "note " << note << " at " << sampleRate << " Hz";
            }
        }
    }
}

//==============================================================================
// Dispatch

TEST (EngineDispatch, IndicesOutsideTheTablePlayFireAndWater)
{
    const auto fireAndWater = playNote (transparentParams (Engine::fireAndWater), 0.3f);
    ASSERT_GT (rms (fireAndWater, 0.0f, 0.3f), 0.01f);
    for (const int index : { 12, -1, 1000 })
        EXPECT_TRUE (playNote (transparentParams (index), 0.3f) == fireAndWater) << "engine " << index;
}

//==============================================================================
// Random draws: how many each engine makes, counted on the main generator.

namespace
{
struct DrawCase
{
    const char* what;
    int engine;
    float macros[4];
    float seconds;
    long perSample;   // draws per rendered sample
    long extra;       // draws at slices, beats, gusts, timers
};

// The voice's random source draws once at the first sample of a note (its rate is 0 here).
constexpr long kVoiceDraws = 1;

const DrawCase kDrawCases[] = {
    { "LASER ZAP draws nothing", Engine::laserZap, { 1, 1, 1, 1 }, 0.5f, 0, 0 },
    { "SIREN draws nothing", Engine::siren, { 1, 1, 1, 1 }, 0.5f, 0, 0 },
    { "TELEPORT draws once per sample even without sparkle", Engine::teleport, { 1, 1, 1, 0 }, 0.5f, 1, 0 },
    { "RISER draws its noise every sample", Engine::riser, { 1, 0, 1, 1 }, 0.5f, 1, 0 },
    { "IMPACT draws its noise even without crack", Engine::impact, { 1, 1, 0, 1 }, 0.5f, 1, 0 },
    { "ROBOT VOICE without babble draws only its breath noise", Engine::robotVoice, { 0.3f, 0.02f, 1, 1 }, 0.5f, 1, 0 },
    // 9 babble steps per second from a countdown at 0: samples 1, 5334, 10667, 16001 and 21334.
    { "ROBOT VOICE babbles from the first sample", Engine::robotVoice, { 0.3f, 0.5f, 1, 1 }, 0.5f, 1, 5 },
    // 3 beats per second from a beat phase of 1: beats at 0 s and 1/3 s, three draws each.
    { "ALIEN COMMS draws three per beat, silent beats too", Engine::alienComms, { 0, 1, 1, 0 }, 0.5f, 0, 6 },
    // 2 slices per second: one slice in 0.4 s.
    { "GLITCH at CHAOS 0 draws four per slice", Engine::glitch, { 0, 0.5f, 0, 0.5f }, 0.4f, 1, 4 },
    { "GLITCH at CHAOS 1 draws five per slice", Engine::glitch, { 0, 0.5f, 1, 0.5f }, 0.4f, 1, 5 },
    // GUST 0: the gust timer is reloaded with at least 2.5 s after the first sample's gust.
    { "STORM draws noise and trigger every sample, two per gust", Engine::storm, { 1, 0, 1, 0 }, 1.0f, 2, 2 },
    // No grains: crackle test, bubble test and roar noise, plus the roar timer at the first sample.
    { "FIRE & WATER without grains still tests both spawns", Engine::fireAndWater, { 0, 0, 1, 1 }, 0.09f, 3, 2 },
};
} // namespace

TEST (EngineDraws, EachEngineMakesItsDraws)
{
    for (const auto& c : kDrawCases)
    {
        SCOPED_TRACE (c.what);
        const auto p = transparentParams (c.engine, c.macros[0], c.macros[1], c.macros[2], c.macros[3]);
        auto voice = makeVoice();
        voice->startNote (60, 1.0f, p, 0.0f, kSeed);
        const uint32_t afterStart = voice->rngState;
        const int n = samplesAt (c.seconds);
        render (*voice, p, n);
        EXPECT_EQ (voice->rngState, stepped (afterStart, kVoiceDraws + c.perSample * n + c.extra));
    }
}

TEST (EngineDraws, ReverseSwellDrawsTwiceOnceTheSmackBegins)
{
    auto p = transparentParams (Engine::reverseSwell, 0.5f, 0.5f, 0.5f, 0.0f);
    p.fxTime = 0.05f;
    auto voice = makeVoice();
    voice->startNote (60, 1.0f, p, 0.0f, kSeed);
    const uint32_t afterStart = voice->rngState;

    // The sample at t = fxTime already belongs to the smack.
    const int n = samplesAt (0.1f);
    const long swellSamples = firstSampleAtTime (p.fxTime);

    render (*voice, p, n);
    EXPECT_EQ (voice->rngState, stepped (afterStart, kVoiceDraws + swellSamples + 2 * (n - swellSamples)));
}

TEST (EngineDraws, FireAndWaterDropsSpawnsWhileAllSixCracklesLive)
{
    const auto p = transparentParams (Engine::fireAndWater, 1.0f, 0.0f, 0.5f, 0.5f);
    auto voice = makeVoice();
    voice->startNote (60, 1.0f, p, 0.0f, kSeed);
    for (auto& crackle : voice->crackles)
    {
        crackle.amplitude = 1.0f;
        crackle.decay = 1.0f;   // stays live for the whole test
    }
    const uint32_t afterStart = voice->rngState;

    // 60 spawn attempts per second would each cost three draws; with no free grain they cost none.
    const int n = samplesAt (0.09f);
    render (*voice, p, n);
    EXPECT_EQ (voice->rngState, stepped (afterStart, kVoiceDraws + (3 + 6) * (long) n + 2));
}

namespace
{
// Replays the main generator from the note start to predict the draws of a note's first sample.
struct DrawReplay
{
    explicit DrawReplay (const Voice& voice) : state (stepped (voice.rngState, kVoiceDraws)) {}
    float next01() { return rand01 (state); }
    float nextBipolar() { return randBipolar (state); }
    uint32_t state;
};
} // namespace

TEST (EngineDraws, FirstSampleTakesItsDrawsInOrder)
{
    // Several seeds, so that two draws swapped cannot pass by chance.
    auto startOneSample = [] (const EngineParams& p, auto&& check) {
        for (uint32_t seed = 1; seed <= 8; ++seed)
        {
            SCOPED_TRACE ("seed " + std::to_string (seed));
            auto voice = makeVoice();
            voice->startNote (60, 1.0f, p, 0.0f, seed);
            DrawReplay replay (*voice);
            float left = 0.0f, right = 0.0f;
            voice->render (&left, &right, 1, p);
            check (*voice, replay);
        }
    };

    // ROBOT VOICE: the babble target before the breath noise.
    startOneSample (transparentParams (Engine::robotVoice, 0.5f, 0.5f, 0.5f, 0.5f), [] (Voice& v, DrawReplay& r) {
        EXPECT_EQ (v.engineState[9], 4.0f * r.next01());
    });

    // ALIEN COMMS: degree, modulator ratio, gate.
    startOneSample (transparentParams (Engine::alienComms, 0.5f, 1.0f, 0.5f, 0.5f), [] (Voice& v, DrawReplay& r) {
        const int scale[7] = { 0, 2, 3, 5, 7, 8, 10 };
        const float ratios[7] = { 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 5.07f };
        const int degree = (int) (r.next01() * 24.0f) % 24;
        EXPECT_EQ (v.engineState[13], (float) (scale[degree % 7] + 12 * (degree / 7)));
        EXPECT_EQ (v.engineState[14], ratios[(int) (7.0f * r.next01()) % 7]);
        EXPECT_EQ (v.engineState[15], r.next01() < 0.625f ? 1.0f : 0.0f);
    });

    // BIO MACHINE: wander timer and target, then creak timer and amount.
    startOneSample (transparentParams (Engine::bioMachine, 0.5f, 0.5f, 0.0f, 0.5f), [] (Voice& v, DrawReplay& r) {
        EXPECT_EQ (v.engineState[17], 0.2f + 0.4f * r.next01());
        EXPECT_EQ (v.engineState[18], r.nextBipolar());
        EXPECT_EQ (v.engineState[20], 0.5f * (r.next01() + 0.3f));
        const float creak = r.next01();
        EXPECT_EQ (v.engineState[21], creak * creak * creak);
    });

    // GLITCH at CHAOS 1: rate test and rate, dive, reverse, gate.
    startOneSample (transparentParams (Engine::glitch, 0.5f, 0.5f, 1.0f, 0.5f), [] (Voice& v, DrawReplay& r) {
        const float rates[6] = { 0.5f, 2.0f, 1.5f, 0.75f, 4.0f, 1.25f };
        r.next01();
        EXPECT_EQ (v.engineState[9], rates[(int) (6.0f * r.next01()) % 6]);
        EXPECT_EQ (v.engineState[10], r.next01() < 0.4f ? 1.0f : 0.0f);
        EXPECT_EQ (v.engineState[11], r.next01() < 0.4f ? 1.0f : 0.0f);
        EXPECT_EQ (v.engineState[12], r.next01() > 0.35f ? 1.0f : 0.0f);
    });

    // STORM: gust timer, then gust target.
    startOneSample (transparentParams (Engine::storm, 0.5f, 0.5f, 0.5f, 0.0f), [] (Voice& v, DrawReplay& r) {
        EXPECT_EQ (v.engineState[8], 5.0f * (r.next01() + 0.5f));
        EXPECT_EQ (v.engineState[9], r.next01());
    });
}

//==============================================================================
// Engine filters keep the coefficients of their last retune until the eighth sample.

TEST (EngineFilters, FreshVoiceIsSilentUntilTheFirstRetune)
{
    for (const int engine : { Engine::robotVoice, Engine::storm })
    {
        SCOPED_TRACE (kEngineInfo[engine].name);
        // No babble and no sample hold for ROBOT VOICE, no thunder for STORM.
        const auto p = transparentParams (engine, 0.5f, 0.0f, 0.0f, 0.5f);
        auto voice = makeVoice();
        voice->startNote (60, 1.0f, p, 0.0f, kSeed);
        const auto first = render (*voice, p, 16);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (first[(size_t) i], 0.0f) << "sample " << i;
        EXPECT_NE (first[7], 0.0f);

        // The next note on the same voice starts with the filters as they were left.
        voice->startNote (60, 1.0f, p, 0.0f, kSeed);
        EXPECT_NE (render (*voice, p, 1)[0], 0.0f);
    }
}

//==============================================================================
// RISERS+IMPACTS

TEST (Riser, LevelAndPitchClimbOverTheEffectTime)
{
    // RANGE 1: four octaves below at the start; one unison saw stack, no noise, no tremolo.
    auto p = transparentParams (Engine::riser, 1.0f, 0.0f, 0.0f, 0.0f);
    p.fxTime = 2.0f;
    const auto x = playNote (p, 2.5f, 69);

    EXPECT_LT (rms (x, 0.1f, 0.3f) * 4.0f, rms (x, 0.9f, 1.1f));
    EXPECT_LT (rms (x, 0.9f, 1.1f) * 2.0f, rms (x, 1.7f, 1.9f));

    // 440 Hz is a period of 109 samples at the end. Over the first 0.12 s, around p = 0.03,
    // the stack sits 2^(-4 * 0.97^1.5) below the note: about 31 Hz, 1545 samples.
    EXPECT_NEAR (strongestPeriod (x, samplesAt (2.1f), 4000, 60, 400), 109, 1);
    EXPECT_NEAR (strongestPeriod (x, 0, 4000, 1000, 2400), 1545, 40);
}

TEST (Riser, RangeZeroStaysAtTheNote)
{
    auto p = transparentParams (Engine::riser, 0.0f, 0.0f, 0.0f, 0.0f);
    p.fxTime = 2.0f;
    const auto x = playNote (p, 1.0f, 69);
    EXPECT_NEAR (strongestPeriod (x, samplesAt (0.2f), 4000, 60, 400), 109, 1);
}

TEST (Impact, DecaysAndItsThumpFalls)
{
    // No click, no air: the thump over a dark noise body.
    const auto x = playNote (transparentParams (Engine::impact, 1.0f, 0.0f, 0.0f, 0.0f), 1.5f, 45);

    const float early = rms (x, 0.0f, 0.1f);
    const float middle = rms (x, 0.4f, 0.5f);
    const float late = rms (x, 1.2f, 1.3f);
    EXPECT_GT (early, 4.0f * middle);
    EXPECT_GT (middle, 4.0f * late);

    // From 2.5 times the note's frequency down to half of it (110 Hz note: 275 Hz to 55 Hz).
    EXPECT_GT (zeroCrossings (x, 0.0f, 0.04f), 2 * zeroCrossings (x, 0.2f, 0.24f));
    EXPECT_NEAR (zeroCrossings (x, 0.3f, 0.7f), 2 * 55 * 0.4f, 4);
}

TEST (Impact, DecayMacroLengthensTheTail)
{
    const auto shortTail = playNote (transparentParams (Engine::impact, 0.5f, 0.0f, 0.0f, 0.5f), 1.5f);
    const auto longTail = playNote (transparentParams (Engine::impact, 0.5f, 1.0f, 0.0f, 0.5f), 1.5f);
    EXPECT_GT (rms (longTail, 1.0f, 1.5f), 10.0f * rms (shortTail, 1.0f, 1.5f));
}

TEST (ReverseSwell, GrowsCutsAndSmacks)
{
    auto p = transparentParams (Engine::reverseSwell, 0.5f, 0.5f, 0.5f, 1.0f);
    p.fxTime = 1.0f;
    const auto x = playNote (p, 1.4f);

    EXPECT_LT (rms (x, 0.2f, 0.3f) * 3.0f, rms (x, 0.5f, 0.6f));
    EXPECT_LT (rms (x, 0.5f, 0.6f) * 2.0f, rms (x, 0.9f, 0.99f));

    // The swell fades out over its last 2 ms, then the smack hits at the effect time.
    const auto smack = (size_t) firstSampleAtTime (p.fxTime);
    const auto peakOver = [&x] (size_t from, size_t to) {
        return std::abs (*std::max_element (x.begin() + (long) from, x.begin() + (long) to,
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    };
    EXPECT_LT (peakOver (smack - 10, smack), 0.1f * peakOver (smack - 960, smack - 480));
    EXPECT_GT (peakOver (smack, smack + 960), 0.5f);
    EXPECT_LT (rms (x, 1.3f, 1.4f), 0.3f * rms (x, 1.0f, 1.1f));
}

TEST (ReverseSwell, TheSampleAtTheEffectTimeIsTheSmacksFirst)
{
    auto p = transparentParams (Engine::reverseSwell, 0.5f, 0.5f, 0.5f, 1.0f);
    p.fxTime = 0.5f;
    auto voice = makeVoice();
    voice->startNote (60, 1.0f, p, 0.0f, kSeed);
    voice->setElapsedSamples ((uint64_t) samplesAt (0.5f));
    const uint32_t afterStart = voice->rngState;
    render (*voice, p, 1);
    EXPECT_EQ (voice->rngState, stepped (afterStart, kVoiceDraws + 2));
}

TEST (ReverseSwell, WithoutSmackIsSilentAfterTheEffectTime)
{
    auto p = transparentParams (Engine::reverseSwell, 0.5f, 0.5f, 0.5f, 0.0f);
    p.fxTime = 0.05f;
    const auto x = playNote (p, 0.5f);
    EXPECT_GT (rms (x, 0.03f, 0.05f), 0.001f);
    EXPECT_LT (peak (x, 0.06f, 0.5f), 1.0e-6f);
}

//==============================================================================
// SCI-FI

TEST (RobotVoice, BabbleBelowItsThresholdChangesNothing)
{
    // At 0.02 or less the babble state stands still and draws nothing, as if it were 0.
    const auto still = playNote (transparentParams (Engine::robotVoice, 0.4f, 0.0f, 0.3f, 0.3f), 0.5f);
    EXPECT_TRUE (playNote (transparentParams (Engine::robotVoice, 0.4f, 0.02f, 0.3f, 0.3f), 0.5f) == still);
    EXPECT_FALSE (playNote (transparentParams (Engine::robotVoice, 0.4f, 0.03f, 0.3f, 0.3f), 0.5f) == still);
}

TEST (AlienComms, BeatsFollowTheRate)
{
    // DENSITY 1 sounds every beat: 3 beats per second at RATE 0, 30 at RATE 1.
    const struct
    {
        float rate;
        int bursts;
    } cases[] = { { 0.0f, 3 }, { 1.0f, 29 } };

    for (const auto& c : cases)
    {
        const auto x = playNote (transparentParams (Engine::alienComms, c.rate, 0.5f, 0.5f, 1.0f), 0.95f, 84);
        EXPECT_EQ (countBursts (x, 0.15f, 0.03f), c.bursts) << "RATE " << c.rate;
    }
}

TEST (AlienComms, RangeSetsHowFarUpTheMinorScaleNotesGo)
{
    const std::vector<int> minorScale = { 0, 2, 3, 5, 7, 8, 10 };
    const struct
    {
        float range;
        int highestAllowed;
        int highestAtLeast;
    } cases[] = { { 0.0f, 3, 3 }, { 1.0f, 39, 30 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("RANGE " + std::to_string (c.range));
        const auto p = transparentParams (Engine::alienComms, 1.0f, c.range, 0.5f, 1.0f);
        auto voice = makeVoice();
        voice->startNote (60, 1.0f, p, 0.0f, kSeed);

        // 30 beats per second for 10 s; the drawn note is the target the glide heads for.
        int highest = 0;
        float left[64] = {}, right[64] = {};
        for (int i = 0; i < samplesAt (10.0f); i += 64)
        {
            voice->render (left, right, 64, p);
            const int semitones = (int) voice->engineState[13];
            ASSERT_EQ (voice->engineState[13], (float) semitones);
            EXPECT_NE (std::find (minorScale.begin(), minorScale.end(), semitones % 12), minorScale.end());
            highest = std::max (highest, semitones);
        }
        EXPECT_LE (highest, c.highestAllowed);
        EXPECT_GE (highest, c.highestAtLeast);
    }
}

TEST (AlienComms, DensityZeroSoundsAboutAQuarterOfTheBeats)
{
    const auto x = playNote (transparentParams (Engine::alienComms, 1.0f, 0.5f, 0.5f, 0.0f), 10.0f, 84);
    const int bursts = countBursts (x, 0.15f, 0.03f);
    EXPECT_GT (bursts, 45);    // of 300 beats, 75 expected
    EXPECT_LT (bursts, 110);
}

TEST (BioMachine, LoopLengthIsLimitedTo8To8000Samples)
{
    // With TENSION 0 the pitch only sets the loop length, so notes beyond a limit sound alike.
    const auto p = transparentParams (Engine::bioMachine, 0.0f, 1.0f, 0.5f, 0.5f);

    auto tuned = [p] (float semitones) {
        auto q = p;
        q.tune = semitones;
        return q;
    };

    // 96 kHz, where 8000 samples is 12 Hz. Loops of 11736 (note 0), 8304 (note 6) and
    // 8067 samples (note 6 + 0.5) are all limited; 7951 samples (note 6 + 0.75) is not.
    const float highRate = 96000.0f;
    const auto lowest = playNote (p, 0.5f, 0, kSeed, highRate);
    EXPECT_TRUE (playNote (p, 0.5f, 6, kSeed, highRate) == lowest);
    EXPECT_TRUE (playNote (tuned (0.5f), 0.5f, 6, kSeed, highRate) == lowest);
    EXPECT_FALSE (playNote (tuned (0.75f), 0.5f, 6, kSeed, highRate) == lowest);

    // 48 kHz: loops of 3.8 (note 127) and 7.65 samples (note 115) are held at 8;
    // 8.1 samples (note 114) is not.
    const auto highest = playNote (p, 0.5f, 127);
    EXPECT_GT (rms (highest, 0.0f, 0.5f), 0.001f);
    EXPECT_TRUE (playNote (p, 0.5f, 115) == highest);
    EXPECT_FALSE (playNote (p, 0.5f, 114) == highest);
}

TEST (BioMachine, LoopResonatesAtTheNote)
{
    const auto x = playNote (transparentParams (Engine::bioMachine, 0.0f, 1.0f, 0.5f, 0.0f), 1.0f, 57);
    // 220 Hz at 48 kHz: about 218 samples round the loop.
    EXPECT_NEAR (strongestPeriod (x, samplesAt (0.5f), 4000, 150, 300), 218, 2);
}

//==============================================================================
// GLITCH+NATURE

TEST (Glitch, SlicesFollowTheRate)
{
    // CHAOS 0: every slice gated open with a falling envelope; saw tone, no crush.
    const struct
    {
        float rate;
        int bursts;
    } cases[] = { { 0.0f, 2 }, { 1.0f, 32 } };

    for (const auto& c : cases)
    {
        const auto x = playNote (transparentParams (Engine::glitch, c.rate, 0.0f, 0.0f, 0.0f), 0.99f, 81);
        EXPECT_EQ (countBursts (x, 0.3f, 0.03f, 48), c.bursts) << "RATE " << c.rate;
    }
}

TEST (Glitch, CrushHoldsAndQuantises)
{
    // CRUSH 1: the slice is sampled every 31st sample and quantised to steps of 1/8.
    auto voice = makeVoice();
    const auto p = transparentParams (Engine::glitch, 0.5f, 1.0f, 0.0f, 0.3f);
    voice->startNote (72, 1.0f, p, 0.0f, kSeed);
    const auto raw = renderEngineAlone (*voice, Engine::glitch, voice->targetFrequency, samplesAt (0.5f));

    int changes = 0;
    for (size_t i = 0; i < raw.size(); ++i)
    {
        ASSERT_EQ (raw[i] * 8.0f, std::round (raw[i] * 8.0f)) << "sample " << i;
        if (i > 0 && raw[i] != raw[i - 1])
        {
            ASSERT_EQ ((i + 1) % 31, 0u) << "sample " << i;
            ++changes;
        }
    }
    EXPECT_GT (changes, 100);
}

TEST (Storm, NoWindWithoutWindNoThunderWithoutThunder)
{
    EXPECT_EQ (peak (playNote (transparentParams (Engine::storm, 0.0f, 0.0f, 1.0f, 1.0f), 1.0f), 0.0f, 1.0f), 0.0f);

    const auto wind = playNote (transparentParams (Engine::storm, 1.0f, 0.0f, 0.5f, 0.5f), 1.0f);
    const auto thunder = playNote (transparentParams (Engine::storm, 0.0f, 1.0f, 0.5f, 0.5f), 1.0f);
    EXPECT_GT (rms (wind, 0.0f, 1.0f), 0.01f);
    EXPECT_GT (rms (thunder, 0.0f, 1.0f), 0.01f);

    // Every note opens with a strike: a low rumble, far below the wind's band.
    EXPECT_LT (zeroCrossings (thunder, 0.0f, 1.0f) * 4, zeroCrossings (wind, 0.0f, 1.0f));
}

TEST (FireAndWater, BubblesFollowTheNoteAndSize)
{
    // Bubbles alone. With one seed the same bubbles spawn at the same samples, so their
    // pitches can be compared grain by grain: an octave up, or SIZE from 0.8x to 1.4x.
    const auto reference = transparentParams (Engine::fireAndWater, 0.0f, 1.0f, 0.0f, 0.2f);
    const auto bigger = transparentParams (Engine::fireAndWater, 0.0f, 1.0f, 0.0f, 0.6f);
    const struct
    {
        const char* what;
        EngineParams params;
        int note;
        float ratio;
    } cases[] = { { "octave up", reference, 60, 2.0f }, { "bigger", bigger, 48, 1.4f / 0.8f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto base = makeVoice();
        auto other = makeVoice();
        base->startNote (48, 1.0f, reference, 0.0f, kSeed);
        other->startNote (c.note, 1.0f, c.params, 0.0f, kSeed);

        int compared = 0;
        float left = 0.0f, right = 0.0f;
        for (int i = 0; i < samplesAt (2.0f); ++i)
        {
            base->render (&left, &right, 1, reference);
            other->render (&left, &right, 1, c.params);
            for (int g = 0; g < Voice::numGrains; ++g)
            {
                const Bubble& a = base->bubbles[g];
                const Bubble& b = other->bubbles[g];
                // Compare while both still glide below the 0.4 x sample rate ceiling.
                if (a.amplitude > 0.001f && b.frequency < 0.4f * kRate)
                {
                    ASSERT_NEAR (b.frequency / a.frequency, c.ratio, 0.01f);
                    ++compared;
                }
            }
        }
        EXPECT_GT (compared, 1000);
    }
}

//==============================================================================
// Long notes

namespace
{
// The samples at which the generator's phase step (slot 0, read after every sample) changes by
// more than 10 %: where LASER ZAP begins a repeat and TELEPORT a step.
std::vector<long> phaseStepChanges (Voice& voice, const EngineParams& p, int numSamples)
{
    std::vector<long> changes;
    float left = 0.0f, right = 0.0f;
    float lastPhase = voice.engineState[0];
    double lastStep = 0.0;
    for (int i = 0; i < numSamples; ++i)
    {
        voice.render (&left, &right, 1, p);
        const float phase = voice.engineState[0];
        const double step = phase >= lastPhase ? phase - lastPhase : phase - lastPhase + 1.0;
        if (lastStep > 0.0 && std::abs (step / lastStep - 1.0) > 0.1)
            changes.push_back (i);
        lastPhase = phase;
        lastStep = step;
    }
    return changes;
}

double perSecond (const std::vector<long>& events, float sampleRate)
{
    if (events.size() < 2)
        return 0.0;
    return (double) (events.size() - 1) * sampleRate / (double) (events.back() - events.front());
}
} // namespace

// A note held for ten minutes keeps its rhythm: LASER ZAP's repeats and TELEPORT's steps come as
// fast in its last ten seconds as in its first. A low sample rate keeps the ten minutes quick.
TEST (LongNotes, KeepTheirRhythmForTenMinutes)
{
    constexpr float rate = 4000.0f;
    const struct
    {
        const char* what;
        int engine;
        float macros[4];
        double eventsPerSecond;
    } cases[] = {
        { "LASER ZAP repeats", Engine::laserZap, { 1.0f, 0.0f, 0.0f, 0.5f }, 10.5 },
        { "TELEPORT steps", Engine::teleport, { 0.0f, 1.0f, 0.0f, 0.0f }, 4.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p = transparentParams (c.engine, c.macros[0], c.macros[1], c.macros[2], c.macros[3]);
        auto voice = makeVoice (rate);
        voice->startNote (33, 1.0f, p, 0.0f, kSeed);   // 55 Hz keeps LASER ZAP's steepest step below a cycle

        const int window = (int) (10.0f * rate);
        const double first = perSecond (phaseStepChanges (*voice, p, window), rate);

        std::vector<float> left (4096), right (4096);
        for (long done = window; done < (long) (590.0f * rate); done += (long) left.size())
            voice->render (left.data(), right.data(), (int) left.size(), p);

        const double last = perSecond (phaseStepChanges (*voice, p, window), rate);

        EXPECT_NEAR (first, c.eventsPerSecond, 0.01 * c.eventsPerSecond);
        EXPECT_NEAR (last, first, 0.001 * first);
    }
}
