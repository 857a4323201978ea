#pragma once

// The editor's colours, group accents, group labels and its one font function.

#include <juce_gui_basics/juce_gui_basics.h>

namespace hv52
{
inline const juce::Colour kAccentMagenta { 0xffff2bd6 };
inline const juce::Colour kAccentAmber { 0xffffb000 };
inline const juce::Colour kAccentCyan { 0xff00e5ff };
inline const juce::Colour kAccentGreen { 0xff39ff88 };
inline const juce::Colour kTextColour { 0xffcfe9f2 };
inline const juce::Colour kDimTextColour { 0xff56778a };
inline const juce::Colour kPanelColour { 0xff0b131b };
inline const juce::Colour kLineColour { 0xff1b2d3a };
inline const juce::Colour kDisplayColour { 0xff04090e };
inline const juce::Colour kBackgroundColour { 0xff05080d };
inline const juce::Colour kHoleColour { 0xff02060a };

// The accent of an engine group (engine index / 3); any other number, negative ones too, is green.
inline juce::Colour categoryColour (int group)
{
    switch (group)
    {
        case 0: return kAccentMagenta;
        case 1: return kAccentAmber;
        case 2: return kAccentCyan;
        default: return kAccentGreen;
    }
}

// The labels drawn above the engine buttons (the engine table writes two of them without blanks).
inline constexpr const char* kCategoryDisplayNames[4] = { "LASERS", "RISERS + IMPACTS", "SCI-FI", "GLITCH + NATURE" };

// Every font the editor draws with: the default typeface at a height, bold or plain.
inline juce::Font makeFont (float height, bool bold)
{
    const int style = bold ? juce::Font::bold : juce::Font::plain;
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, style));
#else
    return juce::Font (height, style);
#endif
}
} // namespace hv52
