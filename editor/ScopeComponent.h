#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class HalvorinProcessor;

namespace hv52
{
// The oscilloscope: the processor's output ring from oldest (left) to newest (right),
// coloured by the selected engine's group, with the engine's name, group and description.
class ScopeComponent : public juce::Component
{
public:
    explicit ScopeComponent (HalvorinProcessor& processorToShow);
    ~ScopeComponent() override;

    void paint (juce::Graphics& g) override;

private:
    HalvorinProcessor& processor;
    std::atomic<float>* engineValue;   // looked up once

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeComponent)
};
} // namespace hv52
