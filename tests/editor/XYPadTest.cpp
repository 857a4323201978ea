// The XY pad: mouse mapping, recentring, gestures, the spring, the trail and the drawing.

#include "EditorTestSupport.h"
#include "WidgetTestSupport.h"

#include "Palette.h"
#include "XYPad.h"

#include <cmath>

namespace
{
using hv52test::blendOver;
using hv52test::ParameterLog;
using hv52test::pixelNear;

// The editor's pad: 222 x 250, so the inner area is (6, 6, 210, 238).
constexpr int kPadWidth = 222;
constexpr int kPadHeight = 250;

// The pixel position of a normalised pad point.
juce::Point<float> padPixel (float x, float y)
{
    // X runs left to right across the inner width, and Y is inverted so that 1 is the top edge.
    // For example, (0.25, 0.25) gives 6 + 52.5 = 58.5 and 244 - 59.5 = 184.5, which is one of the
    // press cases below.
    return { 6.0f + x * 210.0f, 6.0f + 238.0f - y * 238.0f };
}

// Each test gets a processor and one pad of the editor's size, built on that processor's parameter
// tree.
class XYPadTest : public hv52test::ProcessorFixture
{
protected:
    // The size must be set before any mouse event or snapshot, because every pixel expectation
    // assumes the 6-pixel margin inside 222 x 250.
    void SetUp() override
    {
        pad.setSize (kPadWidth, kPadHeight);
        // Ticks are driven by hand, so that nothing depends on the message loop's timing.
        pad.stopTimer();
    }

    // Reads the normalised pad parameters, which are what the pad writes on presses, drags and
    // spring ticks.
    float padX() { return parameter ("padx").getValue(); }
    float padY() { return parameter ("pady").getValue(); }

    // Tests call this before building their ParameterLog, so these writes set the starting point
    // without showing up in the log.
    void setPad (float x, float y)
    {
        parameter ("padx").setValueNotifyingHost (x);
        parameter ("pady").setValueNotifyingHost (y);
    }

    // The spring switch is a boolean parameter, so it is written as 1 or 0.
    void setSpring (bool on) { parameter ("xyspring").setValueNotifyingHost (on ? 1.0f : 0.0f); }

    juce::Image snapshot() { return pad.createComponentSnapshot (pad.getLocalBounds()); }

