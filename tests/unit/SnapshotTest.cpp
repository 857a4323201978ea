// The parameter snapshot: field mapping, route list, XY axes, master gain and clamping.

#include "HalvorinProcessor.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using Access = ProcessorTestAccess;

namespace
{
// Builds a pin's parameter id, e.g. source 9 and destination 11 give "mx9_11".
std::string pinId (int s, int d) { return "mx" + std::to_string (s) + "_" + std::to_string (d); }

class SnapshotTest : public ::testing::Test
{
protected:
    HalvorinProcessor processor;

    // Runs updateEngineParams and returns a reference to the processor's own EngineParams, so each
    // call overwrites what an earlier reference shows.
    const EngineParams& snapshot()
    {
        Access::updateEngineParams (processor);
        return Access::engineParams (processor);
    }

    void set (const char* id, float value) { Access::setParameter (processor, id, value); }
    void cell (const char* id, float value) { Access::writeCell (processor, id, value); }
    void pin (int s, int d, float value) { Access::writeCell (processor, pinId (s, d).c_str(), value); }
    // Target 0 on both axes, so no pad offset moves the fields under test.
    void xyOff()
    {
        set ("xyx", 0.0f);
        set ("xyy", 0.0f);
    }
};

// The cutoff's own normalised scale: value = 20 + 19980 * n^(1 / 0.3).
double cutoffToNormalised (double hz) { return std::pow ((hz - 20.0) / 19980.0, 0.3); }
// The inverse of cutoffToNormalised: n = 0.5 gives 20 + 19980 * 0.5^(10/3), about 20 + 19980 *
// 0.0992, or about 2002 Hz.
double cutoffFromNormalised (double n) { return 20.0 + 19980.0 * std::pow (n, 1.0 / 0.3); }
} // namespace

// Defaults before any snapshot is taken, and on a new processor a master gain of 0.5 with bend and
// wheel at 0.
TEST (EngineParamsTest, HoldsItsInitialValuesUntilTheFirstSnapshot)
{
    const EngineParams p;
    EXPECT_EQ (p.engine, 0);
    for (float m : p.macros)
        EXPECT_EQ (m, 0.5f);
    EXPECT_EQ (p.fxTime, 4.0f);
    EXPECT_EQ (p.tune, 0.0f);
    EXPECT_EQ (p.filterType, 1);
    EXPECT_EQ (p.cutoff, 8000.0f);
    EXPECT_EQ (p.resonance, 0.2f);
    EXPECT_EQ (p.filterEnvAmount, 0.0f);
    EXPECT_EQ (p.keyTrack, 0.0f);
    EXPECT_EQ (p.drive, 0.0f);
    EXPECT_EQ (p.ampAttack, 0.005f);
    EXPECT_EQ (p.ampDecay, 0.3f);
    EXPECT_EQ (p.ampSustain, 0.8f);
    EXPECT_EQ (p.ampRelease, 0.3f);
    EXPECT_EQ (p.filterAttack, 0.005f);
    EXPECT_EQ (p.filterDecay, 0.3f);
    EXPECT_EQ (p.filterSustain, 0.5f);
    EXPECT_EQ (p.filterRelease, 0.3f);
    EXPECT_EQ (p.pitchEnvAmount, 0.0f);
    EXPECT_EQ (p.pitchEnvTime, 0.2f);
    EXPECT_EQ (p.lfoRate, 4.0f);
    EXPECT_EQ (p.lfoDepth, 0.0f);
    EXPECT_EQ (p.lfoShape, 0);
    EXPECT_EQ (p.lfoDest, 0);
    EXPECT_EQ (p.glide, 0.0f);
    EXPECT_FALSE (p.mono);
    EXPECT_EQ (p.velocitySensitivity, 0.5f);
    EXPECT_EQ (p.spread, 0.3f);
    EXPECT_EQ (p.chaos, 0.0f);
    EXPECT_EQ (p.wheel, 0.0f);
    EXPECT_EQ (p.wheelDest, 0);
    EXPECT_EQ (p.bendSemitones, 0.0f);
    EXPECT_EQ (p.lfo2Rate, 0.7f);
    EXPECT_EQ (p.randomRate, 2.0f);
    EXPECT_EQ (p.lfo2Shape, 1);
    EXPECT_EQ (p.joyX, 0.0f);
    EXPECT_EQ (p.joyY, 0.0f);
    EXPECT_EQ (p.numRoutes, 0);
    // Room for one route per pin: 10 sources times 12 destinations.
    EXPECT_EQ ((int) std::size (p.routes), 120);

    HalvorinProcessor processor;
    EXPECT_EQ (Access::masterGain (processor), 0.5f);
    EXPECT_EQ (Access::pitchBend (processor), 0.0f);
    EXPECT_EQ (Access::modWheel (processor), 0.0f);
}

