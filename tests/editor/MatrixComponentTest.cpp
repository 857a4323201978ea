// The modulation matrix grid: hit test, click cycles, double click, hover and drawing.

#include "EditorTestSupport.h"
#include "WidgetTestSupport.h"

#include "MatrixComponent.h"
#include "Palette.h"
#include "ParameterLayout.h"

#include <cmath>

namespace
{
using hv52test::blendOver;
using hv52test::ParameterLog;
using hv52test::pixelNear;

// The editor's grid: 634 x 254, cells 45.1667 x 21.8 from (92, 36).
constexpr float kCellW = (634.0f - 92.0f) / 12.0f;
// Cells fill the component from (92, 36) to its bottom-right corner. At 634 x 254 each cell is 542
// / 12 = 45.1667 wide and 218 / 10 = 21.8 high, and every test here assumes ten rows and twelve
// columns.
constexpr float kCellH = (254.0f - 36.0f) / 10.0f;

juce::Point<float> cellCentre (int row, int col, float cellH = kCellH)
{
    return { 92.0f + ((float) col + 0.5f) * kCellW, 36.0f + ((float) row + 0.5f) * cellH };
}

// These are the caption colour expected when nothing is hovered, and the opaque fill of a cell,
// which pin pixels are blended over below.
const juce::Colour kCaptionColour { 0xcccfe9f2 };
const juce::Colour kCellFill { 0xff070d13 };

// The fixture attaches a MatrixComponent to the fixture processor's parameter state, and SetUp
// sizes it like the editor's grid.
class MatrixTest : public hv52test::ProcessorFixture
{
protected:
    void SetUp() override { matrix.setSize (634, 254); }

    // Looks up a cell's pin parameter by the id that pinParameterId builds for it.
    juce::RangedAudioParameter& pin (int row, int col) { return parameter (pinParameterId (row, col).toRawUTF8()); }

    // Sets a pin to a whole amount through the host path. The normalised value is (amount + 3) /
    // 6, as the press test checks, so amounts run from -3 at 0 to 3 at 1.
    void setPinAmount (int row, int col, int amount)
    {
        auto& p = pin (row, col);
        p.setValueNotifyingHost (p.convertTo0to1 ((float) amount));
    }

    int pinAmount (int row, int col)
    {
        // Reads the raw, denormalised value and rounds it, so rounding in the float conversion
        // still yields the exact amount.
        return (int) std::lround (processor.apvts.getRawParameterValue (pinParameterId (row, col))->load());
    }

    // Collects every pin's amount in row-major order, so cell (row, col) sits at index row * 12 +
    // col.
    std::vector<int> allAmounts()
    {
        std::vector<int> amounts;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 12; ++j)
                amounts.push_back (pinAmount (i, j));
        return amounts;
    }

    // Holds one ParameterLog per pin, in the same row-major order as allAmounts, so index 5 * 12 +
    // 5 is cell (5, 5).
    std::vector<std::unique_ptr<ParameterLog>> logAllPins()
    {
        std::vector<std::unique_ptr<ParameterLog>> logs;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 12; ++j)
                logs.push_back (std::make_unique<ParameterLog> (pin (i, j)));
        return logs;
    }

    // Renders the whole component off screen, so the drawing tests need no desktop window.
    juce::Image snapshot() { return matrix.createComponentSnapshot (matrix.getLocalBounds()); }

    // It is declared in the derived class, so it is built after the base fixture's processor and
    // its apvts already exist.
    hv52::MatrixComponent matrix { processor.apvts };
};

