#pragma once

// Helpers for tests that compare whole parameter sets of a processor.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <vector>

namespace testing_support
{
// Normalised values of all the processor's own parameters, in layout order.
inline std::vector<float> normalisedValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Moves every parameter well away from its default, differently per parameter and per
// variant, so that a later reset, restore or load is seen on each of them.
inline void moveAwayFromDefaults (juce::AudioProcessor& processor, int variant = 0)
{
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters[i];
        const auto offset = 0.02f * (float) ((i + 3 * variant) % 10);
        const auto value = parameter->getDefaultValue() < 0.5f ? 0.78f + offset : 0.22f - offset;
        // On a legal value, as a host or a restore would leave it (switches, choices, pins).
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto& range = ranged->getNormalisableRange();
            parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (value))));
        }
        else
            parameter->setValueNotifyingHost (value);
    }
}

// Sets every parameter to a random normalised value, often between two of its steps, as host
// automation and validators do.
inline void setRandomFractions (juce::AudioProcessor& processor, juce::Random& random)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
}

// The processor's normalised values moved onto their parameters' own steps, as a saved state
// holds them.
inline std::vector<float> valuesOnTheirSteps (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        values.push_back (ranged != nullptr ? ranged->convertTo0to1 (ranged->convertFrom0to1 (ranged->getValue()))
                                            : parameter->getValue());
    }
    return values;
}

// True when both sets match to within rounding of the normalised round trip.
inline ::testing::AssertionResult sameValues (const std::vector<float>& expected, const std::vector<float>& actual)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "sizes differ: " << expected.size() << " vs " << actual.size();

    for (size_t i = 0; i < expected.size(); ++i)
        if (std::abs (expected[i] - actual[i]) > 1.0e-6f)
            return ::testing::AssertionFailure() << "parameter " << i << ": expected " << expected[i]
                                                 << ", got " << actual[i];

    return ::testing::AssertionSuccess();
}

// Counts the parameter changes that the host would be told about.
struct ParameterChangeCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int changes = 0;
};
} // namespace testing_support