// Each parameter gets a value that no other case uses, so a field read from the wrong cell fails;
// the XY axes are off, so no offset moves them.
TEST_F (SnapshotTest, EveryFieldComesFromItsOwnParameter)
{
    const struct
    {
        const char* id;
        float value;
        std::function<float (const EngineParams&)> field;
    } cases[] = {
        { "engine", 4.0f, [] (const EngineParams& p) { return (float) p.engine; } },
        { "m1", 0.11f, [] (const EngineParams& p) { return p.macros[0]; } },
        { "m2", 0.22f, [] (const EngineParams& p) { return p.macros[1]; } },
        { "m3", 0.33f, [] (const EngineParams& p) { return p.macros[2]; } },
        { "m4", 0.44f, [] (const EngineParams& p) { return p.macros[3]; } },
        { "fxtime", 7.5f, [] (const EngineParams& p) { return p.fxTime; } },
        { "tune", 3.25f, [] (const EngineParams& p) { return p.tune; } },
        { "ftype", 3.0f, [] (const EngineParams& p) { return (float) p.filterType; } },
        { "cutoff", 1234.0f, [] (const EngineParams& p) { return p.cutoff; } },
        { "reso", 0.37f, [] (const EngineParams& p) { return p.resonance; } },
        { "fenvamt", -0.45f, [] (const EngineParams& p) { return p.filterEnvAmount; } },
        { "fkey", 0.55f, [] (const EngineParams& p) { return p.keyTrack; } },
        { "drive", 0.66f, [] (const EngineParams& p) { return p.drive; } },
        { "aa", 0.011f, [] (const EngineParams& p) { return p.ampAttack; } },
        { "ad", 0.022f, [] (const EngineParams& p) { return p.ampDecay; } },
        { "as", 0.33f, [] (const EngineParams& p) { return p.ampSustain; } },
        { "ar", 0.044f, [] (const EngineParams& p) { return p.ampRelease; } },
        { "fa", 0.055f, [] (const EngineParams& p) { return p.filterAttack; } },
        { "fd", 0.066f, [] (const EngineParams& p) { return p.filterDecay; } },
        { "fs", 0.77f, [] (const EngineParams& p) { return p.filterSustain; } },
        { "fr", 0.088f, [] (const EngineParams& p) { return p.filterRelease; } },
        { "penvamt", -12.5f, [] (const EngineParams& p) { return p.pitchEnvAmount; } },
        { "penvtime", 0.35f, [] (const EngineParams& p) { return p.pitchEnvTime; } },
        { "lforate", 5.5f, [] (const EngineParams& p) { return p.lfoRate; } },
        { "lfodepth", 0.12f, [] (const EngineParams& p) { return p.lfoDepth; } },
        { "lfoshape", 2.0f, [] (const EngineParams& p) { return (float) p.lfoShape; } },
        { "lfodest", 4.0f, [] (const EngineParams& p) { return (float) p.lfoDest; } },
        { "glide", 0.25f, [] (const EngineParams& p) { return p.glide; } },
        { "mono", 1.0f, [] (const EngineParams& p) { return p.mono ? 1.0f : 0.0f; } },
        { "wheeldst", 2.0f, [] (const EngineParams& p) { return (float) p.wheelDest; } },
        { "velsens", 0.13f, [] (const EngineParams& p) { return p.velocitySensitivity; } },
        { "spread", 0.14f, [] (const EngineParams& p) { return p.spread; } },
        { "chaos", 0.15f, [] (const EngineParams& p) { return p.chaos; } },
        { "lfo2rate", 1.7f, [] (const EngineParams& p) { return p.lfo2Rate; } },
        { "lfo2shape", 3.0f, [] (const EngineParams& p) { return (float) p.lfo2Shape; } },
        { "rndrate", 9.0f, [] (const EngineParams& p) { return p.randomRate; } },
    };

    xyOff();
    for (const auto& c : cases)
        cell (c.id, c.value);
    cell ("bend", 7.0f);
    cell ("padx", 0.75f);
    cell ("pady", 0.2f);
    cell ("volume", -12.0f);
    // Bend and wheel are processor state, not parameters, and are set directly.
    Access::pitchBend (processor) = 0.5f;
    Access::modWheel (processor) = 0.25f;

    const auto& p = snapshot();
    for (const auto& c : cases)
        EXPECT_EQ (c.field (p), c.value) << c.id;

    // Bend range times wheel: 7 * 0.5 = 3.5. Pad 0.75 maps to 2 * 0.75 - 1 = 0.5 and pad 0.2 to
    // -0.6; volume -12 dB gives 10^(-12 / 20), about 0.25118864.
    EXPECT_EQ (p.bendSemitones, 3.5f);
    EXPECT_EQ (p.wheel, 0.25f);
    EXPECT_FLOAT_EQ (p.joyX, 0.5f);
    EXPECT_FLOAT_EQ (p.joyY, -0.6f);
    EXPECT_FLOAT_EQ (Access::masterGain (processor), 0.25118864f);
}