// The top-left corner (92, 36) counts as inside; points just left of, above, right of or below the
// grid do not. Example: (137.3, 57.9) gives column (137.3 - 92) / 45.1667 = 1.003 and row (57.9 -
// 36) / 21.8 = 1.005, so cell (1, 1). (633.9, 253.9) gives 11.998 and 9.995, so cell (9, 11).
TEST_F (MatrixTest, HitTestFindsCellsOnlyInsideTheGrid)
{
    struct Case
    {
        juce::Point<float> at;
        bool inside;
        int row, col;
    };

    const Case cases[] = {
        { { 92.0f, 36.0f }, true, 0, 0 },
        { { 137.3f, 57.9f }, true, 1, 1 },
        { { 633.9f, 253.9f }, true, 9, 11 },
        { { 91.99f, 100.0f }, false, 0, 0 },
        { { 300.0f, 35.99f }, false, 0, 0 },
        { { 634.5f, 100.0f }, false, 0, 0 },   // right of the last column
        { { 300.0f, 254.5f }, false, 0, 0 },   // below the last row
        { { -5.0f, -5.0f }, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // No real cell index equals -7, so a hit passes only if cellAt wrote both outputs.
        int row = -7, col = -7;
        EXPECT_EQ (matrix.cellAt (c.at, row, col), c.inside) << c.at.toString();
        if (c.inside)
        {
            EXPECT_EQ (row, c.row) << c.at.toString();
            EXPECT_EQ (col, c.col) << c.at.toString();
        }
    }

    // No cell width or a negative one: nothing is inside.
    int row = 0, col = 0;
    // At width 92 the cells are (92 - 92) / 12 = 0 wide; at width 80 they would be negative.
    matrix.setSize (92, 254);
    EXPECT_FALSE (matrix.cellAt ({ 92.0f, 100.0f }, row, col));
    matrix.setSize (80, 254);
    EXPECT_FALSE (matrix.cellAt ({ 100.0f, 100.0f }, row, col));
}

// For each starting amount, the table gives the result of a left and of a right press. Left and
// middle step 0, 1 and 2 up, and send 3 and every negative amount to 0. Right steps 0, -1 and -2
// down, and sends -3 and every positive amount to 0. Example: from 1, left gives 2 and right gives
// 0.
TEST_F (MatrixTest, PressesStepThePinThroughTheCycleTable)
{
    struct Case
    {
        int before, left, right;
    };

    const Case cycle[] = {
        { -3, 0, 0 }, { -2, 0, -3 }, { -1, 0, -2 }, { 0, 1, -1 }, { 1, 2, 0 }, { 2, 3, 0 }, { 3, 0, 0 },
    };

    hv52test::DesktopWindow window (matrix);
    hv52test::Mouse mouse (matrix);
    const auto at = cellCentre (4, 9);

    for (const auto& c : cycle)
    {
        SCOPED_TRACE (c.before);
        const std::pair<juce::ModifierKeys, int> presses[] = {
            { juce::ModifierKeys::leftButtonModifier, c.left },
            { juce::ModifierKeys::middleButtonModifier, c.left },
            { juce::ModifierKeys::rightButtonModifier, c.right },
        };

        for (const auto& [button, expected] : presses)
        {
            // Each press starts from the table's amount, and a fresh log sees only that press.
            setPinAmount (4, 9, c.before);
            ParameterLog log (pin (4, 9));
            mouse.click (matrix, at, button);

            EXPECT_EQ (pinAmount (4, 9), expected);
            EXPECT_EQ (log.shape(), "(=)");
            ASSERT_EQ (log.values().size(), 1u);
            // Each press logs one value, normalised as (expected + 3) / 6: expected 2 gives 5 / 6,
            // and expected -3 gives 0.
            EXPECT_NEAR (log.values()[0], (float) (expected + 3) / 6.0f, 1.0e-6f);
        }
    }
}

TEST_F (MatrixTest, RepeatedPressesRunRoundAndTouchNoOtherPin)
{
    // Sentinels around the cell under test.
    setPinAmount (2, 5, -2);
    // Four neighbours of cell (2, 4) hold distinct non-zero amounts, so a press that reached the
    // wrong cell would change one of them.
    setPinAmount (3, 4, 1);
    setPinAmount (1, 4, 3);
    setPinAmount (2, 3, -1);

    hv52test::DesktopWindow window (matrix);
    hv52test::Mouse mouse (matrix);
    auto& repaints = hv52test::RepaintCounter::attachTo (matrix);

    auto expected = allAmounts();
    // Row-major index of cell (2, 4): 2 * 12 + 4 = 28.
    const auto index = (size_t) (2 * 12 + 4);

    // Four left presses run 0, 1, 2, 3 and back to 0. The four right presses below run 0, -1, -2,
    // -3 and back to 0.
    for (int amount : { 1, 2, 3, 0 })
    {
        mouse.click (matrix, cellCentre (2, 4));
        expected[index] = amount;
        EXPECT_EQ (allAmounts(), expected);
    }
    for (int amount : { -1, -2, -3, 0 })
    {
        mouse.rightClick (matrix, cellCentre (2, 4));
        expected[index] = amount;
        EXPECT_EQ (allAmounts(), expected);
    }

    EXPECT_EQ (repaints.count, 8 + 1);   // one per press, one for the hover entering the cell
}

// A double click delivers two presses and then the double-click handler. From 0 the log shows 1, 2
// and then 0 (normalised 4 / 6, 5 / 6, 0.5). From -2, the first left press clears to 0, the second
// steps to 1, and the handler sets 0 again.
TEST_F (MatrixTest, DoubleClickStepsTwiceThenClears)
{
    hv52test::DesktopWindow window (matrix);
    hv52test::Mouse mouse (matrix);

    {
        ParameterLog log (pin (6, 2));
        mouse.doubleClick (matrix, cellCentre (6, 2));
        EXPECT_EQ (pinAmount (6, 2), 0);
        EXPECT_EQ (log.shape(), "(=)(=)(=)");
        ASSERT_EQ (log.values().size(), 3u);
        EXPECT_NEAR (log.values()[0], 4.0f / 6.0f, 1.0e-6f);
        EXPECT_NEAR (log.values()[1], 5.0f / 6.0f, 1.0e-6f);
        EXPECT_NEAR (log.values()[2], 0.5f, 1.0e-6f);
    }
    {
        setPinAmount (6, 2, -2);
        ParameterLog log (pin (6, 2));
        mouse.doubleClick (matrix, cellCentre (6, 2));
        EXPECT_EQ (pinAmount (6, 2), 0);
        ASSERT_EQ (log.values().size(), 3u);
        EXPECT_NEAR (log.values()[0], 0.5f, 1.0e-6f);
        EXPECT_NEAR (log.values()[1], 4.0f / 6.0f, 1.0e-6f);
        EXPECT_NEAR (log.values()[2], 0.5f, 1.0e-6f);
    }
}

// The points lie in the caption column, just left of x = 92, above the grid and just above y = 36.
// No kind of press there may reach a pin or repaint.
TEST_F (MatrixTest, PressesOutsideTheCellsChangeNothingAndDoNotRepaint)
{
    setPinAmount (0, 0, 2);
    setPinAmount (9, 11, -1);
    const auto before = allAmounts();

    hv52test::DesktopWindow window (matrix);
    hv52test::Mouse mouse (matrix);
    // The logs are attached before any press, so an empty shape for every pin shows that none was
    // touched.
    const auto logs = logAllPins();
    auto& repaints = hv52test::RepaintCounter::attachTo (matrix);

    const juce::Point<float> outside[] = { { 50.0f, 100.0f }, { 91.5f, 40.0f }, { 300.0f, 20.0f },
                                           { 100.0f, 35.5f }, { 10.0f, 10.0f } };
    for (const auto& at : outside)
    {
        mouse.click (matrix, at);
        mouse.rightClick (matrix, at);
        mouse.doubleClick (matrix, at);
    }

    EXPECT_EQ (allAmounts(), before);
    for (const auto& log : logs)
        EXPECT_EQ (log->shape(), "");
    EXPECT_EQ (repaints.count, 0);
}

// Hover repaints only when the hovered cell changes, including a change to no cell, and when the
// mouse leaves the component.
TEST_F (MatrixTest, HoverRepaintsOnlyWhenTheCellChangesAndOnExit)
{
    hv52test::DesktopWindow window (matrix);
    hv52test::Mouse mouse (matrix);
    auto& repaints = hv52test::RepaintCounter::attachTo (matrix);

    mouse.move (matrix, cellCentre (3, 7));
    EXPECT_EQ (repaints.count, 1);
    // An offset of (6, 4) stays inside cell (3, 7), whose half extents are about 22.6 by 10.9, so
    // nothing repaints.
    mouse.move (matrix, cellCentre (3, 7) + juce::Point<float> (6.0f, 4.0f));
    EXPECT_EQ (repaints.count, 1);
    mouse.move (matrix, cellCentre (3, 8));
    EXPECT_EQ (repaints.count, 2);
    mouse.move (matrix, { 50.0f, 100.0f });   // into the caption column: no cell
    EXPECT_EQ (repaints.count, 3);
    EXPECT_EQ (hv52test::TextRecorder::paint (matrix)->textIn (hv52::kAccentCyan, 9.0f), "");
    // Moving from one caption-column point to another still hovers no cell, so nothing repaints.
    mouse.move (matrix, { 40.0f, 120.0f });
    EXPECT_EQ (repaints.count, 3);
    mouse.move (matrix, { -40.0f, -40.0f });  // out of the window, with nothing hovered
    // The exit repaints even though the hover was already clear.
    EXPECT_EQ (repaints.count, 4);

    // A drag across cells is no hover and changes no other pin.
    mouse.move (matrix, cellCentre (5, 5));
    // From here only the drag is counted.
    repaints.count = 0;
    const auto logs = logAllPins();
    mouse.drag (matrix, cellCentre (5, 5), cellCentre (8, 10));
    EXPECT_EQ (repaints.count, 1);   // the press only
    // Only the pressed cell (5, 5), index 65, logs a change; the cells the drag passes over log
    // nothing.
    for (size_t k = 0; k < logs.size(); ++k)
        EXPECT_EQ (logs[k]->shape(), k == 5 * 12 + 5 ? "(=)" : "") << k;
}

// The blank space between a glyph and the one drawn before it.
float blankBefore (const std::vector<hv52test::TextRecorder::Glyph>& glyphs, size_t index)
{
    // Requires index of at least 1.
    const auto& previous = glyphs[index - 1];

    // The previous glyph's advance, from the character that produces it.
    for (char c = '!'; c <= '~'; ++c)
    {
        // Blanks are never drawn, so the search runs over the printable characters '!' to '~' for
        // the one whose single glyph has the previous glyph's number.
        juce::Array<int> numbers;
        juce::Array<float> offsets;
        previous.font.getGlyphPositions (juce::String::charToString ((juce::juce_wchar) c), numbers, offsets);
        // offsets[1] is where that glyph ends, which is its advance. The gap is the next glyph's
        // x, minus the previous glyph's x, minus that advance.
        if (numbers.size() == 1 && numbers[0] == previous.number)
            return glyphs[index].position.x - previous.position.x - offsets[1];
    }

    // No printable character matched, and -1 makes the caller's comparison fail.
    return -1.0f;
}

// Hover text is drawn bold in the accent colour at 9 points. The hovered row's source caption is
// drawn at 11 points and the column's destination caption at 9.5 points. A zero amount leaves the
// amount out, and a positive one carries a plus sign.
TEST_F (MatrixTest, HoverShowsTheRouteAndHighlightsItsCaptions)
{
    struct Case
    {
        int row, col, amount;
        const char* text;
    };

    const Case cases[] = {
        { 0, 4, 2, "LFO 1 > CUTOFF  +2" },
        { 7, 9, -3, "WHEEL > PAN  -3" },
        { 6, 7, 0, "KEY > PITCH" },
        { 3, 11, 1, "AMP ENV > L2 RATE  +1" },
    };

    hv52test::DesktopWindow window (matrix);
    hv52test::Mouse mouse (matrix);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        setPinAmount (c.row, c.col, c.amount);
        mouse.move (matrix, cellCentre (c.row, c.col));

        const auto recorder = hv52test::TextRecorder::paint (matrix);
        // withoutBlanks is applied because blanks leave no glyphs in the recording.
        EXPECT_EQ (recorder->textIn (hv52::kAccentCyan, 9.0f), hv52test::withoutBlanks (c.text));
        EXPECT_EQ (recorder->textIn (hv52::kAccentCyan, 11.0f), hv52test::withoutBlanks (kMatrixSourceNames[c.row]));
        EXPECT_EQ (recorder->textIn (hv52::kAccentCyan, 9.5f), hv52test::withoutBlanks (kMatrixDestNames[c.col]));

        const auto hoverGlyphs = recorder->glyphsIn (hv52::kAccentCyan, 9.0f);
        for (const auto& glyph : hoverGlyphs)
            EXPECT_TRUE (glyph.font.isBold());

        // Blanks are not drawn, so measure them: the amount stands two blanks after the
        // destination, twice the gap before the ">".
        if (c.amount != 0)
        {
            // The decoded text has no blanks, so a character index into it is also an index into
            // hoverGlyphs.
            const auto decoded = recorder->textIn (hv52::kAccentCyan, 9.0f);
            const auto arrow = decoded.find ('>');
            const auto sign = decoded.find_last_of ("+-");
            ASSERT_NE (arrow, std::string::npos);
            ASSERT_NE (sign, std::string::npos);
            EXPECT_EQ (hoverGlyphs[sign].position.y, hoverGlyphs[arrow].position.y) << "one line";
            // The half-pixel tolerance allows for rounding of glyph positions.
            EXPECT_NEAR (blankBefore (hoverGlyphs, sign), 2.0f * blankBefore (hoverGlyphs, arrow), 0.5f);
        }
    }

    // Leaving the component clears the hover: no hover text remains, and every caption returns to
    // kCaptionColour, in source and destination order.
    mouse.move (matrix, { -40.0f, -40.0f });
    const auto recorder = hv52test::TextRecorder::paint (matrix);
    juce::String allSources, allDestinations;
    for (auto* name : kMatrixSourceNames)
        allSources << name;
    for (auto* name : kMatrixDestNames)
        allDestinations << name;

    EXPECT_EQ (recorder->textIn (hv52::kAccentCyan, 9.0f), "");
    EXPECT_EQ (recorder->textIn (kCaptionColour, 11.0f), hv52test::withoutBlanks (allSources));
    EXPECT_EQ (recorder->textIn (kCaptionColour, 9.5f), hv52test::withoutBlanks (allDestinations));
}

