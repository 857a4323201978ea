/*
 * Implements the editor's look-and-feel. The constructor fills the colour table from the palette,
 * so any control using this look-and-feel that sets no colour of its own picks these colours up.
 * The draw methods then paint fixed bodies that ignore most per-control colours: text buttons,
 * combo boxes and popup section headings get rounded panel bodies with cyan or group accents.
 * Rotary knobs draw a track, a value arc with a glow, a shaded body and a pointer. Every font
 * comes from makeFont; sizes are fixed per control kind, except combo-box labels, whose size
 * depends on the box's width.
 */
#include "RadarLookAndFeel.h"

#include "Palette.h"

namespace hv52
{
namespace
{
const juce::Colour kMenuBackgroundColour { 0xff08111a };
const juce::Colour kBoxOutlineColour { 0xff41505a };
const juce::Colour kMatrixHeadingColour { 0xffb388ff };

juce::Colour sectionHeadingColour (const juce::String& heading)
{
    // The preset groups write the engine groups without blanks; anything else is dim.
    if (heading == "LASERS")         return kAccentMagenta;
    // Matching is exact and case-sensitive, so a heading spelled any other way falls through to
    // the dim colour.
    if (heading == "RISERS+IMPACTS") return kAccentAmber;
    if (heading == "SCI-FI")         return kAccentCyan;
    if (heading == "GLITCH+NATURE")  return kAccentGreen;
    if (heading == "MATRIX")         return kMatrixHeadingColour;
    if (heading == "MY PRESETS")     return kTextColour;
    return kDimTextColour;
}
} // namespace

RadarLnF::RadarLnF()
{
    // JUCE looks a colour id up on the component first and only then in this table, so a
    // component's own setColour still wins wherever a draw method reads that id.
    setColour (juce::ComboBox::textColourId, kTextColour);
    setColour (juce::ComboBox::backgroundColourId, kPanelColour);
    setColour (juce::ComboBox::outlineColourId, kLineColour);
    setColour (juce::ComboBox::arrowColourId, kAccentCyan);
    setColour (juce::PopupMenu::backgroundColourId, kMenuBackgroundColour);
    setColour (juce::PopupMenu::textColourId, kTextColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x4000e5ff));
    setColour (juce::PopupMenu::highlightedTextColourId, kAccentCyan);
    setColour (juce::Label::textColourId, kDimTextColour);
    setColour (juce::Slider::textBoxTextColourId, kTextColour);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::buttonColourId, kPanelColour);
    setColour (juce::TextButton::textColourOffId, kTextColour);
    setColour (juce::TextButton::textColourOnId, kAccentCyan);
    setColour (juce::ToggleButton::textColourId, kTextColour);
    setColour (juce::ToggleButton::tickColourId, kAccentAmber);
    setColour (juce::ToggleButton::tickDisabledColourId, kDimTextColour);
    setColour (juce::AlertWindow::backgroundColourId, kMenuBackgroundColour);
    setColour (juce::AlertWindow::textColourId, kTextColour);
    setColour (juce::AlertWindow::outlineColourId, kAccentCyan);
    setColour (juce::TextEditor::backgroundColourId, kPanelColour);
    setColour (juce::TextEditor::textColourId, kTextColour);
    setColour (juce::TextEditor::outlineColourId, kLineColour);
}

void RadarLnF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The button's own colour is ignored: every text button has the same body.
    const auto box = button.getLocalBounds().toFloat().reduced (0.5f);

    // The box is reduced by half a pixel so the 1-pixel outline lands on pixel centres and is not
    // clipped at the edges.
    juce::Colour fill = kPanelColour;

    // A toggled-on button keeps the pressed fill, so it reads as held down until it is toggled
    // off.
    if (shouldDrawButtonAsDown || button.getToggleState())
        fill = juce::Colour (0x4c00e5ff);
    else if (shouldDrawButtonAsHighlighted)
        fill = juce::Colour (0xff2a3138);

    g.setColour (fill);
    g.fillRoundedRectangle (box, 4.0f);

    // The outline brightens on hover only; a press alone leaves it dim.
    g.setColour (shouldDrawButtonAsHighlighted ? juce::Colour (0xe600e5ff) : juce::Colour (0x7300e5ff));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
}

juce::Font RadarLnF::getTextButtonFont (juce::TextButton&, int)
{
    // The button height is ignored, so every text button uses the same 13-point bold font.
    return makeFont (13.0f, true);
}

