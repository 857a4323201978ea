/*
 * Checks the factory program table and what selecting a program does. The first test walks every
 * row and checks its shape: category by index range, engine first, the four macros next, volume
 * last, sustain and release right after attack, and every value in range and on its step. The next
 * tests select programs and compare every parameter, either with the row's snapped value or with
 * its default. The last tests check sample values in the parameters' own units, the names and
 * count, and that an out-of-range index changes nothing at all. rawValue and findSetting are the
 * lookups the comparisons share.
 */
#include "HalvorinProcessor.h"
#include "ParameterValues.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>

using namespace testing_support;

namespace
{
// Returns NaN when the id has no cell. NaN compares unequal to everything, so an unknown id fails
// any EXPECT_NEAR instead of reading as a believable value.
float rawValue (HalvorinProcessor& processor, const char* id)
{
    auto* cell = processor.apvts.getRawParameterValue (id);
    return cell != nullptr ? cell->load() : std::numeric_limits<float>::quiet_NaN();
}

// Linear scan that returns the first setting with this id, or nullptr when the program leaves that
// parameter out, which the reset test reads as "should be at its default".
const PresetValue* findSetting (const FactoryPreset& preset, const juce::String& id)
{
    for (const auto& setting : preset.values)
        if (id == setting.paramId)
            return &setting;
    return nullptr;
}
} // namespace

// The table itself: shape rules every program follows, so a slip in a row shows here.
TEST (FactoryPrograms, TableFollowsItsRules)
{
    HalvorinProcessor processor;
    const auto& presets = getFactoryPresets();
    ASSERT_EQ (presets.size(), 57u);
    // Capacity equal to size: the table holds no spare room beyond its 57 rows.
    EXPECT_EQ (presets.capacity(), 57u);

    const char* groups[] = { "INIT", "LASERS", "RISERS+IMPACTS", "SCI-FI", "GLITCH+NATURE", "MATRIX" };
    // Start index of each group, with 57 added as an end sentinel, so group g covers
    // groupStarts[g] up to but not including groupStarts[g + 1].
    const size_t groupStarts[] = { 0, 1, 13, 25, 37, 49, 57 };

    size_t totalSettings = 0;
    std::set<std::string> names;

    for (size_t index = 0; index < presets.size(); ++index)
    {
        SCOPED_TRACE ("program " + std::to_string (index));
        const auto& preset = presets[index];
        names.insert (preset.name);
        totalSettings += preset.values.size();

        size_t group = 0;
        // Walks forward to the row's group. For index 14: 14 >= 1 and 14 >= 13 but 14 < 25, so
        // group 2, "RISERS+IMPACTS".
        while (index >= groupStarts[group + 1])
            ++group;
        EXPECT_STREQ (preset.category, groups[group]);

        ASSERT_FALSE (preset.values.empty());
        // The expected engine below uses integer division: index 14 gives 3 * 1 + (14 - 13) / 4 =
        // 3, and index 24 gives 3 + 11 / 4 = 5.
        EXPECT_STREQ (preset.values.front().paramId, "engine");

        // The four engine groups hold four programs per engine, in engine order.
        if (group >= 1 && group <= 4)
            EXPECT_EQ (preset.values.front().value, (float) (3 * (group - 1) + (index - groupStarts[group]) / 4));

        std::set<std::string> ids;
        for (const auto& setting : preset.values)
        {
            // set::insert returns false in .second for an id already present, so a program that
            // sets one parameter twice fails here.
            EXPECT_TRUE (ids.insert (setting.paramId).second) << "twice: " << setting.paramId;
            auto* parameter = processor.apvts.getParameter (setting.paramId);
            ASSERT_NE (parameter, nullptr) << setting.paramId;
            const auto& range = parameter->getNormalisableRange();
            EXPECT_GE (setting.value, range.start) << setting.paramId;
            EXPECT_LE (setting.value, range.end) << setting.paramId;
            // Only stepped parameters are checked; snapping to a legal value may move the table's
            // value by no more than a thousandth of the step.
            if (range.interval > 0.0f) // on the parameter's step
                EXPECT_NEAR (range.snapToLegalValue (setting.value), setting.value, 1.0e-3f * range.interval)
                    << setting.paramId;
        }

        // INIT sets nothing but engine 0, so it is all defaults; continue skips the shape rules
        // the other rows follow.
        if (index == 0)
        {
            EXPECT_EQ (preset.values.size(), 1u);
            EXPECT_EQ (preset.values.front().value, 0.0f);
            continue;
        }

        EXPECT_GE (preset.values.size(), 11u);
        EXPECT_LE (preset.values.size(), 19u);
        // An ASSERT, because the EXPECT above would not stop the loop below reading positions 1 to
        // 4 of a shorter row.
        ASSERT_GE (preset.values.size(), 5u);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ (juce::String (preset.values[(size_t) m + 1].paramId), "m" + juce::String (m + 1));
        EXPECT_STREQ (preset.values.back().paramId, "volume");

        size_t attack = 0;
        while (attack < preset.values.size() && juce::String (preset.values[attack].paramId) != "aa")
            ++attack;
        // "aa" must be found with at least two entries after it; those must be "as" at exactly 1
        // and then "ar".
        ASSERT_LT (attack + 2, preset.values.size());
        EXPECT_STREQ (preset.values[attack + 1].paramId, "as");
        EXPECT_EQ (preset.values[attack + 1].value, 1.0f);
        EXPECT_STREQ (preset.values[attack + 2].paramId, "ar");
    }

    // 719 settings over all 57 rows, and 57 distinct names.
    EXPECT_EQ (totalSettings, 719u);
    EXPECT_EQ (names.size(), 57u);
}

