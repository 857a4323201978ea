/*
 * A square pad component that writes two parameters from the mouse and draws their recent history.
 * Mouse down opens a change gesture on both parameters, each drag maps the pointer through the
 * area inside the margin onto 0..1 with y inverted, and mouse up closes the gestures; the
 * destructor closes them if the pad is still held. A 33 ms timer reads both parameters, and when
 * the pad is not held and the spring cell reads above 0.5 it moves them a step toward the centre.
 * The timer then pushes the reading into a ring buffer that paint draws as a fading trail, with
 * the crosshair on its newest entry.
 */
#include "XYPad.h"

#include "Palette.h"
#include "CellValues.h"
#include "ParameterLayout.h"

#include <cmath>
#include <limits>

namespace hv52
{
namespace
{
// Normalised centre: the recentre position, the spring's target and the reading of a missing
// parameter.
constexpr float kCentre = 0.5f;
// The spring stops once both axes are within this distance of the centre, so the glide ends
// instead of writing ever smaller steps on every tick.
constexpr float kSpringDeadBand = 0.002f;
// Each spring tick covers 16% of the remaining distance, so x = 1.0 becomes 0.92, then 0.8528,
// closing in geometrically.
constexpr float kSpringStep = 0.16f;

const juce::Colour kGridColour { 0x991b2d3a };
const juce::Colour kCentreCrossColour { 0xff5c6972 };
const juce::Colour kCrosshairColour { 0x8cffb000 };
const juce::Colour kGlowColour { 0x38ffb000 };

// Non-finite values (an axis with no pixels to map) leave the parameter alone.
void writeClamped (juce::RangedAudioParameter* parameter, float value)
{
    // A pointer dragged past the right edge gives, for example, 1.3, which is written as 1.0.
    if (parameter != nullptr && std::isfinite (value))
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
}

float normalisedOrCentre (const juce::RangedAudioParameter* parameter)
{
    // getValue is the normalised 0..1 value, so the trail and the spring work on the same scale as
    // the mouse mapping.
    return parameter != nullptr ? parameter->getValue() : kCentre;
}
} // namespace

// A parameter ID the tree lacks leaves its pointer null, and every use checks for that; the trail
// starts at the centre so that early paints put every dot there.
XYPad::XYPad (juce::AudioProcessorValueTreeState& tree)
    : apvts (tree),
      padXParam (tree.getParameter ("padx")),
      padYParam (tree.getParameter ("pady"))
{
    trail.fill ({ kCentre, kCentre });
    startTimer (33);
}

XYPad::~XYPad()
{
    // Stopping the timer first keeps a tick from writing parameters while the component is being
    // torn down.
    stopTimer();
    // A window closed while the pad is held never sees the mouse come up: close the gestures.
    if (dragging)
        endGestures();
}

float XYPad::innerWidth() const noexcept
{
    // Clamped at zero, so a pad narrower than two margins has zero inner width, which setFromMouse
    // treats as nothing to map.
    return juce::jmax ((float) getWidth() - 2.0f * margin, 0.0f);
}

float XYPad::innerHeight() const noexcept
{
    return juce::jmax ((float) getHeight() - 2.0f * margin, 0.0f);
}

// Inverts y so that 1 is the top: with height 112 and margin 6, h is 100 and y = 0.25 lands at 6 +
// 100 - 25 = 81.
juce::Point<float> XYPad::toPixels (juce::Point<float> normalised) const noexcept
{
    const auto w = innerWidth();
    const auto h = innerHeight();
    return { margin + normalised.x * w, margin + h - normalised.y * h };
}

void XYPad::beginGestures()
{
    if (padXParam != nullptr)
        padXParam->beginChangeGesture();
    if (padYParam != nullptr)
        padYParam->beginChangeGesture();
}

void XYPad::endGestures()
{
    if (padXParam != nullptr)
        padXParam->endChangeGesture();
    if (padYParam != nullptr)
        padYParam->endChangeGesture();
}

// A missing cell gives index 0; clampedIndex keeps NaN and out-of-range values inside the names
// table.
int XYPad::targetIndex (const std::atomic<float>* targetValue)
{
    if (targetValue == nullptr)
        return 0;

    return clampedIndex (targetValue->load(), kNumXyTargets);
}

void XYPad::setPadPosition (float x, float y)
{
    writeClamped (padXParam, x);
    writeClamped (padYParam, y);
}

void XYPad::setFromMouse (const juce::MouseEvent& e)
{
    const auto w = innerWidth();
    const auto h = innerHeight();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // A pad with no inner pixels along an axis has nothing to map: that axis stays put.
    const auto x = w > 0.0f ? (e.position.x - margin) / w : nan;
    // Example: width 212 gives w = 200, so pointer x 106 maps to (106 - 6) / 200 = 0.5; height 112
    // gives h = 100, so pointer y 31 maps to 1 - 0.25 = 0.75.
    const auto y = h > 0.0f ? 1.0f - (e.position.y - margin) / h : nan;
    setPadPosition (x, y);
}

void XYPad::mouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    // Gestures open before the first write, so the host records the jump as part of the drag.
    beginGestures();

