// The editor's look-and-feel: colour table, fonts, and what it draws for text buttons, combo
// boxes, popup section headings and rotary knobs, checked at pixels the drawing fixes.

#include "EditorTestSupport.h"

using namespace hv52;
using namespace hv52test;

namespace
{
// Tests RadarLnF through its colour table and font getters, and through the paints of controls
// that use it. Controls are wrapped in Styled, so they drop the look-and-feel before the RadarLnF
// declared ahead of them is destroyed. Drawing is checked by calling a draw method into a
// fixed-size image over black, or by painting a whole component. Some of those paints follow real
// mouse or focus events in a desktop window. The knob tests use an editor fixture that builds a
// knob for the reso parameter and paints it after setting the parameter's value.
const juce::Colour background = juce::Colours::black;

// Owns a control that draws with the look-and-feel, and releases it before the look-and-feel goes.
template <typename ComponentType>
struct Styled
{
    // Installs the look-and-feel on the wrapped control as soon as it is built.
    explicit Styled (RadarLnF& lnf) { component.setLookAndFeel (&lnf); }
    // Locals are destroyed in reverse order, so a Styled declared after its RadarLnF clears the
    // pointer before the RadarLnF goes.
    ~Styled() { component.setLookAndFeel (nullptr); }
    ComponentType component;
};
} // namespace

TEST (RadarLnF, ColourTableHoldsThePalette)
{
    RadarLnF lnf;

    const struct
    {
        int id;
        juce::uint32 argb;
    } table[] = {
        { juce::ComboBox::textColourId, 0xffcfe9f2 },
        { juce::ComboBox::backgroundColourId, 0xff0b131b },
        { juce::ComboBox::outlineColourId, 0xff1b2d3a },
        { juce::ComboBox::arrowColourId, 0xff00e5ff },
        { juce::PopupMenu::backgroundColourId, 0xff08111a },
        { juce::PopupMenu::textColourId, 0xffcfe9f2 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x4000e5ff },
        { juce::PopupMenu::highlightedTextColourId, 0xff00e5ff },
        { juce::Label::textColourId, 0xff56778a },
        { juce::Slider::textBoxTextColourId, 0xffcfe9f2 },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::Slider::textBoxBackgroundColourId, 0x00000000 },
        { juce::TextButton::buttonColourId, 0xff0b131b },
        { juce::TextButton::textColourOffId, 0xffcfe9f2 },
        { juce::TextButton::textColourOnId, 0xff00e5ff },
        { juce::ToggleButton::textColourId, 0xffcfe9f2 },
        { juce::ToggleButton::tickColourId, 0xffffb000 },
        { juce::ToggleButton::tickDisabledColourId, 0xff56778a },
        { juce::AlertWindow::backgroundColourId, 0xff08111a },
        { juce::AlertWindow::textColourId, 0xffcfe9f2 },
        { juce::AlertWindow::outlineColourId, 0xff00e5ff },
        { juce::TextEditor::backgroundColourId, 0xff0b131b },
        { juce::TextEditor::textColourId, 0xffcfe9f2 },
        { juce::TextEditor::outlineColourId, 0xff1b2d3a },
    };

    // Each id must match its ARGB exactly; a failure prints the id in hex.
    for (const auto& entry : table)
        EXPECT_EQ (lnf.findColour (entry.id).getARGB(), entry.argb) << "colour id 0x" << std::hex << entry.id;

    // The rest of the base's dark scheme stays.
    EXPECT_EQ (lnf.findColour (juce::ResizableWindow::backgroundColourId), juce::LookAndFeel_V4().findColour (juce::ResizableWindow::backgroundColourId));
}

