// The parameter layout as the host sees it: order, identifiers, names, ranges, defaults,
// display texts and text entry.

#include "HalvorinProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Chooses which concrete juce parameter class a row must be, and which branch of the switch in
// NamedParametersHaveTheirNamesRangesAndDefaults checks it.
enum class Kind
{
    floating,
    choice,
    boolean
};

// One expected named parameter. For a choice row, min is 0, max is the last choice index (so the
// choice count is max + 1) and defaultValue is the default index. Interval and skew are checked
// only for floating rows. A null defaultText skips the display check, as for the two booleans.
struct NamedParameterRow
{
    const char* id;
    const char* name;
    Kind kind;
    float min, max, interval, skew, defaultValue;
    const char* defaultText;
};

// The 45 named parameters in host order.
const std::vector<NamedParameterRow> kNamedParameters = {
    { "engine", "Engine", Kind::choice, 0, 11, 0, 0, 0, "LASER ZAP" },
    { "m1", "Macro 1", Kind::floating, 0, 1, 0, 1, 0.5f, "0.50" },
    { "m2", "Macro 2", Kind::floating, 0, 1, 0, 1, 0.5f, "0.50" },
    { "m3", "Macro 3", Kind::floating, 0, 1, 0, 1, 0.5f, "0.50" },
    { "m4", "Macro 4", Kind::floating, 0, 1, 0, 1, 0.5f, "0.50" },
    { "fxtime", "FX Time", Kind::floating, 0.1f, 20, 0, 0.4f, 4, "4.00 s" },
    { "tune", "Tune", Kind::floating, -24, 24, 0.01f, 1, 0, "0.0 st" },
    { "ftype", "Filter Type", Kind::choice, 0, 4, 0, 0, 1, "LP 24" },
    { "cutoff", "Cutoff", Kind::floating, 20, 20000, 0, 0.3f, 12000, "12.00 kHz" },
    { "reso", "Resonance", Kind::floating, 0, 1, 0, 1, 0.2f, "0.20" },
    { "fenvamt", "Filter Env Amount", Kind::floating, -1, 1, 0, 1, 0, "0.00" },
    { "fkey", "Filter Key Track", Kind::floating, 0, 1, 0, 1, 0, "0.00" },
    { "drive", "Drive", Kind::floating, 0, 1, 0, 1, 0, "0.00" },
    { "aa", "Amp Attack", Kind::floating, 0.001f, 10, 0, 0.3f, 0.005f, "5 ms" },
    { "ad", "Amp Decay", Kind::floating, 0.001f, 10, 0, 0.3f, 0.4f, "400 ms" },
    { "as", "Amp Sustain", Kind::floating, 0, 1, 0, 1, 0.8f, "0.80" },
    { "ar", "Amp Release", Kind::floating, 0.001f, 10, 0, 0.3f, 0.4f, "400 ms" },
    { "fa", "Filter Attack", Kind::floating, 0.001f, 10, 0, 0.3f, 0.005f, "5 ms" },
    { "fd", "Filter Decay", Kind::floating, 0.001f, 10, 0, 0.3f, 0.4f, "400 ms" },
    { "fs", "Filter Sustain", Kind::floating, 0, 1, 0, 1, 0.5f, "0.50" },
    { "fr", "Filter Release", Kind::floating, 0.001f, 10, 0, 0.3f, 0.4f, "400 ms" },
    { "penvamt", "Pitch Env Amount", Kind::floating, -48, 48, 0.1f, 1, 0, "0.0 st" },
    { "penvtime", "Pitch Env Time", Kind::floating, 0.005f, 4, 0, 0.4f, 0.2f, "200 ms" },
    { "lforate", "LFO Rate", Kind::floating, 0.05f, 40, 0, 0.4f, 4, "4.0 Hz" },
    { "lfodepth", "LFO Depth", Kind::floating, 0, 1, 0, 1, 0, "0.00" },
    { "lfoshape", "LFO Shape", Kind::choice, 0, 4, 0, 0, 0, "SINE" },
    { "lfodest", "LFO Dest", Kind::choice, 0, 5, 0, 0, 0, "PITCH" },
    { "glide", "Glide", Kind::floating, 0, 2, 0, 0.5f, 0, "0 ms" },
    { "mono", "Mono", Kind::boolean, 0, 1, 0, 0, 0, nullptr },
    { "bend", "Bend Range", Kind::floating, 1, 24, 1, 1, 12, "12.0 st" },
    { "wheeldst", "Wheel Dest", Kind::choice, 0, 3, 0, 0, 0, "MACRO 1" },
    { "velsens", "Velocity", Kind::floating, 0, 1, 0, 1, 0.5f, "50%" },
    { "spread", "Stereo Spread", Kind::floating, 0, 1, 0, 1, 0.3f, "30%" },
    { "chaos", "Chaos", Kind::floating, 0, 1, 0, 1, 0, "0%" },
    { "volume", "Volume", Kind::floating, -36, 6, 0.1f, 1, -6, "-6.0 dB" },
    { "lfo2rate", "LFO2 Rate", Kind::floating, 0.05f, 40, 0, 0.4f, 0.7f, "0.7 Hz" },
    { "lfo2shape", "LFO2 Shape", Kind::choice, 0, 4, 0, 0, 1, "TRI" },
    { "rndrate", "Random Rate", Kind::floating, 0.1f, 30, 0, 0.4f, 2, "2.0 Hz" },
    { "xyx", "XY X Target", Kind::choice, 0, 17, 0, 0, 1, "MACRO 1" },
    { "xyy", "XY Y Target", Kind::choice, 0, 17, 0, 0, 2, "MACRO 2" },
    { "padx", "Pad X", Kind::floating, 0, 1, 0, 1, 0.5f, "0.50" },
    { "pady", "Pad Y", Kind::floating, 0, 1, 0, 1, 0.5f, "0.50" },
    { "xyxamt", "XY X Range", Kind::floating, 0, 1, 0, 1, 1, "100%" },
    { "xyyamt", "XY Y Range", Kind::floating, 0, 1, 0, 1, 1, "100%" },
    { "xyspring", "XY Spring", Kind::boolean, 0, 1, 0, 0, 0, nullptr },
};

