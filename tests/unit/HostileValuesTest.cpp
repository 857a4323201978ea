// Values no host or file should send: non-finite numbers in a host's parameter changes, and
// "nan", "inf" or out-of-range texts in a state block or a preset file. None may reach the
// sound, and none may be saved back.

#include "HalvorinProcessor.h"
#include "ParameterValues.h"
#include "ProcessorTestAccess.h"
#include "StateBlocks.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using Access = ProcessorTestAccess;
using namespace testing_support;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kBlocksPerNote = 4;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Plays one note for kBlocksPerNote blocks, then silences it at once (controller 120), so that
// the next note starts on the same free voice. Returns both channels, block after block.
std::vector<float> playNote (HalvorinProcessor& processor, int note)
{
    std::vector<float> out;
    for (int b = 0; b < kBlocksPerNote; ++b)
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        if (b == kBlocksPerNote - 1)
            midi.addEvent (juce::MidiMessage::allSoundOff (1), kBlock);
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + kBlock);
    }
    return out;
}

::testing::AssertionResult finiteAndClipped (const std::vector<float>& samples)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (! std::isfinite (samples[i]) || std::abs (samples[i]) > 1.0f)
            return ::testing::AssertionFailure() << "sample " << i << " is " << samples[i];
    return ::testing::AssertionSuccess();
}

bool anySound (const std::vector<float>& samples)
{
    for (const float s : samples)
        if (s != 0.0f)
            return true;
    return false;
}

juce::RangedAudioParameter& parameterAt (HalvorinProcessor& processor, int index)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
}

std::string describe (float value) { return std::isnan (value) ? "NaN" : (value > 0 ? "+inf" : "-inf"); }

//==============================================================================
// A host's non-finite values, through processBlock, on every engine. Two processors run the same
// notes side by side: one gets the fault, the other the value the fault stands for.
class NonFiniteHostValues : public ::testing::TestWithParam<int>
{
protected:
    HalvorinProcessor faulty, reference;

    void SetUp() override
    {
        for (auto* p : { &faulty, &reference })
        {
            p->prepareToPlay (kRate, kBlock);
            Access::setParameter (*p, "engine", (float) GetParam());
        }
    }

    void setBoth (int index, float normalised)
    {
        parameterAt (faulty, index).setValueNotifyingHost (normalised);
        parameterAt (reference, index).setValueNotifyingHost (normalised);
    }
};

// A float parameter that holds NaN or an infinity sounds exactly like its stand-in: NaN and a
// value cell's infinity read as the default, and an infinite normalised value from a host is
// limited by the framework to the end of the range. Once the host sends a sane value again, the
// next note sounds as if nothing had happened.
TEST_P (NonFiniteHostValues, FloatParametersSoundAsTheirStandInsAndLeaveNoTrace)
{
    enum class Path { hostValue, valueCell };

    const auto& parameters = faulty.getParameters();
    int checked = 0;
    bool heardTheNextNotes = false;   // so that the comparisons are not of silence alone
    for (int index = 0; index < parameters.size(); ++index)
    {
        if (dynamic_cast<juce::AudioParameterFloat*> (parameters[index]) == nullptr)
            continue;
        ++checked;
        auto& parameter = parameterAt (faulty, index);
        const auto& id = parameter.getParameterID();
        const float defaultValue = parameter.getDefaultValue();
        const float sane = defaultValue < 0.5f ? 0.8f : 0.2f;

        for (const auto path : { Path::hostValue, Path::valueCell })
        {
            // A cell written behind the parameter's back disagrees with the parameter, which the
            // XY axes read: the axes are off for that case ("OFF" is choice 0).
            for (const char* axis : { "xyx", "xyy" })
                for (auto* p : { &faulty, &reference })
                {
                    auto* target = p->apvts.getParameter (axis);
                    target->setValueNotifyingHost (path == Path::hostValue ? target->getDefaultValue() : 0.0f);
                }

            for (const float fault : { kNaN, kInf, -kInf })
            {
                SCOPED_TRACE (id.toStdString() + " = " + describe (fault)
                              + (path == Path::hostValue ? " from the host" : " in the value cell"));

                const bool limitedByTheFramework = path == Path::hostValue && std::isinf (fault);
                const float standIn = limitedByTheFramework ? (fault > 0.0f ? 1.0f : 0.0f) : defaultValue;

                setBoth (index, sane);
                if (path == Path::hostValue)
                    parameter.setValueNotifyingHost (fault);
                else
                    Access::writeCell (faulty, id.toRawUTF8(), fault);
                parameterAt (reference, index).setValueNotifyingHost (standIn);

                const auto faultyNote = playNote (faulty, 60);
                EXPECT_TRUE (finiteAndClipped (faultyNote));
                EXPECT_EQ (faultyNote, playNote (reference, 60));

                setBoth (index, sane);
                const auto nextNote = playNote (faulty, 64);
                heardTheNextNotes = heardTheNextNotes || anySound (nextNote);
                EXPECT_EQ (nextNote, playNote (reference, 64));
            }
        }
        setBoth (index, defaultValue);
    }
    EXPECT_EQ (checked, 35);
    EXPECT_TRUE (heardTheNextNotes);
}