TEST_F (SnapshotTest, ChoicesAreTruncatedTowardZero)
{
    xyOff();
    cell ("ftype", 3.9f);
    cell ("lfoshape", 2.7f);
    cell ("lfodest", -0.7f);
    cell ("wheeldst", 1.99f);
    cell ("lfo2shape", 4.5f);
    const auto& p = snapshot();
    // Truncation toward zero: 3.9 gives 3, 1.99 gives 1, and -0.7 gives 0 where a floor would give
    // -1.
    EXPECT_EQ (p.filterType, 3);
    EXPECT_EQ (p.lfoShape, 2);
    EXPECT_EQ (p.lfoDest, 0);
    EXPECT_EQ (p.wheelDest, 1);
    EXPECT_EQ (p.lfo2Shape, 4);
}

TEST_F (SnapshotTest, EngineIsTruncatedAndClampedIntoTheTable)
{
    const struct
    {
        float raw;
        int engine;
    } cases[] = {
        { 11.9f, 11 }, { -0.5f, 0 }, { 37.0f, 11 }, { 5.99f, 5 }, { -3.0f, 0 }, { 0.0f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 }, { std::numeric_limits<float>::infinity(), 11 },
    };
    // Truncated, then held to 0 through 11: 37 and +infinity give 11, while -3 and NaN give 0.
    for (const auto& c : cases)
    {
        cell ("engine", c.raw);
        EXPECT_EQ (snapshot().engine, c.engine) << "raw " << c.raw;
    }
}

// Choice cells are truncated, not clamped; a value no int can hold (a host's NaN) reads as 0.
TEST_F (SnapshotTest, ChoiceCellsAreTruncatedAndNonFiniteValuesReadAsZero)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float raw;
        int index;
    } cases[] = {
        { 3.7f, 3 }, { 0.99f, 0 }, { -0.5f, 0 }, { -1.5f, -1 }, { 7.0f, 7 }, { nan, 0 }, { inf, 0 }, { -inf, 0 }, { 1e10f, 0 },
    };
    // No clamp here: 7 stays 7 and -1.5 gives -1. NaN, both infinities and 1e10, which no int can
    // hold, all give 0.
    for (const auto& c : cases)
    {
        for (const char* id : { "ftype", "lfoshape", "lfodest", "wheeldst", "lfo2shape" })
            cell (id, c.raw);
        const auto& p = snapshot();
        EXPECT_EQ (p.filterType, c.index) << "raw " << c.raw;
        EXPECT_EQ (p.lfoShape, c.index) << "raw " << c.raw;
        EXPECT_EQ (p.lfoDest, c.index) << "raw " << c.raw;
        EXPECT_EQ (p.wheelDest, c.index) << "raw " << c.raw;
        EXPECT_EQ (p.lfo2Shape, c.index) << "raw " << c.raw;
    }
}

TEST_F (SnapshotTest, MonoIsOnOnlyAboveOneHalf)
{
    const struct
    {
        float raw;
        bool mono;
    } cases[] = {
        { 0.5f, false }, { 0.51f, true }, { 0.0f, false }, { 1.0f, true },
        { std::numeric_limits<float>::quiet_NaN(), false },
    };
    // On only when strictly above 0.5, so 0.5 itself is off, and NaN is off because every
    // comparison with NaN is false.
    for (const auto& c : cases)
    {
        cell ("mono", c.raw);
        EXPECT_EQ (snapshot().mono, c.mono) << "raw " << c.raw;
    }
}