    // Declared after the fixture's base, so the processor and its tree exist when the pad is
    // built.
    hv52::XYPad pad { processor.apvts };
};

// Built fresh because the fixture's own pad has its timer stopped in SetUp.
TEST_F (XYPadTest, StartsItsThirtyThreeMillisecondTimer)
{
    hv52::XYPad fresh (processor.apvts);
    EXPECT_TRUE (fresh.isTimerRunning());
    EXPECT_EQ (fresh.getTimerInterval(), 33);
}

TEST_F (XYPadTest, PressMapsPixelsToPadValuesAndClampsTheMargin)
{
    struct Case
    {
        juce::Point<float> at;
        float x, y;
    };

    // The clamped cases press inside the 6-pixel margin, and each result is held to the nearest
    // inner edge.
    const Case cases[] = {
        { { 6.0f, 6.0f }, 0.0f, 1.0f },          // inner top-left
        { { 216.0f, 6.0f }, 1.0f, 1.0f },        // inner top-right
        { { 216.0f, 244.0f }, 1.0f, 0.0f },      // inner bottom-right
        { { 111.0f, 125.0f }, 0.5f, 0.5f },      // centre
        { { 58.5f, 184.5f }, 0.25f, 0.25f },
        { { 2.0f, 248.0f }, 0.0f, 0.0f },        // margin, clamped
        { { 220.0f, 3.0f }, 1.0f, 1.0f },        // margin, clamped
    };

    hv52test::DesktopWindow window (pad);
    hv52test::Mouse mouse (pad);

    for (const auto& c : cases)
    {
        // The start (0.3, 0.7) differs from every expected value, so each press produces a visible
        // write on both axes.
        setPad (0.3f, 0.7f);
        ParameterLog xLog (parameter ("padx")), yLog (parameter ("pady"));

        // A click is a press and release at one point, so the expected shape is one gesture
        // wrapping a single write.
        mouse.click (pad, c.at);

        SCOPED_TRACE (c.at.toString());
        EXPECT_NEAR (padX(), c.x, 1.0e-6f);
        EXPECT_NEAR (padY(), c.y, 1.0e-6f);
        EXPECT_EQ (xLog.shape(), "(=)");
        EXPECT_EQ (yLog.shape(), "(=)");
    }
}

TEST_F (XYPadTest, DragFollowsTheMouseInsideOneGestureAndClampsOutsideThePad)
{
    hv52test::DesktopWindow window (pad);
    hv52test::Mouse mouse (pad);
    ParameterLog xLog (parameter ("padx")), yLog (parameter ("pady"));

    // The press and each drag all write inside the same gesture, which makes four writes before
    // the release.
    mouse.press (pad, padPixel (0.5f, 0.5f));
    mouse.dragTo (pad, padPixel (0.25f, 0.75f));
    EXPECT_NEAR (padX(), 0.25f, 1.0e-6f);
    EXPECT_NEAR (padY(), 0.75f, 1.0e-6f);

    // Far outside the window: the pad keeps the drag and clamps to the nearest edges.
    mouse.dragTo (pad, { 400.0f, -60.0f });
    // Above the window means y = 1 and to the right means x = 1. The press keeps the drag even
    // though the mouse is outside.
    EXPECT_EQ (padX(), 1.0f);
    EXPECT_EQ (padY(), 1.0f);
    mouse.dragTo (pad, { -80.0f, 300.0f });
    EXPECT_EQ (padX(), 0.0f);
    EXPECT_EQ (padY(), 0.0f);
    // No gesture has ended yet, even after the mouse left the component.
    EXPECT_EQ (xLog.gestureEnds(), 0);

    // Only the release closes both gestures, giving one open, four writes and one close per axis.
    mouse.release (pad, { -80.0f, 300.0f });
    EXPECT_EQ (xLog.shape(), "(====)");
    EXPECT_EQ (yLog.shape(), "(====)");
}

// A host may close the window while the pad is held: the gestures it opened must still close.
TEST_F (XYPadTest, PadDestroyedWhileHeldClosesItsGestures)
{
    // The logs are built outside the inner scope so they outlive the held pad and can see what its
    // destructor does.
    ParameterLog xLog (parameter ("padx")), yLog (parameter ("pady"));
    {
        hv52::XYPad held (processor.apvts);
        held.stopTimer();
        held.setSize (kPadWidth, kPadHeight);
        hv52test::DesktopWindow window (held);
        hv52test::Mouse mouse (held);
        mouse.press (held, padPixel (0.25f, 0.75f));
        // The press opened the gestures but has not closed them, so any close seen afterwards must
        // come from destruction.
        EXPECT_EQ (xLog.gestureEnds(), 0);
    }
    // After the scope ends, the press's single write is closed even though no release ever reached
    // the pad.
    EXPECT_EQ (xLog.shape(), "(=)");
    EXPECT_EQ (yLog.shape(), "(=)");

    // The button comes up over another window, so that later presses start from a clean mouse.
    juce::Component elsewhere;
    elsewhere.setSize (50, 50);
    hv52test::DesktopWindow otherWindow (elsewhere);
    hv52test::Mouse (elsewhere).release (elsewhere, { 10.0f, 10.0f });
}

TEST_F (XYPadTest, RightClickAndDoubleClickRecentreWithOneGesturePerPress)
{
    hv52test::DesktopWindow window (pad);
    hv52test::Mouse mouse (pad);
    // This point maps to (0.1, 0.9), so a write that follows the mouse can be told apart from a
    // recentre to 0.5.
    const auto corner = padPixel (0.1f, 0.9f);

    {
        setPad (0.9f, 0.1f);
        ParameterLog xLog (parameter ("padx")), yLog (parameter ("pady"));
        // A right click recentres both axes inside one gesture, whatever the press point.
        mouse.rightClick (pad, corner);
        EXPECT_EQ (padX(), 0.5f);
        EXPECT_EQ (padY(), 0.5f);
        EXPECT_EQ (xLog.shape(), "(=)");
        EXPECT_EQ (yLog.shape(), "(=)");
    }
    {
        // The first press follows the mouse, the second (click count 2) recentres.
        setPad (0.9f, 0.1f);
        ParameterLog xLog (parameter ("padx")), yLog (parameter ("pady"));
        mouse.doubleClick (pad, corner);
        EXPECT_EQ (padX(), 0.5f);
        EXPECT_EQ (padY(), 0.5f);
        // A double click is two presses. The first writes the point under the mouse (0.1, 0.9),
        // and the second, with click count 2, writes the centre, each in its own gesture.
        ASSERT_EQ (xLog.values().size(), 2u);
        EXPECT_NEAR (xLog.values()[0], 0.1f, 1.0e-6f);
        EXPECT_NEAR (yLog.values()[0], 0.9f, 1.0e-6f);
        EXPECT_EQ (xLog.shape(), "(=)(=)");
        EXPECT_EQ (yLog.shape(), "(=)(=)");
    }
    {
        // A right-button drag centres at the press, then follows the mouse.
        setPad (0.9f, 0.1f);
        // The press with the right button centres at once, and the drags that follow still track
        // the mouse.
        mouse.press (pad, corner, juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ (padX(), 0.5f);
        mouse.dragTo (pad, padPixel (0.25f, 0.75f));
        EXPECT_NEAR (padX(), 0.25f, 1.0e-6f);
        EXPECT_NEAR (padY(), 0.75f, 1.0e-6f);
        // The release ends the held state, so later tests in this fixture do not start from a held
        // pad.
        mouse.release (pad, padPixel (0.25f, 0.75f));
    }
}

TEST_F (XYPadTest, SpringGlidesBackFromTheEdgeInThirtyTwoTicks)
{
    setSpring (true);
    // The pad starts at the right edge, 0.5 from the centre on X and already centred on Y.
    setPad (1.0f, 0.5f);
    ParameterLog xLog (parameter ("padx")), yLog (parameter ("pady"));

    int ticksThatMoved = 0;
    // Forty ticks are more than the glide needs, so the count of ticks that actually wrote shows
    // where it stops.
    for (int tick = 0; tick < 40; ++tick)
    {
        const auto before = xLog.values().size();
        pad.timerCallback();
        if (xLog.values().size() > before)
            ++ticksThatMoved;
    }

    EXPECT_EQ (ticksThatMoved, 32);
    ASSERT_EQ (xLog.values().size(), 32u);
    // Each tick moves 16% of the remaining distance: 1 + (0.5 - 1) * 0.16 = 0.92, then 0.92 - 0.42
    // * 0.16 = 0.8528.
    EXPECT_NEAR (xLog.values()[0], 0.92f, 1.0e-6f);
    EXPECT_NEAR (xLog.values()[1], 0.8528f, 1.0e-6f);
    // The distance shrinks by 0.84 per tick, so after 32 ticks it is 0.5 * 0.84^32 ≈ 0.0019. That
    // lies inside the dead band, so ticks 33 to 40 write nothing.
    EXPECT_NEAR (padX(), 0.5019f, 1.0e-4f);
    EXPECT_LE (std::abs (padX() - 0.5f), 0.002f);

    // "pady" is written on every tick too, unchanged; each tick is a gesture of its own.
    ASSERT_EQ (yLog.values().size(), 32u);
    for (auto y : yLog.values())
        EXPECT_EQ (y, 0.5f);

    std::string oneGesturePerTick;
    for (int i = 0; i < 32; ++i)
        oneGesturePerTick += "(=)";
    EXPECT_EQ (xLog.shape(), oneGesturePerTick);
    EXPECT_EQ (yLog.shape(), oneGesturePerTick);
}

TEST_F (XYPadTest, SpringRestsInsideTheDeadBandAndActsWhenEitherAxisLeavesIt)
{
    setSpring (true);
    // Both axes sit 0.0015 from the centre, which is inside the dead band, so a tick writes
    // nothing.
    setPad (0.5015f, 0.4985f);
    {
        ParameterLog xLog (parameter ("padx"));
        pad.timerCallback();
        EXPECT_EQ (xLog.shape(), "");
        EXPECT_EQ (padX(), 0.5015f);
    }

    // Only Y leaves the band (0.003 off), yet both axes then step with the same 0.16 factor.
    setPad (0.5015f, 0.503f);
    pad.timerCallback();
    EXPECT_NEAR (padX(), 0.5015f + (0.5f - 0.5015f) * 0.16f, 1.0e-7f);
    EXPECT_NEAR (padY(), 0.503f + (0.5f - 0.503f) * 0.16f, 1.0e-7f);
}

TEST_F (XYPadTest, SpringWaitsWhileThePadIsHeldOrTheSwitchIsOff)
{
    setPad (1.0f, 0.5f);
    // With the switch off, a tick leaves the edge value alone.
    setSpring (false);
    pad.timerCallback();
    EXPECT_EQ (padX(), 1.0f);

    setSpring (true);
    hv52test::DesktopWindow window (pad);
    hv52test::Mouse mouse (pad);
    // Holding the pad at (0, 1) must also stop the spring, even with the switch on.
    mouse.press (pad, padPixel (0.0f, 1.0f));

    ParameterLog xLog (parameter ("padx"));
    for (int tick = 0; tick < 5; ++tick)
        pad.timerCallback();
    EXPECT_EQ (xLog.shape(), "");
    EXPECT_EQ (padX(), 0.0f);

    mouse.release (pad, padPixel (0.0f, 1.0f));
    pad.timerCallback();
    // The first tick after release steps from (0, 1): 0 + 0.5 * 0.16 = 0.08 and 1 - 0.5 * 0.16 =
    // 0.92.
    EXPECT_NEAR (padX(), 0.08f, 1.0e-6f);
    EXPECT_NEAR (padY(), 0.92f, 1.0e-6f);
}

TEST_F (XYPadTest, PadWithoutInnerPixelsWritesOnlyFiniteValues)
{
    struct Case
    {
        int width, height;
        float x, y;   // expected after a press at (3, 3), from (0.3, 0.7)
    };

    // The inner size is the size minus 12. So 12 x 12 has zero inner width and height, and 8 x 5
    // is negative on both axes. For 12 x 100, X has no span and keeps 0.3, while Y at pixel 3 lies
    // above the inner top and clamps to 1. For 100 x 12, the reverse holds: X clamps to 0 and Y
    // keeps 0.7.
    const Case cases[] = {
        { 12, 12, 0.3f, 0.7f },
        { 8, 5, 0.3f, 0.7f },
        { 12, 100, 0.3f, 1.0f },
        { 100, 12, 0.0f, 0.7f },
    };

    // The spring is on so that the tick below also runs its step code on these degenerate sizes.
    setSpring (true);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        hv52::XYPad tiny (processor.apvts);
        tiny.stopTimer();
        tiny.setSize (c.width, c.height);
        setPad (0.3f, 0.7f);

        {
            hv52test::DesktopWindow window (tiny);
            hv52test::Mouse mouse (tiny);
            ParameterLog xLog (parameter ("padx")), yLog (parameter ("pady"));
            // Each size gets a press, two drags and a release, which must still open and close
            // exactly one gesture.
            mouse.press (tiny, { 3.0f, 3.0f });
            mouse.dragTo (tiny, { 1.0f, 2.0f });
            mouse.dragTo (tiny, { 3.0f, 3.0f });
            mouse.release (tiny, { 3.0f, 3.0f });

            for (auto v : xLog.values())
                EXPECT_TRUE (std::isfinite (v));
            for (auto v : yLog.values())
                EXPECT_TRUE (std::isfinite (v));
            EXPECT_EQ (xLog.gestureStarts(), 1);
            EXPECT_EQ (xLog.gestureEnds(), 1);
        }

        // Checked after the window scope ends, with no spring tick yet, so these are the values
        // the mouse alone left.
        EXPECT_EQ (padX(), c.x);
        EXPECT_EQ (padY(), c.y);

        // Ticks and painting stay finite too.
        tiny.timerCallback();
        EXPECT_TRUE (std::isfinite (padX()) && std::isfinite (padY()));
        // The snapshot result is discarded. Painting a degenerate size only has to complete.
        tiny.createComponentSnapshot (tiny.getLocalBounds());
    }
}

TEST_F (XYPadTest, FreshPadDrawsBackgroundGridCrossAndDotAtTheCentre)
{
    const auto image = snapshot();
    // Grid lines are a translucent colour over the display background, so the expected pixel is
    // their blend.
    const auto gridOverDisplay = blendOver (hv52::kDisplayColour, juce::Colour (0x991b2d3a));
    const auto crosshairOverCentreLine = blendOver (juce::Colour (0xff5c6972), juce::Colour (0x8cffb000));

    EXPECT_TRUE (pixelNear (image, 180, 50, hv52::kDisplayColour, 0));
    // Grid lines lie at eighths of the inner area: 6 + 210 / 8 = 32.25 gives column 32, and the
    // neighbour at 33 is pure background.
    EXPECT_TRUE (pixelNear (image, 32, 50, gridOverDisplay));        // x = trunc (6 + 210 / 8)
    EXPECT_TRUE (pixelNear (image, 33, 50, hv52::kDisplayColour, 0));
    EXPECT_TRUE (pixelNear (image, 180, 35, gridOverDisplay));       // y = trunc (6 + 238 / 8)
    // The centre lines are at 6 + 105 = 111 and 6 + 119 = 125, where the crosshair colour is
    // blended over them.
    EXPECT_TRUE (pixelNear (image, 111, 50, crosshairOverCentreLine));
    EXPECT_TRUE (pixelNear (image, 180, 125, crosshairOverCentreLine));
    // The fresh dot sits at the pad centre (111, 125). The pixel (114, 129) is solid amber, and
    // (110, 123) carries a white highlight at alpha 204.
    EXPECT_TRUE (pixelNear (image, 114, 129, hv52::kAccentAmber, 0)); // inside the dot, off the highlight
    EXPECT_TRUE (pixelNear (image, 110, 123, blendOver (hv52::kAccentAmber, juce::Colours::white.withAlpha ((juce::uint8) 204))));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);                // outside the rounded corner
}