TEST (RadarLnF, FontsAreBoldDefaultTypefaceAtTheirHeights)
{
    RadarLnF lnf;
    Styled<juce::TextButton> button (lnf);
    Styled<juce::ComboBox> box (lnf);
    juce::Label looseLabel;
    looseLabel.setSize (500, 80);

    // The combo box's first child is its label, whose font depends on the box width.
    auto* boxLabel = dynamic_cast<juce::Label*> (box.component.getChildComponent (0));
    ASSERT_NE (boxLabel, nullptr);

    auto expectBold = [] (const juce::Font& font, float height, const char* what) {
        EXPECT_FLOAT_EQ (font.getHeight(), height) << what;
        EXPECT_TRUE (font.isBold()) << what;
        EXPECT_FALSE (font.isItalic()) << what;
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName()) << what;
    };

    expectBold (lnf.getTextButtonFont (button.component, 60), 13.0f, "text button");
    expectBold (lnf.getComboBoxFont (box.component), 13.0f, "combo box");
    expectBold (lnf.getLabelFont (looseLabel), 11.0f, "label outside a box");

    // The label font grows from 13 to 16 between box widths 200 and 201.
    box.component.setSize (200, 30);
    expectBold (lnf.getLabelFont (*boxLabel), 13.0f, "label in a 200-pixel box");
    box.component.setSize (201, 30);
    expectBold (lnf.getLabelFont (*boxLabel), 16.0f, "label in a 201-pixel box");
}

TEST (RadarLnF, TextButtonBodyFollowsPressToggleAndHighlight)
{
    RadarLnF lnf;
    Styled<juce::TextButton> button (lnf);
    button.component.setSize (80, 26);

    // (4, 13) lies inside the body; (0, 13) on the outline, half over the body.
    const struct
    {
        bool highlighted, down, toggled;
        juce::uint32 fill, outline;
    } cases[] = {
        { false, false, false, 0xff0b131b, 0x7300e5ff },
        { true, false, false, 0xff2a3138, 0xe600e5ff },
        { true, true, false, 0x4c00e5ff, 0xe600e5ff },
        { false, true, false, 0x4c00e5ff, 0x7300e5ff },
        { false, false, true, 0x4c00e5ff, 0x7300e5ff },
        { true, false, true, 0x4c00e5ff, 0xe600e5ff },
    };

    // Hover alone lightens the fill to 0xff2a3138, while down or toggled gives the translucent
    // accent fill. The outline's alpha is 0xe6 when highlighted and 0x73 otherwise, whatever the
    // press.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("highlighted " + std::to_string (c.highlighted) + " down " + std::to_string (c.down)
                      + " toggled " + std::to_string (c.toggled));
        // The toggle state is set without notification, so only the paint sees it.
        button.component.setToggleState (c.toggled, juce::dontSendNotification);

        const auto image = drawToImage (80, 26, [&] (juce::Graphics& g) {
            // The red colour argument must have no effect on any checked pixel.
            lnf.drawButtonBackground (g, button.component, juce::Colours::red, c.highlighted, c.down);
        });

        const auto fill = blendOver (background, juce::Colour (c.fill));
        EXPECT_TRUE (pixelNear (image, 4, 13, fill, 1));
        EXPECT_TRUE (pixelNear (image, 0, 13, blendOver (blendOver (background, juce::Colour (c.fill), 0.5f), juce::Colour (c.outline)), 3));
        // The top edge's middle must match the left edge: half fill under a full outline.
        EXPECT_TRUE (pixelNear (image, 40, 0, blendOver (blendOver (background, juce::Colour (c.fill), 0.5f), juce::Colour (c.outline)), 3));
    }
}

TEST (RadarLnF, TextButtonIgnoresItsOwnColourAndShowsItsCaptionInTheTableColours)
{
    RadarLnF lnf;
    Styled<juce::TextButton> button (lnf);
    button.component.setButtonText ("SAVE");
    button.component.setSize (80, 26);
    // Red button colours are set so the checks show that the look-and-feel reads its own table
    // instead.
    button.component.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    button.component.setColour (juce::TextButton::buttonOnColourId, juce::Colours::red);

    const juce::Rectangle<int> captionArea (10, 3, 60, 20);

    auto image = paintToImage (button.component, background);
    // The untoggled body is exactly kPanelColour and the caption is in kTextColour.
    EXPECT_TRUE (pixelNear (image, 4, 13, kPanelColour, 0));
    EXPECT_TRUE (colourNear (brightestPixel (image, captionArea), kTextColour, 3));

    button.component.setToggleState (true, juce::dontSendNotification);
    image = paintToImage (button.component, background);
    // Toggled, the body turns to the translucent accent over the background and the caption to
    // kAccentCyan.
    EXPECT_TRUE (pixelNear (image, 4, 13, blendOver (background, juce::Colour (0x4c00e5ff)), 1));
    EXPECT_TRUE (colourNear (brightestPixel (image, captionArea), kAccentCyan, 3));
}

