// The engine button's drawing in its group colour, lit and unlit, and its click behaviour.

#include "EditorTestSupport.h"

#include "EngineButton.h"

using namespace hv52;
using namespace hv52test;

namespace
{
// Checks how EngineButton paints at 88 x 50 over black and how it answers real mouse events. Each
// paint case builds a button for an engine index and paints it through paintEngineButton with
// forced highlight and press flags. Fixed pixels are then compared with colours built by blendOver
// from the group colour categoryColour (engine / 3). In the unlit cases only the body and the
// outline alpha change with the mouse, while lit cases must look the same in every mouse state.
// The last test drives a desktop window with a simulated mouse.
const juce::Colour background = juce::Colours::black;

// Points that the 88 x 50 drawing fixes: inside the body away from the text, on the body
// outline's left edge (half covered by the body, fully by the outline), and just outside the body
// (reached only by the lit glow ring and the lit outline).
constexpr int bodyX = 6, bodyY = 8;
// Half of this pixel lies under the body, so the expected colour is the body blended at 0.5 over
// the background, with the outline stroke laid fully on top.
constexpr int edgeX = 1, edgeY = 25;
// Outside the body, so an unlit paint must leave this pixel at the background colour exactly.
constexpr int rimX = 0, rimY = 25;
// The caption is found as the brightest pixel in this area rather than at a fixed point, so glyph
// placement can shift without breaking the checks.
const juce::Rectangle<int> textArea (4, 2, 80, 46);

// Calls paintButton directly so highlight and press can be forced without a mouse; the image takes
// the button's size, so setSize must come first.
juce::Image paintEngineButton (EngineButton& button, bool highlighted, bool down)
{
    return drawToImage (button.getWidth(), button.getHeight(),
                        [&] (juce::Graphics& g) { button.paintButton (g, highlighted, down); }, background);
}
} // namespace

TEST (EngineButton, UnlitButtonShowsHoverAndPressInBodyAndOutline)
{
    // Pins the hovered body colour used in the table below: kPanelColour brightened by 0.12.
    EXPECT_EQ (kPanelColour.brighter (0.12f).getARGB(), 0xff252c33u);

    const struct
    {
        int engine;
        bool highlighted, down;
        juce::uint32 body;
        juce::uint8 outlineAlpha;
    } cases[] = {
        { 0, false, false, 0xff0b131b, 0x66 },
        { 0, true, false, 0xff252c33, 0x66 },
        { 0, true, true, 0xff252c33, 0xe6 },
        { 5, false, true, 0xff0b131b, 0xe6 },
        { 6, true, true, 0xff252c33, 0xe6 },
        { 11, false, false, 0xff0b131b, 0x66 },
    };

    // Engines 0, 5, 6 and 11 give groups 0, 1, 2 and 3 under engine / 3, so every group's outline
    // colour appears at least once.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("engine " + std::to_string (c.engine) + " highlighted " + std::to_string (c.highlighted)
                      + " down " + std::to_string (c.down));
        EngineButton button (kEngineInfo[c.engine].name, c.engine);
        button.setSize (88, 50);
        const auto image = paintEngineButton (button, c.highlighted, c.down);

        const auto body = juce::Colour (c.body);
        // Only the outline's alpha follows the press: 0x66 when up and 0xe6 when down, whatever
        // the highlight.
        const auto outline = categoryColour (c.engine / 3).withAlpha (c.outlineAlpha);
        EXPECT_TRUE (pixelNear (image, bodyX, bodyY, body, 0));
        EXPECT_TRUE (pixelNear (image, edgeX, edgeY, blendOver (blendOver (background, body, 0.5f), outline), 3));
        EXPECT_TRUE (pixelNear (image, rimX, rimY, background, 0)) << "an unlit button has no glow ring";

        // Text in kTextColour at alpha 0xcc.
        EXPECT_TRUE (colourNear (brightestPixel (image, textArea), blendOver (body, kTextColour.withAlpha ((juce::uint8) 0xcc)), 4));
    }
}

TEST (EngineButton, LitButtonGlowsInItsGroupColourWhateverTheMouse)
{
    // The first and last engine of each three-engine group, so all four group colours are checked.
    for (int engine : { 0, 2, 3, 5, 6, 8, 9, 11 })
    {
        SCOPED_TRACE ("engine " + std::to_string (engine));
        EngineButton button (kEngineInfo[engine].name, engine);
        button.setSize (88, 50);
        button.setToggleState (true, juce::dontSendNotification);
        const auto group = categoryColour (engine / 3);

        // All four mouse states must give the same pixels, because a lit button ignores both
        // highlight and press.
        for (auto [highlighted, down] : { std::pair { false, false }, { true, false }, { true, true }, { false, true } })
        {
            const auto image = paintEngineButton (button, highlighted, down);

            // The lit body is the group colour at alpha 0x47 over the background.
            EXPECT_TRUE (pixelNear (image, bodyX, bodyY, blendOver (background, group.withAlpha ((juce::uint8) 0x47)), 2));
            EXPECT_TRUE (pixelNear (image, edgeX, edgeY, group, 2)) << "full-alpha outline";
            // At the rim, the glow ring (the group colour at 0x40) lies under 0.4 of the outline's
            // outer edge.
            const auto ring = blendOver (blendOver (background, group.withAlpha ((juce::uint8) 0x40)), group, 0.4f);
            EXPECT_TRUE (pixelNear (image, rimX, rimY, ring, 4)) << "glow ring with the outline's outer edge";
            // The same ring is checked at the middle of the top edge.
            EXPECT_TRUE (pixelNear (image, 44, 0, ring, 4));

            const auto brightest = brightestPixel (image, textArea);
            // The lit caption is near white, with every channel at 0xfa or more.
            EXPECT_GE (brightest.getRed(), 0xfa);
            EXPECT_GE (brightest.getGreen(), 0xfa);
            EXPECT_GE (brightest.getBlue(), 0xfa);
        }
    }
}

TEST (EngineButton, RealMouseHighlightsAndPressesButClickingNeverLightsIt)
{
    EngineButton button (kEngineInfo[4].name, 4);
    button.setSize (88, 50);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    DesktopWindow window (button);
    Mouse mouse (button);
    const auto amber = categoryColour (1);

    // Hovering alone must give the brightened body and the 0x66 outline, as in the forced
    // highlighted case.
    mouse.move (button, { 44.0f, 25.0f });
    auto image = paintToImage (button, background);
    EXPECT_TRUE (pixelNear (image, bodyX, bodyY, juce::Colour (0xff252c33), 0));
    EXPECT_TRUE (pixelNear (image, edgeX, edgeY,
                            blendOver (blendOver (background, juce::Colour (0xff252c33), 0.5f), amber.withAlpha ((juce::uint8) 0x66)), 3));

    mouse.press (button, { 44.0f, 25.0f });
    image = paintToImage (button, background);
    EXPECT_TRUE (pixelNear (image, edgeX, edgeY,
                            blendOver (blendOver (background, juce::Colour (0xff252c33), 0.5f), amber.withAlpha ((juce::uint8) 0xe6)), 3));

    mouse.release (button, { 44.0f, 25.0f });
    // Releasing inside the button completes exactly one click. The toggle state stays off, so
    // clicking never lights the button, and the button is in no radio group.
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getRadioGroupId(), 0);
    EXPECT_EQ (button.engineIndex, 4);
    EXPECT_EQ (button.getButtonText(), "IMPACT");
}
