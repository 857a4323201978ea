#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hv52
{
// One of the twelve engine selectors. It draws itself in its engine group's colour and is lit
// while its engine is the selected one (the lit state is the toggle state, set by the editor).
class EngineButton : public juce::Button
{
public:
    EngineButton (const juce::String& buttonName, int index);
    ~EngineButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    int engineIndex = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngineButton)
};
} // namespace hv52