// Ten source captions, indexed by s in mx{s}_{d}; they build the expected pin name, e.g. s = 3
// gives "AMP ENV" and d = 8 gives "AMP", hence "Pin AMP ENV > AMP".
const std::vector<std::string> kSourceCaptions = { "LFO 1", "LFO 2", "RANDOM", "AMP ENV", "FILT ENV",
                                                   "VELOCITY", "KEY", "WHEEL", "JOY X", "JOY Y" };
// Twelve destination captions, indexed by d in mx{s}_{d}; twelve is also the stride between
// sources in host order.
const std::vector<std::string> kDestCaptions = { "MACRO 1", "MACRO 2", "MACRO 3", "MACRO 4", "CUTOFF", "RESO",
                                                 "DRIVE", "PITCH", "AMP", "PAN", "L1 RATE", "L2 RATE" };

// Eighteen captions with "OFF" at index 0, matching the xyx and xyy rows with max 17; their
// defaults 1 and 2 display as "MACRO 1" and "MACRO 2".
const std::vector<std::string> kXyCaptions = { "OFF", "MACRO 1", "MACRO 2", "MACRO 3", "MACRO 4", "CUTOFF",
                                               "RESO", "DRIVE", "TUNE", "FX TIME", "ENV AMT", "P.ENV AMT",
                                               "P.ENV TIME", "LFO RATE", "LFO DEPTH", "SPREAD", "CHAOS", "VOLUME" };

// The indices are written with no padding, so pinId (9, 10) gives "mx9_10" and pinId (0, 0) gives
// "mx0_0".
std::string pinId (int s, int d) { return "mx" + std::to_string (s) + "_" + std::to_string (d); }

// Each test gets a freshly constructed processor, so every default it checks is the one the
// constructor sets, untouched by any earlier test.
class ParameterLayoutTest : public ::testing::Test
{
protected:
    HalvorinProcessor processor;

    // Looks a parameter up by host index. The dynamic_cast gives nullptr when the parameter is not
    // a RangedAudioParameter, which the order test asserts against.
    juce::RangedAudioParameter* parameterAt (int index)
    {
        return dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
    }

    // Looks a parameter up by ID through the value tree state, independent of host order.
    juce::RangedAudioParameter* parameter (const char* id) { return processor.apvts.getParameter (id); }
};
} // namespace