TEST_F (MatrixTest, HoverTintsBothBandsAndDrawsTheirOutlinesAtFullAlpha)
{
    hv52test::DesktopWindow window (matrix);
    hv52test::Mouse mouse (matrix);
    // Hovering cell (5, 7) tints row 5 and column 7 together.
    mouse.move (matrix, cellCentre (5, 7));
    const auto image = snapshot();

    // Top edges of row 0 and row 5 lie on y = 37.5 and 146.5, so their outlines fill rows 37 and 146.
    EXPECT_TRUE (pixelNear (image, 204, 146, hv52::kLineColour, 1));   // row 5, column 2: hovered row
    EXPECT_TRUE (pixelNear (image, 430, 37, hv52::kLineColour, 1));    // row 0, column 7: hovered column
    // The alpha of 204 follows from 1 - (1 - 0.6) * (1 - 0.5) = 0.8, and 0.8 * 255 = 204.
    EXPECT_NEAR (image.getPixelAt (204, 37).getAlpha(), 204, 3);       // row 0, column 2: outline at 0.6 over half the fill

    // Gaps between cells: tinted inside the bands only.
    EXPECT_NEAR (image.getPixelAt (182, 156).getAlpha(), 0x12, 1);     // gap in the hovered row
    // x = 430 lies in column 7, which spans 408.17 to 453.33, and y = 79 lies in the gap at 79.6
    // between rows 1 and 2.
    EXPECT_NEAR (image.getPixelAt (430, 79).getAlpha(), 0x12, 1);      // gap in the hovered column
    // The same gaps, where neither band covers them, stay fully transparent.
    EXPECT_EQ (image.getPixelAt (182, 79).getAlpha(), 0);
}

