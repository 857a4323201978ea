// The envelope graph's curve and the oscilloscope's trace, colours and texts.

#include "EditorTestSupport.h"
#include "WidgetTestSupport.h"

#include "EngineInfo.h"
#include "EnvGraph.h"
#include "Palette.h"
#include "ScopeComponent.h"

namespace
{
using hv52test::blendOver;
using hv52test::pixelNear;

//==============================================================================
TEST (EnvGraphVertices, FollowTheSegmentWeightsOnTheEditorsGraphSize)
{
    // Tests the envelope graph and the oscilloscope component. EnvGraph::curveVertices is checked
    // as a pure function of graph size and the four envelope values. An EnvGraph bound to the
    // processor's parameter state is then painted, to show that it reads the parameters at each
    // paint. ScopeTest snapshots a 600 x 260 ScopeComponent: its trace comes from the processor's
    // scopeBuffer ring starting at scopeWriteIndex, its colours and texts follow the engine
    // parameter's group, and its grid is fixed. Each test fills the ring or sets parameters before
    // taking the snapshot.
    struct Case
    {
        const char* name;
        float a, d, s, r;
        float expected[5][2];
    };

    // On a 230 x 70 graph the curve spans x 7 to 223 and y 63 (zero) to 7 (full), so a sustain s
    // sits at y = 63 - 56 s: 0.8 gives 18.2 and 0.5 gives 35. With all times zero, attack and
    // decay collapse onto x = 7 and sustain runs to x = 223.
    const Case cases[] = {
        { "default amp envelope", 0.005f, 0.4f, 0.8f, 0.4f,
          { { 7.0f, 63.0f }, { 23.2f, 7.0f }, { 83.5f, 18.2f }, { 162.7f, 18.2f }, { 223.0f, 63.0f } } },
        { "default filter envelope", 0.005f, 0.4f, 0.5f, 0.4f,
          { { 7.0f, 63.0f }, { 23.2f, 7.0f }, { 83.5f, 35.0f }, { 162.7f, 35.0f }, { 223.0f, 63.0f } } },
        { "longest times, full sustain", 10.0f, 10.0f, 1.0f, 10.0f,
          { { 7.0f, 63.0f }, { 68.71f, 7.0f }, { 130.43f, 7.0f }, { 161.29f, 7.0f }, { 223.0f, 63.0f } } },
        { "shortest times, no sustain", 0.001f, 0.001f, 0.0f, 0.001f,
          { { 7.0f, 63.0f }, { 26.77f, 7.0f }, { 46.54f, 63.0f }, { 203.23f, 63.0f }, { 223.0f, 63.0f } } },
        { "missing parameters read as 0", 0.0f, 0.0f, 0.0f, 0.0f,
          { { 7.0f, 63.0f }, { 7.0f, 7.0f }, { 7.0f, 63.0f }, { 223.0f, 63.0f }, { 223.0f, 63.0f } } },
        { "sustain beyond 1 is clamped", 0.005f, 0.4f, 1.7f, 0.4f,
          { { 7.0f, 63.0f }, { 23.2f, 7.0f }, { 83.5f, 7.0f }, { 162.7f, 7.0f }, { 223.0f, 63.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each returned vertex is compared with the table to within 0.05 pixel on each axis.
        const auto vertices = hv52::EnvGraph::curveVertices (230.0f, 70.0f, c.a, c.d, c.s, c.r);

        for (size_t i = 0; i < vertices.size(); ++i)
        {
            EXPECT_NEAR (vertices[i].x, c.expected[i][0], 0.05f) << "vertex " << i;
            EXPECT_NEAR (vertices[i].y, c.expected[i][1], 0.05f) << "vertex " << i;
        }
    }
}

// The tests below use the fixture's processor, its parameter state and setParameter.
class EnvGraphTest : public hv52test::ProcessorFixture
{
};

TEST_F (EnvGraphTest, PaintsTheCurveOfTheCurrentParametersInItsColour)
{
    struct Case
    {
        const char* ids[4];
        juce::Colour colour;
    };

    // The amp ids pair with green and the filter ids with cyan; the constructor receives the
    // colour together with the ids.
    const Case cases[] = {
        { { "aa", "ad", "as", "ar" }, hv52::kAccentGreen },
        { { "fa", "fd", "fs", "fr" }, hv52::kAccentCyan },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ids[0]);
        hv52::EnvGraph graph (processor.apvts, c.ids[0], c.ids[1], c.ids[2], c.ids[3], c.colour);
        graph.setSize (230, 70);
        // The area under the curve is the curve colour at alpha 31 over the display colour.
        const auto underCurve = blendOver (hv52::kDisplayColour, c.colour.withAlpha ((juce::uint8) 31));

        // Sustain level 27.5 / 56 puts the sustain segment's centre line on y = 35.5, so the
        // 1.8-pixel stroke covers the whole pixel row 35.
        setParameter (c.ids[2], 27.5f / 56.0f);
        // The snapshot paints afresh, so it shows the parameter value just set.
        auto image = graph.createComponentSnapshot (graph.getLocalBounds());
        EXPECT_TRUE (pixelNear (image, 123, 35, c.colour, 1));
        // Row 45 lies below the sustain line and shows the under-curve fill; row 25 lies above it
        // and stays plain.
        EXPECT_TRUE (pixelNear (image, 123, 45, underCurve));
        EXPECT_TRUE (pixelNear (image, 123, 25, hv52::kDisplayColour, 0));
        EXPECT_TRUE (pixelNear (image, 15, 10, hv52::kDisplayColour, 0));   // left of the attack slope
        // The transparent corner shows the drawn area is rounded; at x = 0 the outline gives about
        // half alpha.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);                   // outside the rounded area
        EXPECT_NEAR (image.getPixelAt (0, 35).getAlpha(), 128, 3);           // half of the outline at x = 1

        // The sustain segment follows the parameter at the next paint.
        setParameter (c.ids[2], 1.0f);
        // With sustain at 1 the segment moves to y = 7 and row 35 falls under the curve. The
        // 1.8-pixel stroke centred on 7 spans 6.1 to 7.9, so row 7 is 0.9 covered.
        image = graph.createComponentSnapshot (graph.getLocalBounds());
        EXPECT_TRUE (pixelNear (image, 123, 35, underCurve));
        EXPECT_TRUE (pixelNear (image, 123, 7, blendOver (underCurve, c.colour, 0.9f), 4));   // 0.9 of row 7 under the stroke
    }
}

//==============================================================================
class ScopeTest : public hv52test::ProcessorFixture
{
protected:
    // The scope is built from the fixture's processor and sized before any snapshot.
    void SetUp() override { scope.setSize (600, 260); }

    // Writes every slot of the ring with relaxed stores; the paint reads whatever is stored when
    // the snapshot is taken.
    void fillRing (float value)
    {
        for (auto& sample : processor.scopeBuffer)
            sample.store (value, std::memory_order_relaxed);
    }

    juce::Image snapshot() { return scope.createComponentSnapshot (scope.getLocalBounds()); }

    // The accent's glow over the background, then the line at the given pixel coverage.
    static juce::Colour traceOver (juce::Colour accent, float coverage)
    {
        // The glow is the accent at alpha 46, and the line is drawn over it at the given pixel
        // coverage.
        return blendOver (blendOver (hv52::kDisplayColour, accent.withAlpha ((juce::uint8) 46)), accent, coverage);
    }

    hv52::ScopeComponent scope { processor };
};

TEST_F (ScopeTest, SilentRingDrawsAFlatTraceOnTheCentreLine)
{
    const auto magenta = hv52::kAccentMagenta;
    const auto glow = blendOver (hv52::kDisplayColour, magenta.withAlpha ((juce::uint8) 46));
    // The ring starts silent, so every point lies on the centre line y = 130. The default
    // parameters give the magenta accent.
    const auto image = snapshot();

    // At the left, the middle and the right: row 129 is 0.8 covered by the line, rows 128 and 131
    // show only the glow, and rows 125 and 134 are clear.
    for (int x : { 20, 310, 580 })
    {
        SCOPED_TRACE (x);
        EXPECT_TRUE (pixelNear (image, x, 125, hv52::kDisplayColour, 0));
        EXPECT_TRUE (pixelNear (image, x, 128, glow));
        EXPECT_TRUE (pixelNear (image, x, 129, traceOver (magenta, 0.8f), 4));
        EXPECT_TRUE (pixelNear (image, x, 131, glow));
        EXPECT_TRUE (pixelNear (image, x, 134, hv52::kDisplayColour, 0));
    }
}

TEST_F (ScopeTest, ReadsEveryFourthSlotFromTheWriteIndexOldestOnTheLeft)
{
    // Slots on the trace's path: the older half at -0.7, the newer half at +0.7;
    // every other slot at 0.5, which the trace must never show.
    fillRing (0.5f);
    // A start that is not a multiple of four shows that reading begins at the write index itself;
    // 512 points four slots apart cover all 2048 slots.
    const int writeIndex = 1001;
    processor.scopeWriteIndex.store (writeIndex);
    for (int i = 0; i < 512; ++i)
        processor.scopeBuffer[(size_t) ((writeIndex + 4 * i) % 2048)].store (i < 256 ? -0.7f : 0.7f);

    const auto accent = hv52::kAccentMagenta;
    const auto image = snapshot();

    // -0.7 lies at y = 130 + 0.7 * 109.2 = 206.44, +0.7 at 53.56: rows 206 and 53 are covered.
    EXPECT_TRUE (pixelNear (image, 240, 206, accent, 2));
    EXPECT_TRUE (pixelNear (image, 480, 53, accent, 2));
    // The wrong half's row, and row 75 where a 0.5 sample would land (130 - 0.5 * 109.2 = 75.4),
    // must not be near the accent.
    EXPECT_FALSE (pixelNear (image, 240, 53, accent, 60));
    EXPECT_FALSE (pixelNear (image, 480, 206, accent, 60));
    EXPECT_FALSE (pixelNear (image, 240, 75, accent, 60));
    EXPECT_FALSE (pixelNear (image, 480, 75, accent, 60));
}

TEST_F (ScopeTest, ClampsSamplesToFullScale)
{
    struct Case
    {
        float sample;
        int row;   // the pixel row fully covered by the line at +-1: y = 130 -+ 109.2
    };

    // 1.5 must draw on the same row as 1.0, and -1.5 on row 239 (130 + 109.2 = 239.2).
    for (const Case c : { Case { 1.5f, 20 }, Case { -1.5f, 239 }, Case { 1.0f, 20 } })
    {
        SCOPED_TRACE (c.sample);
        fillRing (c.sample);
        const auto image = snapshot();
        EXPECT_TRUE (pixelNear (image, 480, c.row, hv52::kAccentMagenta, 3));
        // With the trace away from the centre, row 130 shows the horizontal grid line, 0x8c1b2d3a
        // over the display colour.
        EXPECT_TRUE (pixelNear (image, 480, 130, blendOver (hv52::kDisplayColour, juce::Colour (0x8c1b2d3a))));
    }
}

TEST_F (ScopeTest, TraceAndTextsTakeTheEngineGroupsColours)
{
    // Engines from each three-engine group, checking that the group index engine / 3 alone picks
    // the accent.
    const std::pair<int, juce::Colour> cases[] = {
        { 0, juce::Colour (0xffff2bd6) }, { 2, juce::Colour (0xffff2bd6) }, { 3, juce::Colour (0xffffb000) },
        { 4, juce::Colour (0xffffb000) }, { 6, juce::Colour (0xff00e5ff) }, { 8, juce::Colour (0xff00e5ff) },
        { 9, juce::Colour (0xff39ff88) }, { 11, juce::Colour (0xff39ff88) },
    };

    fillRing (0.7f);

    for (const auto& [engine, accent] : cases)
    {
        SCOPED_TRACE (engine);
        setParameter ("engine", (float) engine);

        const auto image = snapshot();
        EXPECT_TRUE (pixelNear (image, 480, 53, accent, 2));

        const auto& info = kEngineInfo[engine];
        // The recorder is queried by glyph colour and font height, and blanks are removed from the
        // expected strings before comparing.
        const auto recorder = hv52test::TextRecorder::paint (scope);
        // The name is drawn at height 26 in the accent, the category at 11 in the dim text colour,
        // and the description at 12 in 0xbfcfe9f2.
        EXPECT_EQ (recorder->textIn (accent, 26.0f), hv52test::withoutBlanks (info.name));
        EXPECT_EQ (recorder->textIn (hv52::kDimTextColour, 11.0f), hv52test::withoutBlanks (info.category));
        EXPECT_EQ (recorder->textIn (juce::Colour (0xbfcfe9f2), 12.0f), hv52test::withoutBlanks (info.description));

        for (const auto& glyph : recorder->glyphsIn (accent, 26.0f))
            EXPECT_TRUE (glyph.font.isBold());
        for (const auto& glyph : recorder->glyphsIn (juce::Colour (0xbfcfe9f2), 12.0f))
        {
            EXPECT_FALSE (glyph.font.isBold());
            // Description glyphs must sit below y 222, near the bottom of the 260-pixel scope.
            EXPECT_GT (glyph.position.y, 222.0f);
        }
    }
}

TEST_F (ScopeTest, GridLinesCountFromTheComponentsEdges)
{
    const auto grid = blendOver (hv52::kDisplayColour, juce::Colour (0x8c1b2d3a));
    const auto image = snapshot();

    // Vertical lines at the sampled multiples of 75 (600 / 8) are one pixel wide, since the next
    // column is clear.
    for (int x : { 75, 150, 225, 375, 450, 525 })
    {
        EXPECT_TRUE (pixelNear (image, x, 100, grid)) << x;
        EXPECT_TRUE (pixelNear (image, x + 1, 100, hv52::kDisplayColour, 0)) << x;
    }

    // Horizontal lines lie at 65 and 195, a quarter and three quarters of 260, and are one pixel
    // high.
    EXPECT_TRUE (pixelNear (image, 310, 65, grid));
    EXPECT_TRUE (pixelNear (image, 310, 195, grid));
    EXPECT_TRUE (pixelNear (image, 310, 66, hv52::kDisplayColour, 0));
    EXPECT_TRUE (pixelNear (image, 75, 2, hv52::kDisplayColour, 0));    // the vertical lines start at y = 4
    EXPECT_TRUE (pixelNear (image, 2, 195, hv52::kDisplayColour, 0));   // the horizontal lines start at x = 4
}
} // namespace