TEST_F (SnapshotTest, BendRangeScalesThePitchWheel)
{
    const struct
    {
        float range, wheel, semitones;
    } cases[] = {
        { 12.0f, 8191.0f / 8192.0f, 11.998535f },
        { 12.0f, -1.0f, -12.0f },
        { 12.0f, 0.0f, 0.0f },
        { 2.0f, 0.5f, 1.0f },
        { 24.0f, -0.25f, -6.0f },
    };
    // Semitones are range times wheel: 12 * 8191 / 8192 = 11.998535, and 24 * -0.25 = -6.
    for (const auto& c : cases)
    {
        set ("bend", c.range);
        Access::pitchBend (processor) = c.wheel;
        EXPECT_FLOAT_EQ (snapshot().bendSemitones, c.semitones) << c.range << " x " << c.wheel;
    }
}

TEST_F (SnapshotTest, RouteListHoldsTheNonZeroPinsBySourceThenDestination)
{
    // Pins are written out of order, so the list's order has to come from sorting by source and
    // then destination.
    pin (9, 11, -1.0f);
    pin (2, 0, -2.0f);
    pin (5, 7, 2.0f);
    pin (0, 3, 3.0f);
    pin (2, 11, 1.0f);

    const struct
    {
        int source, destination;
        float amount;
    } expected[] = {
        { 0, 3, 1.0f }, { 2, 0, -2.0f / 3.0f }, { 2, 11, 0.33333334f }, { 5, 7, 2.0f / 3.0f }, { 9, 11, -1.0f / 3.0f },
    };

    // Each amount is the pin divided by 3, e.g. -2 gives -0.6666667, and the list holds only the
    // five pins that are not zero.
    const auto& p = snapshot();
    ASSERT_EQ (p.numRoutes, (int) std::size (expected));
    for (int i = 0; i < p.numRoutes; ++i)
    {
        EXPECT_EQ (p.routes[i].source, expected[i].source) << "route " << i;
        EXPECT_EQ (p.routes[i].destination, expected[i].destination) << "route " << i;
        EXPECT_EQ (p.routes[i].amount, expected[i].amount) << "route " << i;
    }
    EXPECT_EQ (p.routes[1].amount, -0.6666667f);
}

TEST_F (SnapshotTest, PinCellsAreRoundedHalfAwayFromZero)
{
    const struct
    {
        float raw;
        int pin;   // 0: no route
    } cases[] = {
        { 0.5f, 1 }, { -0.5f, -1 }, { 0.49f, 0 }, { 1.5f, 2 }, { 2.5f, 3 }, { -2.5f, -3 }, { -0.49f, 0 },
    };
    // Half rounds away from zero, so 2.5 gives 3, not 2, and -2.5 gives -3; ±0.49 rounds to 0 and
    // makes no route.
    for (const auto& c : cases)
    {
        pin (4, 6, c.raw);
        const auto& p = snapshot();
        if (c.pin == 0)
        {
            EXPECT_EQ (p.numRoutes, 0) << "raw " << c.raw;
        }
        else
        {
            ASSERT_EQ (p.numRoutes, 1) << "raw " << c.raw;
            EXPECT_EQ (p.routes[0].amount, (float) c.pin / 3.0f) << "raw " << c.raw;
        }
    }
}

TEST_F (SnapshotTest, AllPinsSetGiveAllRoutesAndClearingThemGivesNone)
{
    EXPECT_EQ (snapshot().numRoutes, 0);

    // Every pin is set to ((s + d) % 3 + 1), negated when s + d is odd. Pin (0, 0) is 1, pin (0,
    // 1) is -2, and pin (9, 11) is 20 % 3 + 1 = 3.
    for (int s = 0; s < 10; ++s)
        for (int d = 0; d < 12; ++d)
            pin (s, d, (float) ((s + d) % 3 + 1) * ((s + d) % 2 == 0 ? 1.0f : -1.0f));

    const auto& p = snapshot();
    ASSERT_EQ (p.numRoutes, 120);
    // With all 120 pins set, route i comes from source i / 12 to destination i % 12.
    for (int i = 0; i < 120; ++i)
    {
        EXPECT_EQ (p.routes[i].source, i / 12);
        EXPECT_EQ (p.routes[i].destination, i % 12);
    }
    EXPECT_EQ (p.routes[0].amount, 1.0f / 3.0f);
    EXPECT_EQ (p.routes[1].amount, -2.0f / 3.0f);
    EXPECT_EQ (p.routes[119].amount, 1.0f);

    for (int s = 0; s < 10; ++s)
        for (int d = 0; d < 12; ++d)
            pin (s, d, 0.0f);
    EXPECT_EQ (snapshot().numRoutes, 0);
}

