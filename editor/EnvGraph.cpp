/*
 * Draws an attack-decay-sustain-release shape from four parameters whose value cells are looked up
 * once in the constructor and read on every paint. The static curveVertices turns the three times
 * into proportional segment widths and the sustain level into a height, and returns five points.
 * paint joins those points into a line path, fills the closed shape faintly and strokes it over a
 * rounded display background.
 */
#include "EnvGraph.h"

#include "Palette.h"

#include <cmath>

namespace hv52
{
EnvGraph::EnvGraph (juce::AudioProcessorValueTreeState& tree,
                    const char* attackId, const char* decayId, const char* sustainId, const char* releaseId,
                    juce::Colour curveColour)
    : apvts (tree),
      paramIds { attackId, decayId, sustainId, releaseId },
      colour (curveColour)
{
    // The lookup happens once per identifier. Each paint then only loads the atomic values and
    // never searches the tree.
    for (int i = 0; i < 4; ++i)
        values[i] = apvts.getRawParameterValue (paramIds[i]);
}

EnvGraph::~EnvGraph() = default;

float EnvGraph::readRaw (int index) const
{
    // A missing parameter reads as 0, which gives its time segment zero width, since 0^0.3 is 0.
    return values[index] != nullptr ? values[index]->load() : 0.0f;
}

std::array<juce::Point<float>, 5> EnvGraph::curveVertices (float width, float height,
                                                           float attack, float decay, float sustain, float release)
{
    const auto areaWidth = juce::jmax (width - 2.0f, 0.0f);
    const auto areaHeight = juce::jmax (height - 2.0f, 0.0f);

    // The 0.3 power compresses long times. An attack of 0.1 s gives 0.01^0.3, about 0.25, while 10
    // s gives 1, so short times still get visible width.
    const auto ka = std::pow (attack / 10.0f, 0.3f);
    const auto kd = std::pow (decay / 10.0f, 0.3f);
    const auto kr = std::pow (release / 10.0f, 0.3f);
    // The fixed 0.5 sustain weight keeps total at 0.5 or more for non-negative times, so the
    // divisions below never divide by zero.
    const auto total = kd + ka + 0.5f + kr;

    const auto usableWidth = areaWidth - 12.0f;
    const auto floorY = areaHeight + 1.0f - 6.0f;
    const auto peakY = 7.0f;
    const auto startX = 7.0f;

    // Example with width 232 and every time 10 s: usableWidth is 218, total is 3.5, and x1 is 7 +
    // 218 / 3.5, about 69.3.
    const auto x1 = startX + usableWidth * ka / total;
    const auto x2 = x1 + usableWidth * kd / total;
    const auto x3 = x2 + usableWidth * 0.5f / total;
    const auto x4 = x3 + usableWidth * kr / total;
    // With height 72, areaHeight is 70 and floorY is 65. A sustain of 0.5 gives 65 - 58 * 0.5 =
    // 36, and a sustain of 1 reaches 7, the peak line.
    const auto sustainY = floorY - (areaHeight - 12.0f) * juce::jlimit (0.0f, 1.0f, sustain);

    return { { { startX, floorY }, { x1, peakY }, { x2, sustainY }, { x3, sustainY }, { x4, floorY } } };
}

void EnvGraph::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const juce::Rectangle<float> area (1.0f, 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f));

    g.setColour (kDisplayColour);
    g.fillRoundedRectangle (area, 4.0f);

    const auto vertices = curveVertices (width, height, readRaw (0), readRaw (1), readRaw (2), readRaw (3));

    juce::Path curve;
    curve.startNewSubPath (vertices[0]);
    for (size_t i = 1; i < vertices.size(); ++i)
        curve.lineTo (vertices[i]);

    auto filled = curve;
    // The first and last vertices both sit on floorY, so closing the path encloses just the area
    // under the curve.
    filled.closeSubPath();
    g.setColour (colour.withAlpha (0.12f));
    g.fillPath (filled);

    g.setColour (colour);
    g.strokePath (curve, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    g.setColour (kLineColour);
    g.drawRoundedRectangle (area, 4.0f, 1.0f);
}
} // namespace hv52
