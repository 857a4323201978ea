#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

namespace hv52
{
// Draws the shape of an attack-decay-sustain-release envelope from four parameters.
// Each time segment's width follows (t / 10)^0.3; the sustain segment always weighs 0.5.
class EnvGraph : public juce::Component
{
public:
    EnvGraph (juce::AudioProcessorValueTreeState& tree,
              const char* attackId, const char* decayId, const char* sustainId, const char* releaseId,
              juce::Colour curveColour);
    ~EnvGraph() override;

    void paint (juce::Graphics& g) override;

    // The five vertices of the curve on a graph of the given size: start, peak, end of decay,
    // end of sustain, end of release. Times in seconds, sustain as a level.
    static std::array<juce::Point<float>, 5> curveVertices (float width, float height,
                                                            float attack, float decay, float sustain, float release);

private:
    float readRaw (int index) const;

    juce::AudioProcessorValueTreeState& apvts;
    const char* paramIds[4];
    juce::Colour colour;
    // The value cells behind paramIds, looked up once (null for an identifier the tree lacks).
    std::atomic<float>* values[4];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvGraph)
};
} // namespace hv52