// The sign of an amount picks the pin's colour, and its magnitude picks the glow and body alpha:
// 1, 2 and 3 give glow 0x24, 0x47, 0x6b and body 0x91, 0xc9, 0xff.
TEST_F (MatrixTest, PinsDrawAsGlowBodyAndSpotHolesAsEmptyRings)
{
    struct Case
    {
        int row, col, amount;
        juce::uint32 glow, body;
    };

    const Case cases[] = {
        { 0, 0, 1, 0x2439ff88, 0x9139ff88 },  { 0, 1, 2, 0x4739ff88, 0xc939ff88 },  { 0, 2, 3, 0x6b39ff88, 0xff39ff88 },
        { 1, 0, -1, 0x24ff2bd6, 0x91ff2bd6 }, { 1, 1, -2, 0x47ff2bd6, 0xc9ff2bd6 }, { 1, 2, -3, 0x6bff2bd6, 0xffff2bd6 },
    };

    for (const auto& c : cases)
        setPinAmount (c.row, c.col, c.amount);
    const auto image = snapshot();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amount);
        const auto centre = cellCentre (c.row, c.col);
        // The expected pixel is the cell fill, then the glow blended over it, then the body over
        // that, sampled 3 pixels right of and below the centre.
        const auto expected = blendOver (blendOver (kCellFill, juce::Colour (c.glow)), juce::Colour (c.body));
        EXPECT_TRUE (pixelNear (image, (int) (centre.x + 3.0f), (int) (centre.y + 3.0f), expected));
    }

    // The white spot of a full pin, up and to the left of the centre.
    const auto full = cellCentre (0, 2);
    // The spot is white at alpha 0x8c, checked 1.6 pixels left of and 2.4 above the centre of the
    // amount 3 pin.
    EXPECT_TRUE (pixelNear (image, (int) (full.x - 1.6f), (int) (full.y - 2.4f),
                            blendOver (hv52::kAccentGreen, juce::Colour (0x8cffffff))));

    // An empty cell: the hole at the centre and the cell fill around it.
    const auto empty = cellCentre (2, 0);
    EXPECT_TRUE (pixelNear (image, (int) empty.x, (int) empty.y, hv52::kHoleColour, 1));
    // 8 pixels right of the centre is past the hole but still inside the cell, whose half width is
    // about 22.6.
    EXPECT_TRUE (pixelNear (image, (int) empty.x + 8, (int) empty.y, kCellFill, 1));
}

