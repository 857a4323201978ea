/*
 * Paints one engine's selector button, coloured by its engine group (engineIndex / 3, so three
 * engines per group). The toggle state picks between two looks: a lit button gets a tinted fill, a
 * soft outer halo and a thick full-colour outline, while an unlit one shows hover as a brighter
 * panel and press as a stronger outline. The label is the engine's name, fitted into at most two
 * lines.
 */
#include "EngineButton.h"

#include "EngineInfo.h"
#include "Palette.h"

namespace hv52
{
EngineButton::EngineButton (const juce::String& buttonName, int index)
    : juce::Button (buttonName),
      engineIndex (index)
{
}

EngineButton::~EngineButton() = default;

void EngineButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Integer division groups neighbours, for example engineIndex 7 gives group 2, the same as 6
    // and 8.
    const auto groupColour = categoryColour (engineIndex / 3);
    const bool on = getToggleState();

    const auto bounds = getLocalBounds().toFloat();
    const auto body = bounds.reduced (1.5f);

    // Hover and press only show on an unlit button.
    if (on)
        g.setColour (groupColour.withAlpha ((juce::uint8) 0x47));
    else
        g.setColour (shouldDrawButtonAsHighlighted ? kPanelColour.brighter (0.12f) : kPanelColour);

    g.fillRoundedRectangle (body, 5.0f);

    juce::Colour outline;

    if (on)
    {
        g.setColour (groupColour.withAlpha ((juce::uint8) 0x40));
        // The halo is stroked on the full bounds, outside the body's 1.5 px inset, so it needs
        // that margin to show.
        g.drawRoundedRectangle (bounds, 6.0f, 3.0f);
        outline = groupColour;
    }
    else
    {
        outline = groupColour.withAlpha ((juce::uint8) (shouldDrawButtonAsDown ? 0xe6 : 0x66));
    }

    g.setColour (outline);
    g.drawRoundedRectangle (body, 5.0f, on ? 1.8f : 1.0f);

    g.setColour (on ? juce::Colours::white : kTextColour.withAlpha ((juce::uint8) 0xcc));
    g.setFont (makeFont (12.5f, true));

    // jmax keeps the text area from a negative size on a button smaller than 8 by 4 pixels.
    const auto textArea = juce::Rectangle<int> (4, 2, juce::jmax (0, getWidth() - 8), juce::jmax (0, getHeight() - 4));
    // The clamp makes an out-of-range index read the first or last entry instead of indexing
    // outside the table.
    const auto& info = kEngineInfo[juce::jlimit (0, kNumEngines - 1, engineIndex)];
    g.drawFittedText (info.name, textArea, juce::Justification::centred, 2);
}
} // namespace hv52