// The host order is the 45 named rows first, then 120 pins in source-major order, so pin (s, d)
// sits at index 45 + s * 12 + d.
TEST_F (ParameterLayoutTest, HostSeesTheParametersInLayoutOrder)
{
    std::vector<std::string> expected;
    for (const auto& row : kNamedParameters)
        expected.push_back (row.id);
    // d is the inner loop, so the twelve pins of one source are adjacent: 45 + 10 * 12 = 165
    // entries in all.
    for (int s = 0; s < 10; ++s)
        for (int d = 0; d < 12; ++d)
            expected.push_back (pinId (s, d));

    // An ASSERT, so a wrong count ends the test before the loop indexes past the end of either
    // list.
    ASSERT_EQ (processor.getParameters().size(), 165);
    for (int i = 0; i < 165; ++i)
    {
        auto* p = parameterAt (i);
        ASSERT_NE (p, nullptr) << "parameter " << i;
        EXPECT_EQ (p->paramID.toStdString(), expected[(size_t) i]) << "parameter " << i;
        // The index the parameter reports must agree with its position in getParameters().
        EXPECT_EQ (p->getParameterIndex(), i);
    }

    // These spot checks pin the boundaries apart from the tables: 45 + 0 * 12 + 11 = 56 is mx0_11,
    // 57 is mx1_0, and 45 + 9 * 12 + 11 = 164 is mx9_11.
    EXPECT_EQ (parameterAt (0)->paramID, "engine");
    EXPECT_EQ (parameterAt (44)->paramID, "xyspring");
    EXPECT_EQ (parameterAt (45)->paramID, "mx0_0");
    EXPECT_EQ (parameterAt (56)->paramID, "mx0_11");
    EXPECT_EQ (parameterAt (57)->paramID, "mx1_0");
    EXPECT_EQ (parameterAt (164)->paramID, "mx9_11");
}

TEST_F (ParameterLayoutTest, NamedParametersHaveTheirNamesRangesAndDefaults)
{
    for (const auto& row : kNamedParameters)
    {
        SCOPED_TRACE (row.id);
        auto* p = parameter (row.id);
        ASSERT_NE (p, nullptr);
        // A maximum length of 100 is long enough that no expected name is shortened.
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->getLabel().isEmpty());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_FALSE (p->isMetaParameter());

        // Each branch checks the concrete class first. Its ASSERT_NE returns from the whole test
        // body, so a wrong class stops the remaining rows as well.
        switch (row.kind)
        {
            case Kind::floating:
            {
                auto* f = dynamic_cast<juce::AudioParameterFloat*> (p);
                ASSERT_NE (f, nullptr);
                EXPECT_FLOAT_EQ (f->range.start, row.min);
                EXPECT_FLOAT_EQ (f->range.end, row.max);
                // An interval of 0 in the table expects a continuous range; bend, for example,
                // expects whole steps of 1.
                EXPECT_FLOAT_EQ (f->range.interval, row.interval);
                EXPECT_FLOAT_EQ (f->range.skew, row.skew);
                EXPECT_FALSE (f->range.symmetricSkew);
                // get() is the plain value, so defaults are compared in the parameter's units,
                // e.g. 12000 for cutoff, not its normalised position.
                EXPECT_FLOAT_EQ (f->get(), row.defaultValue);
                break;
            }
            case Kind::choice:
            {
                auto* c = dynamic_cast<juce::AudioParameterChoice*> (p);
                ASSERT_NE (c, nullptr);
                // The count is derived from the row's max, e.g. engine with max 11 must hold 12
                // choices.
                EXPECT_EQ (c->choices.size(), (int) row.max + 1);
                EXPECT_EQ (c->getIndex(), (int) row.defaultValue);
                break;
            }
            case Kind::boolean:
            {
                auto* b = dynamic_cast<juce::AudioParameterBool*> (p);
                ASSERT_NE (b, nullptr);
                // Both boolean rows, mono and xyspring, are expected to start off.
                EXPECT_FALSE (b->get());
                break;
            }
        }

        if (row.defaultText != nullptr)
        {
            // The text at the default checks each parameter's display formatting, e.g. cutoff's
            // 12000 must read "12.00 kHz" and velsens's 0.5 must read "50%".
            EXPECT_EQ (p->getCurrentValueAsText(), row.defaultText);
        }
    }
}