// Choices, switches and matrix pins: whatever the framework makes of a non-finite value, the
// sound stays finite and inside the output clipper's range.
TEST_P (NonFiniteHostValues, OtherParametersKeepTheOutputFiniteAndBounded)
{
    const auto& parameters = faulty.getParameters();
    for (int index = 0; index < parameters.size(); ++index)
    {
        if (dynamic_cast<juce::AudioParameterFloat*> (parameters[index]) != nullptr)
            continue;
        auto& parameter = parameterAt (faulty, index);
        const float before = parameter.getValue();
        for (const float fault : { kNaN, kInf, -kInf })
        {
            SCOPED_TRACE (parameter.getParameterID().toStdString() + " = " + describe (fault));
            parameter.setValueNotifyingHost (fault);
            EXPECT_TRUE (finiteAndClipped (playNote (faulty, 60)));
        }
        parameter.setValueNotifyingHost (before);
    }
}

INSTANTIATE_TEST_SUITE_P (AllEngines, NonFiniteHostValues, ::testing::Range (0, kNumEngines),
                          [] (const ::testing::TestParamInfo<int>& engine)
                          {
                              return juce::String (kEngineInfo[engine.param].name)
                                  .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                  .toStdString();
                          });

//==============================================================================
// Documents: the texts a corrupted project or a crafted preset file can hold.

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// Every parameter element of a saved document holds a finite number inside its parameter's
// range, and that number is what the parameter holds.
::testing::AssertionResult holdsActualValues (HalvorinProcessor& processor, const juce::XmlElement& saved)
{
    for (auto* parameter : processor.getParameters())
    {
        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto& id = ranged.getParameterID();
        const auto* element = saved.getChildByAttribute ("id", id);
        if (element == nullptr)
            return ::testing::AssertionFailure() << id << " is missing";

        const auto text = element->getStringAttribute ("value");
        const double number = text.getDoubleValue();
        const auto value = (float) number;
        const auto& range = ranged.getNormalisableRange();
        if (! std::isfinite (number) || value < range.start || value > range.end)
            return ::testing::AssertionFailure() << id << " saved as \"" << text << "\"";
        if (value != ranged.convertFrom0to1 (ranged.getValue()))
            return ::testing::AssertionFailure() << id << " saved as " << text << " but holds "
                                                 << ranged.convertFrom0to1 (ranged.getValue());
    }
    return ::testing::AssertionSuccess();
}

class HostileDocuments : public ::testing::Test
{
protected:
    hv52test::TemporaryHome home;
    std::unique_ptr<juce::XmlElement> source;
    std::vector<float> sourceValues;

    void SetUp() override
    {
        HalvorinProcessor processor;
        processor.setCurrentProgram (5);
        source = xmlOf (stateOf (processor));
        ASSERT_NE (source, nullptr);
        sourceValues = normalisedValues (processor);
    }

