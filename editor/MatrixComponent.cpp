/*
 * Implements the matrix grid. The constructor caches one parameter pointer per cell, cellAt turns
 * a mouse position into a row and column, and the mouse handlers step, clear or track the hovered
 * cell. No amount is stored per cell. Every amount that is shown or stepped is read back from its
 * parameter through getPin, so host automation and preset loads appear at the next repaint. Writes
 * go through sendAmount, which wraps each write in a begin/end gesture so the host records it as
 * one edit. A cell whose parameter id is unknown holds null: it reads as 0 and ignores writes.
 */
#include "MatrixComponent.h"

#include "Palette.h"
#include "ParameterLayout.h"

#include <cmath>

namespace hv52
{
namespace
{
// Bounds that setPin applies before any write, whatever the parameter's own range.
constexpr int kMinAmount = -3;
constexpr int kMaxAmount = 3;

const juce::Colour kCaptionColour { 0xcccfe9f2 };
const juce::Colour kCellFillColour { 0xff070d13 };
const juce::Colour kDimOutlineColour { 0x991b2d3a };
const juce::Colour kHoverTintColour { 0x1200e5ff };
const juce::Colour kSeparatorColour { 0x5900e5ff };
const juce::Colour kSpotColour { 0x8cffffff };

// A quotient truncated toward zero lands in 0..count-1 exactly when it lies in (-1, count);
// infinities and NaN fail the test and never reach the integer conversion.
bool truncatedIndex (float quotient, int count, int& index)
{
    if (! (quotient > -1.0f && quotient < (float) count))
        return false;

    index = (int) quotient;
    return true;
}
} // namespace

MatrixComponent::MatrixComponent (juce::AudioProcessorValueTreeState& tree)
    : apvts (tree)
{
    // getParameter gives nullptr for an id the tree lacks; that null is kept, and getPin, setPin
    // and mouseDoubleClick each check for it.
    for (int i = 0; i < numRows; ++i)
        for (int j = 0; j < numColumns; ++j)
            pins[i][j] = apvts.getParameter (pinParameterId (i, j));
}

MatrixComponent::~MatrixComponent() = default;

float MatrixComponent::cellWidth() const noexcept
{
    // Example: a width of 812 leaves 720 after the 92-pixel caption column, so each of the 12
    // cells is 60 wide.
    return ((float) getWidth() - captionWidth) / (float) numColumns;
}

float MatrixComponent::cellHeight() const noexcept
{
    return ((float) getHeight() - captionHeight) / (float) numRows;
}

bool MatrixComponent::cellAt (juce::Point<float> position, int& row, int& col) const
{
    if (position.x < captionWidth || position.y < captionHeight)
        return false;

    // With 60-pixel cells, x = 200 gives (200 - 92) / 60 = 1.8, which truncates to column 1. A
    // zero cell width makes the quotient infinite or NaN, and the test rejects it.
    if (! truncatedIndex ((position.x - captionWidth) / cellWidth(), numColumns, col))
        return false;

    return truncatedIndex ((position.y - captionHeight) / cellHeight(), numRows, row);
}

int MatrixComponent::getPin (int row, int col) const
{
    // row and col must already lie in 0..numRows-1 and 0..numColumns-1, because the array is
    // indexed without a check.
    const auto* pin = pins[row][col];
    if (pin == nullptr)
        return 0;

    // Clamping first stops a normalised value outside 0..1 from mapping past the range. The result
    // is then snapped and rounded, so with a -3..3 range a normalised 5/6 gives 2.
    const auto& range = pin->getNormalisableRange();
    const auto amount = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, pin->getValue())));
    return std::isfinite (amount) ? (int) std::round (amount) : 0;   // a host may have sent NaN
}

// One change gesture around one write of the amount, snapped to the pin's range.
void MatrixComponent::sendAmount (juce::RangedAudioParameter& pin, int amount)
{
    pin.beginChangeGesture();
    pin.setValueNotifyingHost (toNormalised (pin, (float) amount));
    pin.endChangeGesture();
}

void MatrixComponent::setPin (int row, int col, int amount)
{
    // A write to an unknown parameter is dropped; an amount of 5 becomes 3 before it is sent.
    if (auto* pin = pins[row][col])
        sendAmount (*pin, juce::jlimit (kMinAmount, kMaxAmount, amount));
}

void MatrixComponent::mouseMove (const juce::MouseEvent& e)
{
    int row = -1, col = -1;
    if (! cellAt (e.position, row, col))
        row = col = -1;

    // Repaints only when the hovered cell changes, not on every move inside one cell.
    if (row == hoverRow && col == hoverCol)
        return;

    hoverRow = row;
    hoverCol = col;
    repaint();
}

void MatrixComponent::mouseExit (const juce::MouseEvent&)
{
    hoverRow = -1;
    hoverCol = -1;
    repaint();
}

void MatrixComponent::mouseDown (const juce::MouseEvent& e)
{
    int row = 0, col = 0;
    if (! cellAt (e.position, row, col))
        return;

    // Left (or middle) steps up 0 -> 1 -> 2 -> 3 and wraps to 0; right steps down the same way.
    // A press on a pin of the other sign clears it.
    const auto current = getPin (row, col);
    // Examples: left on 3 gives 0; right on 0 gives -1; right on -3 gives 0, because -3 is not
    // above kMinAmount; right on 2 gives 0.
    int next = 0;
    if (e.mods.isRightButtonDown())
        next = (current <= 0 && current > kMinAmount) ? current - 1 : 0;
    else
        next = (current >= 0 && current < kMaxAmount) ? current + 1 : 0;

    setPin (row, col, next);
    repaint();
}

void MatrixComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    int row = 0, col = 0;
    if (! cellAt (e.position, row, col))
        return;

    // Each press of a double click has already reached mouseDown and stepped the pin; writing 0
    // straight through sendAmount undoes those steps, and no clamp is needed for 0.
    if (auto* pin = pins[row][col])
        sendAmount (*pin, 0);

    repaint();
}

void MatrixComponent::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto cellW = cellWidth();
    const auto cellH = cellHeight();

    g.setFont (makeFont (9.5f, true));
    // Column captions sit in a 32-pixel strip at the top, each as wide as its column and wrapped
    // to at most two lines.
    for (int j = 0; j < numColumns; ++j)
    {
        g.setColour (j == hoverCol ? kAccentCyan : kCaptionColour);
        g.drawFittedText (kMatrixDestNames[j],
                          juce::Rectangle<int> (juce::roundToInt (captionWidth + (float) j * cellW), 0, juce::roundToInt (cellW), 32),
                          juce::Justification::centredBottom, 2);
    }

    g.setFont (makeFont (11.0f, true));
    for (int i = 0; i < numRows; ++i)
    {
        g.setColour (i == hoverRow ? kAccentCyan : kCaptionColour);
        // Row captions fill the 84 pixels left of the grid and are right-aligned toward the cells.
        g.drawText (kMatrixSourceNames[i],
                    juce::Rectangle<int> (2, (int) (captionHeight + (float) i * cellH), 84, (int) cellH),
                    juce::Justification::centredRight, true);
    }

    // hoverRow and hoverCol are always set together, so a row of 0 or more means the column is
    // valid too; the two tinted bands cross at the hovered cell.
    if (hoverRow >= 0)
    {
        g.setColour (kHoverTintColour);
        g.fillRect (juce::Rectangle<float> (captionWidth, captionHeight + (float) hoverRow * cellH, width - captionWidth, cellH));
        g.fillRect (juce::Rectangle<float> (captionWidth + (float) hoverCol * cellW, captionHeight, cellW, height - captionHeight));

        g.setColour (kAccentCyan);
        g.setFont (makeFont (9.0f, true));
        const auto amount = getPin (hoverRow, hoverCol);
        // The hovered route, plus its signed amount when that is not zero, goes into the top-left
        // corner over at most three lines; an amount of -2 appends "  -2" and +1 appends "  +1".
        auto text = juce::String (kMatrixSourceNames[hoverRow]) + " > " + kMatrixDestNames[hoverCol];
        if (amount != 0)
            text << "  " << (amount > 0 ? "+" : "") << juce::String (amount);
        g.drawFittedText (text, juce::Rectangle<int> (2, 0, 90, 36), juce::Justification::topLeft, 3);
    }

    for (int i = 0; i < numRows; ++i)
    {
        for (int j = 0; j < numColumns; ++j)
        {
            // Each cell box is inset 1.5 pixels on every side; jmax keeps its size at 0 when cells
            // are narrower than 3 pixels.
            const juce::Rectangle<float> box (captionWidth + (float) j * cellW + 1.5f, captionHeight + (float) i * cellH + 1.5f,
                                              juce::jmax (cellW - 3.0f, 0.0f), juce::jmax (cellH - 3.0f, 0.0f));
            const auto cx = box.getCentreX();
            const auto cy = box.getCentreY();

            g.setColour (kCellFillColour);
            g.fillRoundedRectangle (box, 3.0f);

            g.setColour (i == hoverRow || j == hoverCol ? kLineColour : kDimOutlineColour);
            g.drawRoundedRectangle (box, 3.0f, 1.0f);

            const auto amount = getPin (i, j);
            if (amount == 0)
            {
                g.setColour (kHoleColour);
                g.fillEllipse (cx - 3.0f, cy - 3.0f, 6.0f, 6.0f);
                g.setColour (kLineColour);
                g.drawEllipse (cx - 3.0f, cy - 3.0f, 6.0f, 6.0f, 1.0f);
                continue;
            }

            const auto m = (float) std::abs (amount);
            const auto base = amount > 0 ? kAccentGreen : kAccentMagenta;
            // The spot grows with the magnitude of the amount but never past half the cell height
            // less 2.5; for amount 2 in 40-pixel cells, r = min(6.5, 17.5) = 6.5.
            const auto r = juce::jmin (1.5f * m + 3.5f, cellH / 2.0f - 2.5f);

            // Positive amounts are green and negative ones magenta; for a magnitude of 1 the halo
            // alpha is 0.14 and the core alpha is 0.57.
            g.setColour (base.withAlpha (0.14f * m));
            g.fillEllipse (cx - r - 3.0f, cy - r - 3.0f, 2.0f * r + 6.0f, 2.0f * r + 6.0f);
            g.setColour (base.withAlpha (0.22f * m + 0.35f));
            g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
            g.setColour (kSpotColour);
            g.fillEllipse (cx - 0.45f * r, cy - 0.55f * r, 0.5f * r, 0.5f * r);
        }
    }

    g.setColour (kSeparatorColour);
    // Separators fall after rows 3, 5 and 8 and after columns 4, 7 and 10. They are drawn only
    // when there is room beyond the captions, so each line has a positive length.
    if (width > captionWidth)
        for (int k : { 3, 5, 8 })
            g.drawHorizontalLine ((int) (captionHeight + (float) k * cellH), captionWidth, width);
    if (height > captionHeight)
        for (int k : { 4, 7, 10 })
            g.drawVerticalLine ((int) (captionWidth + (float) k * cellW), captionHeight, height);
}
} // namespace hv52
