#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

namespace hv52
{
// The joystick square: dragging writes "padx" and "pady"; a right click or a double click
// recentres it, and with "xyspring" on it glides back to the centre whenever it is not held.
class XYPad : public juce::Component,
              public juce::Timer
{
public:
    static constexpr int trailLength = 28;
    static constexpr float margin = 6.0f;

    explicit XYPad (juce::AudioProcessorValueTreeState& tree);
    ~XYPad() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    void setFromMouse (const juce::MouseEvent& e);
    void setPadPosition (float x, float y);

private:
    float innerWidth() const noexcept;
    float innerHeight() const noexcept;
    juce::Point<float> toPixels (juce::Point<float> normalised) const noexcept;
    void beginGestures();
    void endGestures();
    static int targetIndex (const std::atomic<float>* targetValue);

    juce::AudioProcessorValueTreeState& apvts;
    juce::RangedAudioParameter* padXParam = nullptr;
    juce::RangedAudioParameter* padYParam = nullptr;
    bool dragging = false;
    std::array<juce::Point<float>, trailLength> trail;
    int trailHead = 0;
    // Value cells read on every tick and paint, looked up once (null when the tree lacks them).
    std::atomic<float>* springValue = apvts.getRawParameterValue ("xyspring");
    std::atomic<float>* xTargetValue = apvts.getRawParameterValue ("xyx");
    std::atomic<float>* yTargetValue = apvts.getRawParameterValue ("xyy");

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYPad)
};
} // namespace hv52