TEST (RadarLnF, RealMouseOverAndPressReachTheTextButtonBody)
{
    RadarLnF lnf;
    Styled<juce::TextButton> button (lnf);
    button.component.setButtonText ("MATRIX");
    button.component.setSize (80, 26);

    DesktopWindow window (button.component);
    Mouse mouse (button.component);

    // Real hover over the window must give the same colours as the forced highlighted case.
    mouse.move (button.component, { 40.0f, 13.0f });
    auto image = paintToImage (button.component, background);
    EXPECT_TRUE (pixelNear (image, 4, 13, juce::Colour (0xff2a3138), 0));
    EXPECT_TRUE (pixelNear (image, 0, 13, blendOver (blendOver (background, juce::Colour (0xff2a3138), 0.5f), juce::Colour (0xe600e5ff)), 3));

    mouse.press (button.component, { 40.0f, 13.0f });
    image = paintToImage (button.component, background);
    // A real press gives the pressed fill; the release follows only to end the press.
    EXPECT_TRUE (pixelNear (image, 4, 13, blendOver (background, juce::Colour (0x4c00e5ff)), 1));
    mouse.release (button.component, { 40.0f, 13.0f });
}

TEST (RadarLnF, ComboBoxHasFixedBodyOutlineAndArrow)
{
    RadarLnF lnf;
    Styled<juce::ComboBox> box (lnf);
    box.component.setSize (146, 30);
    // The box's own colours are not read.
    box.component.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
    box.component.setColour (juce::ComboBox::outlineColourId, juce::Colours::red);
    box.component.setColour (juce::ComboBox::arrowColourId, juce::Colours::red);

    const auto image = paintToImage (box.component, background);

    // The body on both sides of the text is kPanelColour despite the red colours set on the box.
    EXPECT_TRUE (pixelNear (image, 3, 15, kPanelColour, 0));
    EXPECT_TRUE (pixelNear (image, 120, 15, kPanelColour, 0));
    // Unfocused, the outline is grey 0xff41505a on the left edge and on the bottom row.
    EXPECT_TRUE (pixelNear (image, 0, 15, juce::Colour (0xff41505a), 1)) << "unfocused outline";
    EXPECT_TRUE (pixelNear (image, 70, 29, juce::Colour (0xff41505a), 1));

    // Arrow: the triangle (128, 13), (136, 13), (132, 18) pointing down.
    EXPECT_TRUE (pixelNear (image, 131, 15, kAccentCyan, 1));
    // Columns 131 and 132 are the middle of the 8 x 5 arrow triangle, and each of the four
    // neighbours checked after them lies outside it.
    EXPECT_TRUE (pixelNear (image, 132, 15, kAccentCyan, 1));
    EXPECT_TRUE (pixelNear (image, 132, 12, kPanelColour, 0)) << "above the arrow";
    EXPECT_TRUE (pixelNear (image, 132, 19, kPanelColour, 0)) << "below the arrow";
    EXPECT_TRUE (pixelNear (image, 126, 15, kPanelColour, 0)) << "left of the arrow";
    EXPECT_TRUE (pixelNear (image, 138, 15, kPanelColour, 0)) << "right of the arrow";
}