TEST_F (XYPadTest, DotShowsTheLastTickAndTheTrailFadesBehindIt)
{
    hv52test::DesktopWindow window (pad);
    hv52test::Mouse mouse (pad);

    // A point off the grid lines: the pixel (70, 170).
    const juce::Point<float> first (70.5f, 170.5f);
    // The pixel under this point is (70, 170), which stays clear of both grid columns and rows.
    mouse.click (pad, first);

    // Until the next tick the dot stays where the last tick saw the pad.
    auto image = snapshot();
    // The click wrote the parameters, but until a tick runs the dot is still drawn at the centre
    // and nothing is drawn at the new point.
    EXPECT_TRUE (pixelNear (image, 114, 129, hv52::kAccentAmber, 0));
    EXPECT_TRUE (pixelNear (image, 73, 174, hv52::kDisplayColour, 0));

    pad.timerCallback();
    image = snapshot();
    // The tick moves the dot to the click point. (73, 174) is inside it, offset as at the centre,
    // and the old centre position clears.
    EXPECT_TRUE (pixelNear (image, 73, 174, hv52::kAccentAmber, 0));
    EXPECT_TRUE (pixelNear (image, 114, 129, hv52::kDisplayColour, 0));

    // One tick later at another point: the first point is now the second newest trail dot,
    // amber at alpha byte 110 over the background.
    mouse.click (pad, padPixel (0.8f, 0.8f));
    pad.timerCallback();
    image = snapshot();
    // After the next click and tick, the first point holds only a trail dot, amber at alpha 110,
    // and its solid dot is gone.
    EXPECT_TRUE (pixelNear (image, 70, 170, blendOver (hv52::kDisplayColour, hv52::kAccentAmber.withAlpha ((juce::uint8) 110))));
    EXPECT_TRUE (pixelNear (image, 73, 174, hv52::kDisplayColour, 0));
    const auto dot = padPixel (0.8f, 0.8f);
    EXPECT_TRUE (pixelNear (image, (int) dot.x + 3, (int) dot.y + 3, hv52::kAccentAmber, 0));
}