// Every program is a whole sound: its settings on top of a full reset to defaults.
TEST (FactoryPrograms, EachProgramSetsItsValuesAndResetsEverythingElse)
{
    HalvorinProcessor processor;
    const auto& presets = getFactoryPresets();
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), kNumParameters);

    for (int index = 0; index < (int) presets.size(); ++index)
    {
        SCOPED_TRACE ("program " + std::to_string (index));
        const auto& preset = presets[(size_t) index];

        // Starts from edited values, and once (index 0) re-selects the current program.
        moveAwayFromDefaults (processor, index);
        // A stale name would show, because setCurrentProgram must replace "edited" with the
        // program's own name.
        ProcessorTestAccess::setCurrentPresetName (processor, "edited");
        processor.setCurrentProgram (index);

        EXPECT_EQ (processor.getCurrentProgram(), index);
        EXPECT_EQ (processor.getCurrentPresetName(), juce::String (preset.name));

        for (auto* parameter : parameters)
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ASSERT_NE (ranged, nullptr);
            const auto id = ranged->getParameterID();

            if (auto* setting = findSetting (preset, id))
            {
                const auto& range = ranged->getNormalisableRange();
                // The table's value after the parameter snaps it to its range; the tolerance
                // scales with the range width.
                const auto expected = range.snapToLegalValue (setting->value);
                EXPECT_NEAR (rawValue (processor, setting->paramId), expected, 1.0e-5f * (range.end - range.start))
                    << id;
            }
            else
            {
                // Parameters the program leaves out are compared in normalised form with their
                // defaults.
                EXPECT_NEAR (ranged->getValue(), ranged->getDefaultValue(), 1.0e-6f) << id;
            }
        }
    }
}

// Values read back in the parameters' own units, independent of the table's code.
TEST (FactoryPrograms, SelectedValuesInOwnUnits)
{
    struct Case
    {
        int program;
        const char* id;
        float value;
    };

    const Case cases[] = {
        { 4, "ftype", 1.0f },       { 4, "fenvamt", 0.5f },  { 4, "fd", 0.1f },         { 4, "fs", 0.0f },
        { 12, "ftype", 3.0f },      { 15, "volume", 1.0f },  { 15, "tune", 0.0f },      { 16, "volume", 6.0f },
        { 23, "volume", 6.0f },     { 36, "lfodest", 2.0f }, { 36, "lfoshape", 1.0f },  { 36, "lfodepth", 0.5f },
        { 36, "lforate", 1.2f },    { 49, "mx8_7", 1.0f },   { 49, "xyx", 1.0f },       { 49, "xyy", 3.0f },
        { 49, "cutoff", 12000.0f }, { 2, "cutoff", 12000.0f }, { 1, "aa", 0.001f },     { 51, "mx2_9", 3.0f },
        { 55, "xyspring", 1.0f },   { 53, "lforate", 0.3f }, { 3, "volume", -13.7f },   { 39, "mx2_2", 0.0f },
        { 39, "rndrate", 2.0f },    { 39, "lfo2rate", 0.7f }, { 0, "volume", -6.0f },   { 0, "padx", 0.5f },
    };

    HalvorinProcessor processor;
    processor.setCurrentProgram (54); // "Glitch Machine" sets pins and rates that later programs must clear

    for (const auto& c : cases)
    {
        processor.setCurrentProgram (c.program);
        // The tolerance is a thousandth of the value with a floor of 1, so 12000 Hz allows 12 and
        // 0.001 s allows 0.001.
        EXPECT_NEAR (rawValue (processor, c.id), c.value, 1.0e-3f * std::max (1.0f, std::abs (c.value)))
            << "program " << c.program << " " << c.id;
    }
}

TEST (FactoryPrograms, NamesAndCount)
{
    HalvorinProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 57);

    EXPECT_EQ (processor.getProgramName (0), "INIT");
    EXPECT_EQ (processor.getProgramName (3), "Death Ray");
    EXPECT_EQ (processor.getProgramName (13), "Tension Rise 4s");
    EXPECT_EQ (processor.getProgramName (31), "R2 Beeps");
    EXPECT_EQ (processor.getProgramName (56), "Velocity Robot");

    // Indices past either end, including the int extremes, give an empty name instead of failing.
    for (int index : { 57, -1, INT_MIN, INT_MAX })
        EXPECT_TRUE (processor.getProgramName (index).isEmpty()) << index;

    processor.changeProgramName (3, "Renamed");
    EXPECT_EQ (processor.getProgramName (3), "Death Ray");
}

TEST (FactoryPrograms, OutOfRangeIndexChangesNothing)
{
    HalvorinProcessor processor;
    processor.setCurrentProgram (7);
    moveAwayFromDefaults (processor);
    ProcessorTestAccess::setCurrentPresetName (processor, "edited");
    // Every parameter's normalised value, kept to compare after each out-of-range index.
    const auto before = normalisedValues (processor);

    ParameterChangeCounter counter;
    processor.addListener (&counter);

    for (int index : { 57, -1, INT_MIN, INT_MAX })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 7) << index;
        EXPECT_EQ (processor.getCurrentPresetName(), "edited") << index;
        EXPECT_TRUE (sameValues (before, normalisedValues (processor))) << index;
    }

    // No parameter change reached the listener for any of the four indices.
    EXPECT_EQ (counter.changes, 0);
    processor.removeListener (&counter);
}