TEST (RadarLnF, FocusedComboBoxHasACyanOutline)
{
    RadarLnF lnf;
    Styled<juce::ComboBox> box (lnf);
    box.component.setSize (146, 30);

    DesktopWindow window (box.component);
    // Focus depends on the window system, so the test stops here if the window is refused focus.
    ASSERT_TRUE (window.focus (box.component)) << "the X server gave the window no focus";

    const auto image = paintToImage (box.component, background);
    EXPECT_TRUE (pixelNear (image, 0, 15, kAccentCyan, 1));
    EXPECT_TRUE (pixelNear (image, 3, 15, kPanelColour, 0));
}

TEST (RadarLnF, ComboBoxWhoseTextHasTheFocusKeepsTheGreyOutline)
{
    RadarLnF lnf;
    Styled<juce::ComboBox> box (lnf);
    box.component.setSize (146, 30);
    // Editable text lets the label open a text editor that can take the focus.
    box.component.setEditableText (true);

    DesktopWindow window (box.component);
    auto* label = dynamic_cast<juce::Label*> (box.component.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    label->showEditor();
    auto* textEditor = label->getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);
    ASSERT_TRUE (window.focus (*textEditor)) << "the X server gave the window no focus";
    // The text editor holds the focus, not the box, and that must leave the outline grey.
    ASSERT_FALSE (box.component.hasKeyboardFocus (false));

    const auto image = paintToImage (box.component, background);
    EXPECT_TRUE (pixelNear (image, 0, 15, juce::Colour (0xff41505a), 1));
}

TEST (RadarLnF, PopupSectionHeadingColourFollowsTheExactText)
{
    RadarLnF lnf;

    const struct
    {
        const char* text;
        juce::uint32 argb;
    } cases[] = {
        { "LASERS", 0xffff2bd6 },      { "RISERS+IMPACTS", 0xffffb000 }, { "SCI-FI", 0xff00e5ff },
        { "GLITCH+NATURE", 0xff39ff88 }, { "MATRIX", 0xffb388ff },       { "MY PRESETS", 0xffcfe9f2 },
        { "INIT", 0xff56778a },        { "RISERS + IMPACTS", 0xff56778a }, { "Lasers", 0xff56778a },
    };

    // Matching is exact: other spacing or case falls back to 0xff56778a, as does INIT.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto image = drawToImage (200, 24, [&] (juce::Graphics& g) {
            lnf.drawPopupMenuSectionHeader (g, { 0, 0, 200, 24 }, c.text);
        });

        const juce::Colour colour (c.argb);
        // The heading's colour is read as the brightest pixel in its text area.
        EXPECT_TRUE (colourNear (brightestPixel (image, { 10, 4, 180, 19 }), colour, 3));

        // The rule on the last row, from x 8 up to x 192, at alpha 0x59.
        const auto rule = blendOver (background, colour.withAlpha ((juce::uint8) 0x59));
        // The rule runs from the area's left plus 8 to its right minus 8, excluding the end, so x
        // 8 to 191 for width 200, on the last row only.
        EXPECT_TRUE (pixelNear (image, 8, 23, rule, 1));
        EXPECT_TRUE (pixelNear (image, 100, 23, rule, 1));
        EXPECT_TRUE (pixelNear (image, 191, 23, rule, 1));
        EXPECT_TRUE (pixelNear (image, 7, 23, background, 0));
        EXPECT_TRUE (pixelNear (image, 192, 23, background, 0));
        EXPECT_TRUE (pixelNear (image, 100, 22, background, 0));
    }
}