TEST_F (XYPadTest, CaptionsNameTheTargetsOfBothAxes)
{
    struct Case
    {
        int xTarget, yTarget;
        const char* xText;
        const char* yText;
    };

    // The xyx and xyy choices are target indices. For example, 0 reads OFF and 5 reads CUTOFF on
    // X.
    const Case cases[] = {
        { 5, 0, "X : CUTOFF", "Y : OFF" },
        { 1, 2, "X : MACRO 1", "Y : MACRO 2" },
        { 17, 12, "X : VOLUME", "Y : P.ENV TIME" },
    };

    for (const auto& c : cases)
    {
        setParameter ("xyx", (float) c.xTarget);
        setParameter ("xyy", (float) c.yTarget);
        const auto recorder = hv52test::TextRecorder::paint (pad);

        // X captions are cyan and Y captions magenta, both at 11 points. The recorder's text is
        // compared without blanks.
        EXPECT_EQ (recorder->textIn (hv52::kAccentCyan, 11.0f), hv52test::withoutBlanks (c.xText));
        EXPECT_EQ (recorder->textIn (hv52::kAccentMagenta, 11.0f), hv52test::withoutBlanks (c.yText));

        // The X caption sits in the box (12, 224, 150, 16), the Y caption in (12, 10, 150, 16).
        for (const auto& glyph : recorder->glyphsIn (hv52::kAccentCyan, 11.0f))
        {
            // Only the X caption's glyphs are checked for bold. Both captions are held inside
            // their 16-pixel-high boxes.
            EXPECT_TRUE (glyph.font.isBold());
            EXPECT_GE (glyph.position.x, 12.0f);
            EXPECT_GT (glyph.position.y, 224.0f);
            EXPECT_LT (glyph.position.y, 240.0f);
        }
        for (const auto& glyph : recorder->glyphsIn (hv52::kAccentMagenta, 11.0f))
        {
            EXPECT_GT (glyph.position.y, 10.0f);
            EXPECT_LT (glyph.position.y, 26.0f);
        }
    }
}