    // Reads the document as a state block, or as a preset file; returns what the call answered.
    bool read (HalvorinProcessor& target, const juce::XmlElement& document, bool asPresetFile)
    {
        if (! asPresetFile)
        {
            restore (target, blockFrom (document));
            return true;
        }

        const auto file = home.getRoot().getChildFile ("Crafted.hv52preset");
        EXPECT_TRUE (document.writeTo (file));
        return target.loadUserPreset (file);
    }
};

// A value that is not a finite float counts as a missing element: the parameter keeps what it
// held, every other parameter is restored, the sound stays finite, and saving afterwards writes
// each parameter's actual value, also where the parameter already sat at the end of its range.
TEST_F (HostileDocuments, ValuesThatAreNoFiniteNumbersKeepTheCurrentValueAndAreNeverSavedBack)
{
    const char* const texts[] = { "nan", "inf", "-inf", "1e40", "-1e40" };

    HalvorinProcessor target;
    target.prepareToPlay (kRate, kBlock);
    for (int index = 0; index < kNumNamedParameters; ++index)
    {
        for (const char* text : texts)
        {
            for (const bool asPresetFile : { false, true })
            {
                moveAwayFromDefaults (target, 2);
                auto& parameter = parameterAt (target, index);
                const auto& id = parameter.getParameterID();
                SCOPED_TRACE (id.toStdString() + " = \"" + text + (asPresetFile ? "\" in a preset file" : "\" in a state block"));

                // Where the text would push the value, the parameter already is: nothing changes
                // there, which once let the text itself be saved back.
                if (juce::String (text).contains ("inf") || juce::String (text).contains ("e40"))
                    parameter.setValueNotifyingHost (juce::String (text).startsWithChar ('-') ? 0.0f : 1.0f);
                const auto before = normalisedValues (target);

                juce::XmlElement document (*source);
                auto* element = document.getChildByAttribute ("id", id);
                ASSERT_NE (element, nullptr);
                element->setAttribute ("value", text);

                EXPECT_TRUE (read (target, document, asPresetFile));

                auto expected = sourceValues;
                expected[(size_t) index] = before[(size_t) index];
                EXPECT_TRUE (sameValues (expected, normalisedValues (target)));
                EXPECT_TRUE (finiteAndClipped (playNote (target, 60)));

                const auto saved = xmlOf (stateOf (target));
                ASSERT_NE (saved, nullptr);
                EXPECT_TRUE (holdsActualValues (target, *saved));
            }
        }
    }
}

// A host can leave NaN in a parameter; the state and preset files then hold the value the sound
// uses in its place, the default.
TEST_F (HostileDocuments, ParametersAHostLeftAtNaNAreSavedAsTheirDefaults)
{
    HalvorinProcessor processor;
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (kNaN);

    const auto saved = xmlOf (stateOf (processor));
    ASSERT_NE (saved, nullptr);
    ASSERT_TRUE (processor.saveUserPreset ("After NaN"));
    const auto presetFile = juce::parseXML (HalvorinProcessor::getUserPresetFolder().getChildFile ("After NaN.hv52preset"));
    ASSERT_NE (presetFile, nullptr);

    for (const auto* document : { saved.get(), presetFile.get() })
    {
        for (auto* parameter : processor.getParameters())
        {
            auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const auto* element = document->getChildByAttribute ("id", ranged.getParameterID());
            ASSERT_NE (element, nullptr);
            const double number = element->getStringAttribute ("value").getDoubleValue();
            ASSERT_TRUE (std::isfinite (number)) << ranged.getParameterID();
            const auto value = (float) number;
            const auto& range = ranged.getNormalisableRange();
            EXPECT_GE (value, range.start) << ranged.getParameterID();
            EXPECT_LE (value, range.end) << ranged.getParameterID();
            if (std::isnan (ranged.getValue()))
            {
                EXPECT_EQ (value, ranged.convertFrom0to1 (ranged.getDefaultValue())) << ranged.getParameterID();
            }
        }
    }
}
} // namespace
