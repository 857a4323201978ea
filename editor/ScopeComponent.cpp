/*
 * Draws the oscilloscope by reading the processor's scope ring straight from the message thread
 * during paint, without a lock or a copy. paint fills the display and draws an 8-by-4 grid. It
 * then builds one path from the ring, starting at the slot given by the write index, and strokes
 * it twice in the current engine group's accent to give a glow. Last, it writes the engine's name,
 * group and description from kEngineInfo.
 */
#include "ScopeComponent.h"

#include "EngineInfo.h"
#include "HalvorinProcessor.h"
#include "Palette.h"

#include <cmath>

namespace hv52
{
namespace
{
// 512 points taken from every 4th slot cover 2048 consecutive slots from the oldest; the ring mask
// wraps any slot past the end.
constexpr int kTracePoints = 512;
constexpr int kTraceStride = 4;

// Full scale at most; a NaN sample draws on the centre line.
float clampSample (float v) noexcept
{
    // A NaN fails both comparisons and reaches the isnan test; the two clamps catch infinities.
    if (v > 1.0f)
        return 1.0f;
    if (v < -1.0f)
        return -1.0f;
    return std::isnan (v) ? 0.0f : v;
}
} // namespace

ScopeComponent::ScopeComponent (HalvorinProcessor& processorToShow)
    : processor (processorToShow),
      engineValue (processorToShow.apvts.getRawParameterValue ("engine"))
{
}

ScopeComponent::~ScopeComponent() = default;

void ScopeComponent::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (kDisplayColour);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 8.0f);

    // When the engine parameter is missing, the scope falls back to a raw value of 0.
    const auto engine = engineIndexFromRaw (engineValue != nullptr ? engineValue->load() : 0.0f);
    const auto accent = categoryColour (engine / 3);

    g.setColour (kLineColour.withAlpha (0.55f));
    for (int i = 1; i < 8; ++i)
        g.drawVerticalLine ((int) ((float) i * width / 8.0f), 4.0f, height - 4.0f);
    for (int i = 1; i < 4; ++i)
        g.drawHorizontalLine ((int) ((float) i * height / 4.0f), 4.0f, width - 4.0f);

    // The write index names the oldest slot; the audio thread may be writing while we read,
    // so every slot is read as one relaxed atomic float and no lock is taken.
    constexpr int ringMask = HalvorinProcessor::scopeSize - 1;
    static_assert ((HalvorinProcessor::scopeSize & ringMask) == 0, "the ring size must be a power of two");
    const int oldest = processor.scopeWriteIndex.load() & ringMask;
    const auto halfHeight = height / 2.0f;
    // Full scale is 42% of the height, so a sample of 1 stays 8% of the height clear of the top
    // edge.
    const auto fullScale = height * 0.42f;

    juce::Path trace;
    for (int i = 0; i < kTracePoints; ++i)
    {
        const auto slot = (oldest + kTraceStride * i) & ringMask;
        const auto v = clampSample (processor.scopeBuffer[(size_t) slot].load (std::memory_order_relaxed));
        // x runs from 0 to the full width: the divisor is kTracePoints - 1, so point 511 lands
        // exactly on the right edge.
        const juce::Point<float> point ((float) i * width / (float) (kTracePoints - 1), halfHeight - v * fullScale);

        if (i == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }

    g.setColour (accent.withAlpha (0.18f));
    g.strokePath (trace, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    g.setColour (accent);
    g.strokePath (trace, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    const auto& info = kEngineInfo[engine];

    g.setFont (makeFont (26.0f, true));
    g.drawText (info.name, juce::Rectangle<float> (16.0f, 10.0f, width - 32.0f, 30.0f), juce::Justification::topLeft, true);

    g.setColour (kDimTextColour);
    g.setFont (makeFont (11.0f, true));
    g.drawText (info.category, juce::Rectangle<float> (16.0f, 40.0f, 200.0f, 14.0f), juce::Justification::topLeft, true);

    g.setColour (kTextColour.withAlpha (0.75f));
    g.setFont (makeFont (12.0f, false));
    // The description may wrap to two lines in a 30-pixel strip that ends 8 pixels above the
    // bottom.
    g.drawFittedText (info.description, juce::Rectangle<int> (16, getHeight() - 38, getWidth() - 32, 30),
                      juce::Justification::bottomLeft, 2);

    g.setColour (kLineColour);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f), 8.0f, 1.0f);
}
} // namespace hv52