TEST_F (MatrixTest, PinRadiusIsCappedByTheCellHeight)
{
    // 116 pixels high: cells are 8 high and the radius cap is 8 / 2 - 2.5 = 1.5.
    matrix.setSize (634, 116);
    setPinAmount (0, 0, 3);
    const auto image = snapshot();
    // With a row height of 8, cell (0, 0) is centred at (92 + 0.5 * 45.1667, 36 + 4) = (114.58,
    // 40).
    const auto centre = cellCentre (0, 0, 8.0f);

    // Three pixels right of the centre lies outside the capped body but inside its glow.
    EXPECT_TRUE (pixelNear (image, (int) (centre.x + 3.0f), (int) centre.y,
                            blendOver (kCellFill, juce::Colour (0x6b39ff88))));
}

// Separators lie above rows 3 and 5 and left of columns 4, 7 and 10, so the groups are rows 0 to
// 2, 3 to 4 and 5 to 9, and columns 0 to 3, 4 to 6, 7 to 9 and 10 to 11. The sampled pixels sit on
// the gaps at y = 36 + 3 * 21.8 = 101.4 and 145, and at x = 272.67, 408.17 and 543.67.
TEST_F (MatrixTest, GroupSeparatorsLieInTheGapsAfterTheGroups)
{
    const auto image = snapshot();
    const auto separator = juce::Colour (0x5900e5ff);

    EXPECT_NEAR (image.getPixelAt (150, 101).getAlpha(), separator.getAlpha(), 1);   // above row 3
    EXPECT_NEAR (image.getPixelAt (150, 145).getAlpha(), separator.getAlpha(), 1);   // above row 5
    EXPECT_NEAR (image.getPixelAt (272, 112).getAlpha(), separator.getAlpha(), 1);   // left of column 4
    EXPECT_NEAR (image.getPixelAt (408, 112).getAlpha(), separator.getAlpha(), 1);   // left of column 7
    EXPECT_NEAR (image.getPixelAt (543, 112).getAlpha(), separator.getAlpha(), 1);   // left of column 10
    // Rows 1 and 2 meet at y = 79.6 and columns 2 and 3 at x = 227.5, and neither boundary has a
    // separator.
    EXPECT_EQ (image.getPixelAt (150, 79).getAlpha(), 0);                             // above row 2: no group boundary
    EXPECT_EQ (image.getPixelAt (227, 112).getAlpha(), 0);                            // left of column 3
}