    // A right click or a double click recentres the pad instead of jumping to the pointer; a drag
    // that follows still maps the pointer.
    if (e.mods.isRightButtonDown() || e.getNumberOfClicks() > 1)
        setPadPosition (kCentre, kCentre);
    else
        setFromMouse (e);
}

void XYPad::mouseDrag (const juce::MouseEvent& e)
{
    setFromMouse (e);
}

void XYPad::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    endGestures();
}

void XYPad::timerCallback()
{
    // Read before the spring step, so the trail records the value from before the step, and the
    // step shows on the next tick.
    const auto x = normalisedOrCentre (padXParam);
    const auto y = normalisedOrCentre (padYParam);

    const bool springOn = springValue != nullptr && springValue->load() > 0.5f;

    if (! dragging && springOn
        && (std::abs (x - kCentre) > kSpringDeadBand || std::abs (y - kCentre) > kSpringDeadBand))
    {
        // Each spring step is a gesture of its own, because no drag gesture is open while it runs.
        beginGestures();
        setPadPosition (x + (kCentre - x) * kSpringStep, y + (kCentre - y) * kSpringStep);
        endGestures();
    }

    // The head advances before the write, so trailHead always names the newest entry and trailHead
    // + 1 the oldest.
    trailHead = (trailHead + 1) % trailLength;
    trail[(size_t) trailHead] = { x, y };

    if (isShowing())
        repaint();
}

void XYPad::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto w = innerWidth();
    const auto h = innerHeight();
    const auto left = margin;
    const auto top = margin;
    const auto right = margin + w;
    const auto bottom = margin + h;

    g.setColour (kDisplayColour);
    g.fillRoundedRectangle (bounds, 8.0f);

    g.setColour (kGridColour);
    // i runs from 1 to 7, giving the seven inner lines at each eighth; the rounded border covers
    // the edges.
    for (int i = 1; i < 8; ++i)
    {
        g.drawVerticalLine ((int) (margin + (float) i * w / 8.0f), top, bottom);
        g.drawHorizontalLine ((int) (margin + (float) i * h / 8.0f), left, right);
    }

    g.setColour (kCentreCrossColour);
    g.drawVerticalLine ((int) (margin + w / 2.0f), top, bottom);
    g.drawHorizontalLine ((int) (margin + h / 2.0f), left, right);

    // Oldest first, so the newest dots land on top; alpha grows with the square of age rank.
    for (int k = 0; k < trailLength; ++k)
    {
        // k = 0 is the oldest entry and k = 27 the newest; that newest dot gets rank 27/28, alpha
        // about 0.465, which is 119 of 255, while the oldest is fully transparent.
        const auto point = toPixels (trail[(size_t) ((trailHead + 1 + k) % trailLength)]);
        const auto rank = (float) k / (float) trailLength;
        const auto alpha = 0.5f * rank * rank;
        g.setColour (kAccentAmber.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f)));
        g.fillEllipse (point.x - 2.5f, point.y - 2.5f, 5.0f, 5.0f);
    }

    // The dot shows the last timer tick, not the live parameter values.
    const auto current = toPixels (trail[(size_t) trailHead]);
    const auto sx = current.x;
    const auto sy = current.y;

    g.setColour (kCrosshairColour);
    g.drawVerticalLine ((int) sx, top, bottom);
    g.drawHorizontalLine ((int) sy, left, right);

    g.setColour (kGlowColour);
    g.fillEllipse (sx - 15.0f, sy - 15.0f, 30.0f, 30.0f);

    g.setColour (kAccentAmber);
    g.fillEllipse (sx - 7.0f, sy - 7.0f, 14.0f, 14.0f);

    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.fillEllipse (sx - 3.0f, sy - 4.0f, 5.0f, 5.0f);

    g.setFont (makeFont (11.0f, true));
    g.setColour (kAccentCyan);
    // The X label sits at the bottom left and the Y label at the top left.
    g.drawText (juce::String ("X : ") + kXyTargetNames[targetIndex (xTargetValue)],
                juce::Rectangle<int> (12, (int) bottom - 20, 150, 16), juce::Justification::centredLeft, true);
    g.setColour (kAccentMagenta);
    g.drawText (juce::String ("Y : ") + kXyTargetNames[targetIndex (yTargetValue)],
                juce::Rectangle<int> (12, 10, 150, 16), juce::Justification::centredLeft, true);

    g.setColour (kLineColour);
    // Inset by half a pixel so the 1-pixel stroke falls inside the bounds; jmax keeps the size
    // from going negative on a tiny component.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
                            juce::jmax (bounds.getHeight() - 1.0f, 0.0f), 8.0f, 1.0f);
}
} // namespace hv52