TEST_F (ParameterLayoutTest, ChoiceListsHoldTheirTextsInOrder)
{
    const struct
    {
        const char* id;
        std::vector<std::string> texts;
    } cases[] = {
        { "engine", { "LASER ZAP", "SIREN", "TELEPORT", "RISER", "IMPACT", "REVERSE SWELL", "ROBOT VOICE",
                      "ALIEN COMMS", "BIO MACHINE", "GLITCH", "STORM", "FIRE & WATER" } },
        { "ftype", { "LP 12", "LP 24", "BAND", "HIGH", "NOTCH" } },
        { "lfoshape", { "SINE", "TRI", "SAW", "SQUARE", "RANDOM" } },
        { "lfo2shape", { "SINE", "TRI", "SAW", "SQUARE", "RANDOM" } },
        { "lfodest", { "PITCH", "FILTER", "AMP", "MACRO 1", "MACRO 2", "PAN" } },
        { "wheeldst", { "MACRO 1", "MACRO 2", "MACRO 3", "MACRO 4" } },
        { "xyx", kXyCaptions },
        { "xyy", kXyCaptions },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter (c.id));
        ASSERT_NE (choice, nullptr);
        // The sizes are asserted first, so the loop below never reads past the end of c.texts.
        ASSERT_EQ (choice->choices.size(), (int) c.texts.size());
        for (int i = 0; i < choice->choices.size(); ++i)
            EXPECT_EQ (choice->choices[i].toStdString(), c.texts[(size_t) i]);
    }
}

TEST_F (ParameterLayoutTest, PinsAreNamedBySourceAndDestinationAndRangeOverThreeSteps)
{
    for (int s = 0; s < 10; ++s)
    {
        for (int d = 0; d < 12; ++d)
        {
            const auto id = pinId (s, d);
            SCOPED_TRACE (id);
            // The pin is found by host index, not by ID, so this also checks placement: s = 2, d =
            // 5 gives index 74, which must be "mx2_5".
            auto* pin = dynamic_cast<juce::AudioParameterInt*> (parameterAt (45 + s * 12 + d));
            ASSERT_NE (pin, nullptr);
            EXPECT_EQ (pin->paramID.toStdString(), id);
            EXPECT_EQ (pin->getName (100).toStdString(), "Pin " + kSourceCaptions[(size_t) s] + " > " + kDestCaptions[(size_t) d]);
            EXPECT_EQ (pin->getVersionHint(), 1);
            // Each pin spans the integers -3 to 3, seven steps, and starts at 0.
            EXPECT_EQ (pin->getRange().getStart(), -3);
            EXPECT_EQ (pin->getRange().getEnd(), 3);
            EXPECT_EQ (pin->get(), 0);
        }
    }

    // Spot checks of full names, in case both caption tables were shifted the same way.
    EXPECT_EQ (parameter ("mx3_8")->getName (100), "Pin AMP ENV > AMP");
    EXPECT_EQ (parameter ("mx9_10")->getName (100), "Pin JOY Y > L1 RATE");

    // Framework defaults for display and text entry: the plain integer.
    auto* pin = parameter ("mx2_5");
    // Converting -3 through the normalised value and back must give the bare integer with no unit
    // or sign padding.
    EXPECT_EQ (pin->getText (pin->convertTo0to1 (-3.0f), 100), "-3");
    EXPECT_EQ (pin->getText (pin->convertTo0to1 (2.0f), 100), "2");
    EXPECT_FLOAT_EQ (pin->convertFrom0to1 (pin->getValueForText ("-2")), -2.0f);
}

TEST_F (ParameterLayoutTest, OnlyTheNamedParametersAreAutomatable)
{
    // Only indices 0 to 44, the named parameters, may be automatable; every pin must report false.
    for (int i = 0; i < 165; ++i)
        EXPECT_EQ (parameterAt (i)->isAutomatable(), i < 45) << parameterAt (i)->paramID;
}