// The tree holds only the pin with id "mx0_0", which getPin reads back as cell (0, 0), so cell (0,
// 1) has no parameter. getPin reports 0 for it, it draws as a hole, and presses on it change
// nothing while still repainting.
TEST (MatrixWithMissingPins, DrawsHolesAndIgnoresPresses)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "mx0_0", 1 }, "Pin", -3, 3, 2));
    hv52test::TreeOnlyProcessor tree (std::move (layout));

    hv52::MatrixComponent matrix (tree.apvts);
    matrix.setSize (634, 254);
    EXPECT_EQ (matrix.getPin (0, 0), 2);
    EXPECT_EQ (matrix.getPin (0, 1), 0);

    const auto image = matrix.createComponentSnapshot (matrix.getLocalBounds());
    const auto missing = cellCentre (0, 1);
    EXPECT_TRUE (pixelNear (image, (int) missing.x, (int) missing.y, hv52::kHoleColour, 1));

    hv52test::DesktopWindow window (matrix);
    hv52test::Mouse mouse (matrix);
    ParameterLog log (*tree.apvts.getParameter ("mx0_0"));
    auto& repaints = hv52test::RepaintCounter::attachTo (matrix);

    mouse.click (matrix, missing);
    mouse.doubleClick (matrix, missing);
    EXPECT_EQ (log.shape(), "");
    // Entering the cell, the click's press, the double click's two presses and its handler.
    EXPECT_EQ (repaints.count, 1 + 1 + 2 + 1);
}
} // namespace