TEST (RadarLnF, PopupSectionHeadingRuleNeedsMoreThanSixteenPixelsAndTextNeverGoesNegative)
{
    RadarLnF lnf;
    const auto rule = blendOver (background, kAccentMagenta.withAlpha ((juce::uint8) 0x59));

    auto draw = [&lnf] (juce::Rectangle<int> area, const char* text) {
        return drawToImage (60, 40, [&] (juce::Graphics& g) { lnf.drawPopupMenuSectionHeader (g, area, text); });
    };

    // A width of 16 leaves no rule (16 - 2 * 8 = 0), and empty text draws nothing at all.
    auto image = draw ({ 0, 0, 16, 24 }, "");
    EXPECT_EQ (countPixelsDifferentFrom (image, { 0, 0, 60, 40 }, background, 0), 0);

    // At width 17 the rule is a single pixel at x = 8.
    image = draw ({ 0, 0, 17, 24 }, "LASERS");
    EXPECT_TRUE (pixelNear (image, 8, 23, rule, 1));
    EXPECT_TRUE (pixelNear (image, 9, 23, background, 0));

    // An area placed away from the origin keeps its rule inside it.
    image = draw ({ 20, 10, 30, 20 }, "");
    // The rule lies on row 10 + 20 - 1 = 29, from x 20 + 8 = 28 to 50 - 8 - 1 = 41, in the dim
    // colour used for empty text.
    EXPECT_TRUE (pixelNear (image, 28, 29, juce::Colour (blendOver (background, kDimTextColour.withAlpha ((juce::uint8) 0x59))), 1));
    EXPECT_TRUE (pixelNear (image, 41, 29, juce::Colour (blendOver (background, kDimTextColour.withAlpha ((juce::uint8) 0x59))), 1));
    EXPECT_TRUE (pixelNear (image, 42, 29, background, 0));
    EXPECT_TRUE (pixelNear (image, 30, 28, background, 0));

    // Too small for text or rule: nothing is drawn.
    image = draw ({ 0, 0, 12, 3 }, "SCI-FI");
    // With a height of 3 even a named heading draws no pixel.
    EXPECT_EQ (countPixelsDifferentFrom (image, { 0, 0, 60, 40 }, background, 0), 0);
}

//==============================================================================
// Knobs as the editor makes them: 80 x 94 with the 14-pixel text box below leaves an 80 x 80
// knob area, so the centre is (40, 40), the arc radius 35 and the body radius 29.
namespace
{
// Pixel centres of the track points lie 35.5 from the centre (40.5 - 4.5 or 75.5 - 40), inside the
// stroke on radius 35; the glow points lie 37.5 from it.
struct KnobPoints
{
    // Pixels fully on the track at 9, 12 and 3 o'clock, and pixels fully in the glow band just
    // outside the track at 9 and 12 o'clock.
    static constexpr int leftX = 4, leftY = 40;
    static constexpr int topX = 39, topY = 4;
    static constexpr int rightX = 75, rightY = 40;
    static constexpr int leftGlowX = 2, leftGlowY = 40;
    static constexpr int topGlowX = 39, topGlowY = 2;
};
} // namespace

// Builds the editor's reso knob with the cyan accent through EditorTestAccess and gives it the
// editor's 80 x 94 bounds.
class RadarKnob : public EditorFixture
{
protected:
    void SetUp() override
    {
        knob = EditorTestAccess::makeKnob (*editor, "reso", "RESO", kAccentCyan);
        knob->slider.setBounds (0, 0, 80, 94);
    }

    // Sets reso before painting, so the arc and the pointer follow the value.
    juce::Image paintAt (float value)
    {
        setParameter ("reso", value);
        return paintToImage (knob->slider, background);
    }

    EditorTestAccess::KnobControl* knob = nullptr;
};