TEST (ValueToTextTest, FormatsEachKindAtItsBoundaries)
{
    using K = ValueTextKind;
    // From the table's cases: a time below one second shows whole milliseconds, and from one
    // second up it shows seconds with two decimals. A frequency shows kHz with two decimals from
    // 1000 up, whole Hz from 100, and one decimal below that. 999.6 lands on "1000 Hz" and 99.96
    // on "100.0 Hz" because the unit is chosen before rounding.
    const struct
    {
        K kind;
        float value;
        const char* text;
    } cases[] = {
        { K::plain, 0.5f, "0.50" },
        { K::plain, -1.0f, "-1.00" },
        { K::plain, 0.125f, "0.12" },       // exact tie goes to the even digit
        { K::plain, 0.375f, "0.38" },
        { K::plain, -0.001f, "-0.00" },     // the sign stays when every digit is 0
        { (K) 7, 0.5f, "0.50" },            // unknown kinds format as plain
        { (K) -1, 2.0f, "2.00" },
        { K::time, 0.005f, "5 ms" },
        { K::time, 0.4f, "400 ms" },
        { K::time, 0.999f, "999 ms" },
        { K::time, 0.9995f, "1000 ms" },    // 999.5 goes to the even 1000
        { K::time, 0.0125f, "12 ms" },      // 12.5 goes to the even 12
        { K::time, 1.0f, "1.00 s" },
        { K::time, 4.0f, "4.00 s" },
        { K::time, 20.0f, "20.00 s" },
        { K::time, 0.0f, "0 ms" },
        { K::frequency, 12000.0f, "12.00 kHz" },
        { K::frequency, 1000.0f, "1.00 kHz" },
        { K::frequency, 1125.0f, "1.12 kHz" },
        { K::frequency, 999.6f, "1000 Hz" },
        { K::frequency, 440.0f, "440 Hz" },
        { K::frequency, 100.0f, "100 Hz" },
        { K::frequency, 100.5f, "100 Hz" },
        { K::frequency, 101.5f, "102 Hz" },
        { K::frequency, 99.96f, "100.0 Hz" },
        { K::frequency, 4.0f, "4.0 Hz" },
        { K::frequency, 0.7f, "0.7 Hz" },
        { K::frequency, 0.05f, "0.1 Hz" },
        { K::semitones, 12.0f, "12.0 st" },
        { K::semitones, -24.0f, "-24.0 st" },
        { K::semitones, -0.01f, "-0.0 st" },
        { K::semitones, 0.25f, "0.2 st" },
        { K::semitones, 0.75f, "0.8 st" },
        { K::decibels, -6.0f, "-6.0 dB" },
        { K::decibels, 6.0f, "6.0 dB" },
        { K::decibels, -0.04f, "-0.0 dB" },
        { K::percent, 0.5f, "50%" },
        { K::percent, 1.0f, "100%" },
        { K::percent, 0.005f, "0%" },       // 0.5 goes to the even 0
        { K::percent, 0.995f, "100%" },
        { K::percent, 0.125f, "12%" },
        { K::percent, 0.135f, "14%" },
        { K::percent, 0.3f, "30%" },
    };

    for (const auto& c : cases)
    {
        // valueToText is built from a kind and called with a value and a maximum length, like a
        // juce string-from-value function.
        const valueToText toText { c.kind };
        EXPECT_EQ (toText (c.value, 100), c.text) << "kind " << (int) c.kind << ", value " << c.value;
        // The same text must come back with a maximum length of 1: the formatter ignores the limit
        // rather than cutting the text.
        EXPECT_EQ (toText (c.value, 1), c.text) << "a short maximum length must not shorten the text";
    }
}

TEST_F (ParameterLayoutTest, ParametersShowTheirTextsAtAnyMaximumLength)
{
    auto* fxtime = parameter ("fxtime");
    // Goes through the parameter's own getText, so it checks that fxtime uses the time formatting
    // (0.5 s shows "500 ms") and that cutoff uses frequency, even at lengths 1 and 2.
    EXPECT_EQ (fxtime->getText (fxtime->convertTo0to1 (0.5f), 1), "500 ms");
    auto* cutoff = parameter ("cutoff");
    EXPECT_EQ (cutoff->getText (cutoff->convertTo0to1 (440.0f), 2), "440 Hz");
}