TEST_F (SnapshotTest, XyOffsetMovesAlongTheSkewedScaleOfItsTarget)
{
    set ("cutoff", 1000.0f);
    set ("xyx", 5.0f);   // CUTOFF
    set ("xyy", 0.0f);

    // The offset is (2 * pad - 1) * amount in normalised units, added to the parameter's position
    // and held to 0..1. 1000 Hz sits near 0.405, so pad 1 at amount 0.5 gives about 0.905, near
    // 14330 Hz; pad 1 at amount 1 runs past 1 and gives 20000.
    const struct
    {
        float pad, amount;
        double expectedHz;
    } cases[] = {
        { 1.0f, 1.0f, 20000.0 },
        { 0.0f, 1.0f, 20.0 },
        { 0.5f, 1.0f, 1000.0 },
        { 1.0f, 0.5f, cutoffFromNormalised (cutoffToNormalised (1000.0) + 0.5) },
        { 0.25f, 0.5f, cutoffFromNormalised (cutoffToNormalised (1000.0) - 0.25) },
        { 0.6f, 0.0f, 1000.0 },
    };

    for (const auto& c : cases)
    {
        set ("padx", c.pad);
        set ("xyxamt", c.amount);
        const auto& p = snapshot();
        // The tolerance is 2e-4 of the expected frequency.
        EXPECT_NEAR (p.cutoff, c.expectedHz, c.expectedHz * 2.0e-4) << "pad " << c.pad << ", amount " << c.amount;
    }

    // Only the snapshot changes, never the parameter.
    EXPECT_NEAR (processor.apvts.getRawParameterValue ("cutoff")->load(), 1000.0f, 0.01f);
}

TEST_F (SnapshotTest, EachXyTargetWritesItsOwnField)
{
    using Field = std::function<float (const EngineParams&)>;
    const struct
    {
        int target;
        float maximum;
        Field field;
    } cases[] = {
        { 1, 1.0f, [] (const EngineParams& p) { return p.macros[0]; } },
        { 2, 1.0f, [] (const EngineParams& p) { return p.macros[1]; } },
        { 3, 1.0f, [] (const EngineParams& p) { return p.macros[2]; } },
        { 4, 1.0f, [] (const EngineParams& p) { return p.macros[3]; } },
        { 5, 20000.0f, [] (const EngineParams& p) { return p.cutoff; } },
        { 6, 1.0f, [] (const EngineParams& p) { return p.resonance; } },
        { 7, 1.0f, [] (const EngineParams& p) { return p.drive; } },
        { 8, 24.0f, [] (const EngineParams& p) { return p.tune; } },
        { 9, 20.0f, [] (const EngineParams& p) { return p.fxTime; } },
        { 10, 1.0f, [] (const EngineParams& p) { return p.filterEnvAmount; } },
        { 11, 48.0f, [] (const EngineParams& p) { return p.pitchEnvAmount; } },
        { 12, 4.0f, [] (const EngineParams& p) { return p.pitchEnvTime; } },
        { 13, 40.0f, [] (const EngineParams& p) { return p.lfoRate; } },
        { 14, 1.0f, [] (const EngineParams& p) { return p.lfoDepth; } },
        { 15, 1.0f, [] (const EngineParams& p) { return p.spread; } },
        { 16, 1.0f, [] (const EngineParams& p) { return p.chaos; } },
    };

    set ("xyy", 0.0f);
    set ("padx", 1.0f);
    set ("xyxamt", 1.0f);
    // Pad 1 at amount 1 pushes the X target's field to its range maximum; the maxima here are read
    // back as the expected values.
    for (const auto& c : cases)
    {
        set ("xyx", (float) c.target);
        const auto& p = snapshot();
        EXPECT_NEAR (c.field (p), c.maximum, c.maximum * 1.0e-5f) << "target " << c.target;

        // Every other target field keeps its parameter's value.
        for (const auto& other : cases)
        {
            if (other.target != c.target)
            {
                // This holds only while no other target's parameter sits at its own maximum by
                // default.
                EXPECT_NE (other.field (p), other.maximum) << "target " << c.target << " also wrote target " << other.target;
            }
        }
    }

    set ("xyx", 17.0f);
    snapshot();
    // Target 17 sets no field but the master gain: +6 dB gives 10^(6 / 20), about 1.995.
    EXPECT_FLOAT_EQ (Access::masterGain (processor), std::pow (10.0f, 6.0f / 20.0f));
}