TEST_F (RadarKnob, ValueArcGrowsClockwiseFromLowerLeftOverTheTop)
{
    using P = KnobPoints;
    // The glow is the arc colour at alpha 0x38 over the background.
    const auto glow = blendOver (background, kAccentCyan.withAlpha ((juce::uint8) 0x38));

    // Value 0.25 reaches past 9 o'clock (1.5 pi) but not 12; 0.6 past 12 but not 3; 1 all of it.
    const struct
    {
        float value;
        bool left, top, right;
    } cases[] = {
        { 0.0f, false, false, false },
        { 0.25f, true, false, false },
        { 0.6f, true, true, false },
        { 1.0f, true, true, true },
    };

    // The arc runs from 1.2 pi to 2.8 pi: value 0.25 ends at 1.2 + 0.25 * 1.6 = 1.6 pi, and 0.6
    // ends at 2.16 pi, short of 3 o'clock at 2.5 pi.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("value " + std::to_string (c.value));
        const auto image = paintAt (c.value);

        // The unreached track shows kLineColour, and no glow lies outside it.
        EXPECT_TRUE (pixelNear (image, P::leftX, P::leftY, c.left ? kAccentCyan : kLineColour, 1));
        EXPECT_TRUE (pixelNear (image, P::topX, P::topY, c.top ? kAccentCyan : kLineColour, 1));
        EXPECT_TRUE (pixelNear (image, P::rightX, P::rightY, c.right ? kAccentCyan : kLineColour, 1));
        EXPECT_TRUE (pixelNear (image, P::leftGlowX, P::leftGlowY, c.left ? glow : background, 2));
        EXPECT_TRUE (pixelNear (image, P::topGlowX, P::topGlowY, c.top ? glow : background, 2));
    }
}

TEST_F (RadarKnob, PointerTurnsFromLowerLeftAtMinimumToLowerRightAtMaximum)
{
    // The pointer's middle lies 19 pixels from the centre; at 1.2 pi that is near (28.8, 55.4),
    // at 2.8 pi near (51.2, 55.4), at 2 pi (straight up) (40, 21).
    const auto pointer = kAccentCyan.brighter (0.5f);
    // Integer pixels taken from the derived points.
    const juce::Point<int> lowerLeft (28, 55), lowerRight (51, 55), up (39, 21);

    // The body gradient at row 55: 0xff1c3140 at y 11 to 0xff0a141c at y 69.
    const float t = (55.5f - 11.0f) / 58.0f;
    const auto body = juce::Colour (0xff1c3140).interpolatedWith (juce::Colour (0xff0a141c), t);

    auto image = paintAt (0.0f);
    EXPECT_TRUE (pixelNear (image, lowerLeft.x, lowerLeft.y, pointer, 1));
    // Where the pointer is absent, the pixel is body gradient, within 3 for interpolation
    // rounding.
    EXPECT_TRUE (pixelNear (image, lowerRight.x, lowerRight.y, body, 3));

    image = paintAt (1.0f);
    EXPECT_TRUE (pixelNear (image, lowerRight.x, lowerRight.y, pointer, 1));
    EXPECT_TRUE (pixelNear (image, lowerLeft.x, lowerLeft.y, body, 3));

    image = paintAt (0.5f);
    EXPECT_TRUE (pixelNear (image, up.x, up.y, pointer, 1));
    EXPECT_TRUE (pixelNear (image, lowerLeft.x, lowerLeft.y, body, 3));

    // The body outline sits on radius 29; just inside it, at the bottom, is body gradient.
    EXPECT_TRUE (pixelNear (image, 40, 40, juce::Colour (0xff1c3140).interpolatedWith (juce::Colour (0xff0a141c), 29.5f / 58.0f), 3));
}

TEST_F (RadarKnob, TranslucentArcColourKeepsTheGlowAlphaAndTheLineItsOwn)
{
    using P = KnobPoints;
    const juce::Colour translucent (0x80ff2bd6);
    // A fill colour at alpha 0x80 replaces the accent for both arc and glow.
    knob->slider.setColour (juce::Slider::rotarySliderFillColourId, translucent);

    const auto image = paintAt (1.0f);

    // The glow takes the colour with its alpha replaced by 0x38, not scaled by 0x80.
    const auto glowOnly = blendOver (background, translucent.withAlpha ((juce::uint8) 0x38));
    EXPECT_TRUE (pixelNear (image, P::leftGlowX, P::leftGlowY, glowOnly, 2));

    const auto underLine = blendOver (kLineColour, translucent.withAlpha ((juce::uint8) 0x38));
    // On the track, the value line keeps its own 0x80 alpha and is drawn over the glow, which lies
    // over kLineColour.
    EXPECT_TRUE (pixelNear (image, P::leftX, P::leftY, blendOver (underLine, translucent), 3));
}