void RadarLnF::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                           const juce::String& sectionName)
{
    const auto colour = sectionHeadingColour (sectionName);

    g.setColour (colour);
    g.setFont (makeFont (14.0f, true));

    // The text is inset 10 pixels from the left and 4 from the top; jmax keeps the size at 0 for
    // areas too small for those insets.
    const juce::Rectangle<int> textArea (area.getX() + 10, area.getY() + 4,
                                         juce::jmax (0, area.getWidth() - 20), juce::jmax (0, area.getHeight() - 4));
    g.drawText (sectionName, textArea, juce::Justification::centredLeft, true);

    const int left = area.getX() + 8;
    const int right = area.getRight() - 8;

    // The rule runs along the area's bottom row with 8-pixel margins and is skipped when the area
    // is 16 pixels wide or less.
    if (right > left)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x59));
        g.drawHorizontalLine (area.getBottom() - 1, (float) left, (float) right);
    }
}

void RadarLnF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // The box's own colour ids are not read: every box has the same body.
    const auto body = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (0.5f);

    g.setColour (kPanelColour);
    g.fillRoundedRectangle (body, 4.0f);

    // Only the box itself counts as focused, not its text label.
    g.setColour (box.hasKeyboardFocus (false) ? kAccentCyan : kBoxOutlineColour);
    g.drawRoundedRectangle (body, 4.0f, 1.0f);

    const float w = (float) width;
    const float midY = (float) height / 2.0f;

    juce::Path arrow;
    // The arrow is an 8-by-5 downward triangle whose right corner sits 10 pixels inside the box;
    // in a 200-wide box it spans x from 182 to 190 around the vertical middle.
    arrow.addTriangle (w - 18.0f, midY - 2.0f, w - 10.0f, midY - 2.0f, w - 14.0f, midY + 3.0f);
    g.setColour (kAccentCyan);
    g.fillPath (arrow);
}

juce::Font RadarLnF::getComboBoxFont (juce::ComboBox&)
{
    return makeFont (13.0f, true);
}

juce::Font RadarLnF::getLabelFont (juce::Label& label)
{
    // A combo box's text label: large in the wide preset box, medium in the parameter boxes.
    if (auto* box = dynamic_cast<juce::ComboBox*> (label.getParentComponent()))
        return makeFont (box->getWidth() > 200 ? 16.0f : 13.0f, true);

    return makeFont (11.0f, true);
}

void RadarLnF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                 float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // Six pixels are held back for the glow stroke. Example: a 60 x 70 area gives 54 x 64, a size
    // of 54, an arc radius of 25 and a body radius of 19.
    const float areaWidth = (float) juce::jmax (width - 6, 0);
    const float areaHeight = (float) juce::jmax (height - 6, 0);
    const float cx = (float) x + 3.0f + areaWidth / 2.0f;
    const float cy = (float) y + 3.0f + areaHeight / 2.0f;
    const float size = juce::jmin (areaWidth, areaHeight);

    // Each slider supplies its own fill through rotarySliderFillColourId, so the arcs and pointer
    // follow whatever colour that slider was given.
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId, false);
    // The pointer angle is a linear blend of the two limits; at position 0.25 it sits a quarter of
    // the way from the start angle to the end angle.
    const float toAngle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const float radius = size / 2.0f - 2.0f;

    const juce::PathStrokeType line (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType glow (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, radius, radius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (kLineColour);
    g.strokePath (track, line);

    juce::Path valueArc;
    // The wide translucent stroke is drawn first so the narrow solid arc sits on top of its own
    // glow.
    valueArc.addCentredArc (cx, cy, radius, radius, 0.0f, rotaryStartAngle, toAngle, true);
    g.setColour (fill.withAlpha ((juce::uint8) 0x38));
    g.strokePath (valueArc, glow);
    g.setColour (fill);
    g.strokePath (valueArc, line);

    // The body stays 6 pixels inside the arc radius, so it never covers the arcs.
    const float bodyRadius = size / 2.0f - 8.0f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1c3140), cx, cy - bodyRadius,
                                             juce::Colour (0xff0a141c), cx, cy + bodyRadius, false));
    g.fillEllipse (cx - bodyRadius, cy - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius);
    g.setColour (juce::Colour (0xff4f5d67));
    g.drawEllipse (cx - bodyRadius, cy - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius, 1.0f);

    juce::Path pointer;
    // The pointer is built pointing straight up from the origin, starting 2 pixels inside the top
    // of the body, then rotated by toAngle and moved to the centre, so an angle of 0 points up.
    pointer.addRoundedRectangle (-1.5f, 2.0f - bodyRadius, 3.0f, 0.55f * bodyRadius, 1.2f);
    g.setColour (fill.brighter (0.5f));
    g.fillPath (pointer, juce::AffineTransform::rotation (toAngle).translated (cx, cy));
}
} // namespace hv52