TEST_F (SnapshotTest, BothAxesOnOneTargetLeaveTheYResult)
{
    set ("cutoff", 1000.0f);
    set ("xyx", 5.0f);
    set ("xyy", 5.0f);
    set ("xyxamt", 1.0f);
    set ("xyyamt", 1.0f);

    // Both axes on cutoff: X's full upward push is replaced by Y's full downward one, leaving 20
    // Hz, and the reverse gives 20000 Hz.
    set ("padx", 1.0f);
    set ("pady", 0.0f);
    EXPECT_FLOAT_EQ (snapshot().cutoff, 20.0f);

    set ("padx", 0.0f);
    set ("pady", 1.0f);
    EXPECT_FLOAT_EQ (snapshot().cutoff, 20000.0f);

    // Each axis starts from the parameter, not from what the other axis wrote.
    set ("padx", 1.0f);
    set ("pady", 0.5f);
    // Y at the centre adds no offset, and X's 20000 does not carry over, so the result is the
    // parameter's own 1000 Hz.
    EXPECT_NEAR (snapshot().cutoff, 1000.0f, 0.2f);
}

TEST_F (SnapshotTest, TargetOffAndUnknownTargetsChangeNothing)
{
    set ("m1", 0.3f);
    set ("m2", 0.6f);
    set ("padx", 1.0f);
    set ("pady", 0.0f);

    // Target 0 and indices outside 1 to 17 leave the macros at their parameters and the master
    // gain at the default -6 dB, about 0.501.
    for (float target : { 0.0f, -1.0f, 18.0f, 100.0f })
    {
        cell ("xyx", target);
        cell ("xyy", target);
        const auto& p = snapshot();
        EXPECT_EQ (p.macros[0], processor.apvts.getRawParameterValue ("m1")->load()) << "target " << target;
        EXPECT_EQ (p.macros[1], processor.apvts.getRawParameterValue ("m2")->load()) << "target " << target;
        EXPECT_FLOAT_EQ (Access::masterGain (processor), std::pow (10.0f, -6.0f / 20.0f)) << "target " << target;
    }
}

TEST_F (SnapshotTest, TuneOffsetSnapsToTheTuneInterval)
{
    set ("tune", 0.0f);
    set ("xyx", 8.0f);   // TUNE
    set ("xyy", 0.0f);
    set ("xyxamt", 1.0f);
    // An offset of 1.2345 semitones on the 48-semitone range.
    set ("padx", 0.5f + 1.2345f / 96.0f);

    const float tune = snapshot().tune;
    EXPECT_NEAR (tune, 1.23f, 1.0e-4f);
    EXPECT_NEAR (tune * 100.0f, std::round (tune * 100.0f), 1.0e-3f);
}

TEST_F (SnapshotTest, VolumeTargetSetsTheMasterGainButNotTheVolume)
{
    set ("xyx", 0.0f);
    set ("xyy", 17.0f);   // VOLUME
    set ("xyyamt", 1.0f);
    set ("volume", -6.0f);

    // Pad 0.5 adds no offset and keeps -6 dB; pad 1 and pad 0 reach the ends of the volume range,
    // +6 and -36 dB, with gain 10^(dB / 20).
    const struct
    {
        float pad, gain;
    } cases[] = {
        { 0.5f, 0.50118723f },   // -6 dB
        { 1.0f, 1.9952623f },    // +6 dB
        { 0.0f, 0.015848932f },  // -36 dB
    };
    for (const auto& c : cases)
    {
        set ("pady", c.pad);
        snapshot();
        EXPECT_NEAR (Access::masterGain (processor), c.gain, c.gain * 1.0e-5f) << "pad " << c.pad;
    }
    // Only the master gain moves; the volume parameter stays at -6 dB.
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("volume")->load(), -6.0f);
}

TEST_F (SnapshotTest, PadCentreLeavesTargetsAtTheirOwnValues)
{
    set ("m1", 0.37f);
    set ("m2", 0.81f);
    const auto& p = snapshot();   // defaults: X on MACRO 1, Y on MACRO 2, pad centred
    // The pad centre gives both axes 0, and the targeted macros keep their parameters' values.
    EXPECT_EQ (p.joyX, 0.0f);
    EXPECT_EQ (p.joyY, 0.0f);
    EXPECT_NEAR (p.macros[0], 0.37f, 1.0e-6f);
    EXPECT_NEAR (p.macros[1], 0.81f, 1.0e-6f);
}