// Text entry reads the leading number in the parameter's own unit and ignores any unit text that
// follows, so "250 ms" on aa means 250 seconds, limited to 10. Choices are matched by their full
// text.
TEST_F (ParameterLayoutTest, TextEntryUsesTheLeadingNumberInTheParametersUnit)
{
    const struct
    {
        const char* id;
        const char* text;
        float value;
    } cases[] = {
        { "aa", "250 ms", 10.0f },          // 250 seconds, limited to the maximum
        { "cutoff", "2.5 kHz", 20.0f },     // 2.5 Hz, limited to the minimum
        { "volume", "-3", -3.0f },
        { "volume", "  -3 dB", -3.0f },
        { "tune", "+5 st", 5.0f },
        { "fxtime", "1.5 s", 1.5f },
        { "lfoshape", "SAW", 2.0f },
        { "ftype", "NOTCH", 4.0f },
        { "engine", "FIRE & WATER", 11.0f },
        { "xyy", "VOLUME", 17.0f },
    };

    for (const auto& c : cases)
    {
        auto* p = parameter (c.id);
        // The round trip through the normalised value is compared with a tolerance of 1e-4, since
        // skewed ranges do not map back exactly.
        EXPECT_NEAR (p->convertFrom0to1 (p->getValueForText (c.text)), c.value, 1.0e-4f) << c.id << " <- " << c.text;
    }
}

TEST (EngineTableTest, NamesGroupsDescriptionsAndMacroCaptions)
{
    const struct
    {
        const char* name;
        const char* category;
        const char* description;
        const char* macros[4];
    } rows[] = {
        { "LASER ZAP", "LASERS", "Tirs a chute de hauteur exponentielle, FM, rafales repetees.", { "DROP", "DECAY", "FM", "REPEAT" } },
        { "SIREN", "LASERS", "Sirenes qui balaient la hauteur, effet Doppler de passage.", { "RATE", "RANGE", "SHAPE", "DOPPLER" } },
        { "TELEPORT", "LASERS", "Escalier de hauteurs pentatonique, ring-mod, etincelles.", { "SPEED", "RANGE", "RING", "SPARKLE" } },
        { "RISER", "RISERS+IMPACTS", "Montee de tension : essaim de dents de scie, souffle, tremolo qui accelere.", { "RANGE", "NOISE", "SPREAD", "TENSION" } },
        { "IMPACT", "RISERS+IMPACTS", "Boom sub, claquement, queue de rumeur sombre.", { "BOOM", "DECAY", "CRACK", "AIR" } },
        { "REVERSE SWELL", "RISERS+IMPACTS", "Gonflement a l'envers, coupe net, suivi d'un coup final.", { "TONE", "SWEEP", "CURVE", "SMACK" } },
        { "ROBOT VOICE", "SCI-FI", "Voix de machine a formants, babillage aleatoire, bit-crush.", { "VOWEL", "BABBLE", "CRUSH", "BREATH" } },
        { "ALIEN COMMS", "SCI-FI", "Communications spatiales : bips FM aleatoires sur gamme mineure.", { "RATE", "RANGE", "FM", "DENSITY" } },
        { "BIO MACHINE", "SCI-FI", "Corde-machine vivante : grincements, tension, grognement.", { "TENSION", "RESON", "CREAK", "GROWL" } },
        { "GLITCH", "GLITCH+NATURE", "Tranches begayees, plongeons de bande, degradation du son.", { "RATE", "CRUSH", "CHAOS", "TONE" } },
        { "STORM", "GLITCH+NATURE", "Vent hurlant, tonnerre qui roule, rafales.", { "WIND", "THUNDER", "HOWL", "GUST" } },
        { "FIRE & WATER", "GLITCH+NATURE", "Crepitements de feu, bulles d'eau, grondement.", { "CRACKLE", "BUBBLES", "ROAR", "SIZE" } },
    };
    // The engines come in four groups of three in table order, so i / 3 picks the group, e.g. i =
    // 5, "REVERSE SWELL", gives groups[1].
    const char* const groups[4] = { "LASERS", "RISERS+IMPACTS", "SCI-FI", "GLITCH+NATURE" };

    // Asserting equal sizes first lets the loop index kEngineInfo and rows in step without
    // overrunning either.
    ASSERT_EQ (std::size (kEngineInfo), std::size (rows));
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        SCOPED_TRACE (rows[i].name);
        EXPECT_STREQ (kEngineInfo[i].name, rows[i].name);
        EXPECT_STREQ (kEngineInfo[i].category, rows[i].category);
        EXPECT_STREQ (kEngineInfo[i].category, groups[i / 3]);
        EXPECT_STREQ (kEngineInfo[i].description, rows[i].description);
        // Each engine names its four macros in the order of m1 to m4.
        for (int m = 0; m < 4; ++m)
            EXPECT_STREQ (kEngineInfo[i].macroNames[m], rows[i].macros[m]);
    }
}