TEST_F (XYPadTest, TickRepaintsOnlyWhileShowing)
{
    auto& repaints = hv52test::RepaintCounter::attachTo (pad);
    // Visible but not on a desktop, so the tick must skip its repaint.
    pad.setVisible (true);   // visible, but on no desktop and in no parent: not showing
    repaints.count = 0;
    pad.timerCallback();
    EXPECT_EQ (repaints.count, 0);

    hv52test::DesktopWindow window (pad);
    repaints.count = 0;
    pad.timerCallback();
    // Once the pad is on a desktop window, each tick asks for exactly one repaint.
    EXPECT_EQ (repaints.count, 1);
}

TEST (XYPadWithoutPadParameters, ReadsTheCentreAndWritesNothing)
{
    // This layout has only the spring switch, with no padx, pady, xyx or xyy, so the pad has no
    // pad parameters to read or write.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "xyspring", 1 }, "XY Spring", true));
    hv52test::TreeOnlyProcessor tree (std::move (layout));

    hv52::XYPad pad (tree.apvts);
    pad.stopTimer();
    pad.setSize (kPadWidth, kPadHeight);

    {
        hv52test::DesktopWindow window (pad);
        hv52test::Mouse mouse (pad);
        // The click, the right click and the tick must all run through although there is no pad
        // parameter behind them.
        mouse.click (pad, { 30.0f, 40.0f });
        mouse.rightClick (pad, { 30.0f, 40.0f });
    }
    pad.timerCallback();

    const auto image = pad.createComponentSnapshot (pad.getLocalBounds());
    // With no pad values to read, the dot stays at the centre, the same pixel the fresh pad uses.
    EXPECT_TRUE (pixelNear (image, 114, 129, hv52::kAccentAmber, 0));

    const auto recorder = hv52test::TextRecorder::paint (pad);
    // With no target parameters, both captions fall back to OFF.
    EXPECT_EQ (recorder->textIn (hv52::kAccentCyan, 11.0f), "X:OFF");
    EXPECT_EQ (recorder->textIn (hv52::kAccentMagenta, 11.0f), "Y:OFF");
}
} // namespace
