// The editor window: its children and their places, the pages, the engine selection and the
// timer that follows the engine, the toggles, the on-screen keyboard and the window's lifecycle.

#include "EditorTestSupport.h"
#include "ProcessorTestAccess.h"

#include <atomic>
#include <thread>

using namespace hv52;
using namespace hv52test;

namespace
{
using Access = EditorTestAccess;

// Which page a child belongs to; a child on both is visible whichever page shows.
enum class Page
{
    both,
    sound,
    matrix
};

const char* pageName (Page page)
{
    // Used only to name the page in failure messages.
    return page == Page::both ? "both" : (page == Page::sound ? "SOUND" : "MATRIX");
}

// One row of the control table: a knob (caption, accent, grid cell) or a choice box (items, bounds).
struct ControlRow
{
    const char* id;
    bool isKnob;
    const char* caption;
    juce::uint32 accent;
    juce::StringArray items;
    juce::Rectangle<int> cell; // a knob's grid cell (caption 14 high, slider below), or a box's bounds
    // Decides the row's expected visibility in visibilityMatchesPage.
    Page page;
};

// Shared by the two LFO shape boxes, lfoshape and lfo2shape.
const juce::StringArray shapeItems { "SINE", "TRI", "SAW", "SQUARE", "RANDOM" };

// The 18 targets offered by both XY axis boxes, xyx and xyy.
juce::StringArray xyTargetItems()
{
    return { "OFF", "MACRO 1", "MACRO 2", "MACRO 3", "MACRO 4", "CUTOFF", "RESO", "DRIVE", "TUNE",
             "FX TIME", "ENV AMT", "P.ENV AMT", "P.ENV TIME", "LFO RATE", "LFO DEPTH", "SPREAD", "CHAOS", "VOLUME" };
}

// ARGB values of the four group accents, the same ones categoryColour gives for groups 0 to 3.
constexpr juce::uint32 magenta = 0xffff2bd6, amber = 0xffffb000, cyan = 0xff00e5ff, green = 0xff39ff88;

// The 40 controls in creation order, with the cells that the knob grids give them.
std::vector<ControlRow> controlTable()
{
    // Rows are in the order the window creates its controls, and expectedChildren walks this table
    // to predict child order, so reordering rows changes the expected children. The 24 rows here,
    // the 8 performance knobs and the 8 matrix-page rows make 40.
    std::vector<ControlRow> rows = {
        { "m1", true, "MACRO 1", magenta, {}, { 646, 194, 132, 222 }, Page::both },
        { "m2", true, "MACRO 2", magenta, {}, { 778, 194, 132, 222 }, Page::both },
        { "m3", true, "MACRO 3", magenta, {}, { 910, 194, 132, 222 }, Page::both },
        { "m4", true, "MACRO 4", magenta, {}, { 1042, 194, 132, 222 }, Page::both },
        { "ftype", false, "", 0, { "LP 12", "LP 24", "BAND", "HIGH", "NOTCH" }, { 32, 460, 130, 26 }, Page::sound },
        { "cutoff", true, "CUTOFF", cyan, {}, { 24, 494, 97, 112 }, Page::sound },
        { "reso", true, "RESO", cyan, {}, { 121, 494, 97, 112 }, Page::sound },
        { "fenvamt", true, "ENV AMT", cyan, {}, { 218, 494, 97, 112 }, Page::sound },
        { "fkey", true, "KEY TRK", cyan, {}, { 72, 606, 97, 112 }, Page::sound },
        { "drive", true, "DRIVE", cyan, {}, { 169, 606, 97, 112 }, Page::sound },
        { "aa", true, "ATTACK", green, {}, { 334, 538, 121, 90 }, Page::sound },
        { "ad", true, "DECAY", green, {}, { 455, 538, 121, 90 }, Page::sound },
        { "as", true, "SUSTAIN", green, {}, { 334, 628, 121, 90 }, Page::sound },
        { "ar", true, "RELEASE", green, {}, { 455, 628, 121, 90 }, Page::sound },
        { "fa", true, "ATTACK", cyan, {}, { 594, 538, 121, 90 }, Page::sound },
        { "fd", true, "DECAY", cyan, {}, { 715, 538, 121, 90 }, Page::sound },
        { "fs", true, "SUSTAIN", cyan, {}, { 594, 628, 121, 90 }, Page::sound },
        { "fr", true, "RELEASE", cyan, {}, { 715, 628, 121, 90 }, Page::sound },
        { "penvamt", true, "AMOUNT", amber, {}, { 854, 454, 161, 88 }, Page::sound },
        { "penvtime", true, "TIME", amber, {}, { 1015, 454, 161, 88 }, Page::sound },
        { "lfoshape", false, "", 0, shapeItems, { 862, 578, 145, 26 }, Page::sound },
        { "lfodest", false, "", 0, { "PITCH", "FILTER", "AMP", "MACRO 1", "MACRO 2", "PAN" }, { 1020, 578, 145, 26 }, Page::sound },
        { "lforate", true, "RATE", amber, {}, { 854, 608, 161, 112 }, Page::sound },
        { "lfodepth", true, "DEPTH", amber, {}, { 1015, 608, 161, 112 }, Page::sound },
    };

    // The performance knobs sit in one row of 78-pixel cells starting at x 30.
    const char* performance[][2] = { { "volume", "VOLUME" }, { "fxtime", "FX TIME" }, { "tune", "TUNE" },
                                     { "glide", "GLIDE" },   { "bend", "BEND" },       { "velsens", "VELOCITY" },
                                     { "spread", "SPREAD" }, { "chaos", "CHAOS" } };
    // Knob k gets the cell at x 30 + 78 k, so the last one (k 7, "chaos") spans x 576 to 654.
    for (int k = 0; k < 8; ++k)
        rows.push_back ({ performance[k][0], true, performance[k][1], magenta, {}, { 30 + 78 * k, 732, 78, 78 }, Page::both });

    const std::vector<ControlRow> rest = {
        { "wheeldst", false, "", 0, { "MACRO 1", "MACRO 2", "MACRO 3", "MACRO 4" }, { 900, 752, 130, 28 }, Page::both },
        { "lfo2rate", true, "LFO2 RATE", amber, {}, { 684, 494, 142, 112 }, Page::matrix },
        { "rndrate", true, "RANDOM RATE", amber, {}, { 684, 606, 142, 112 }, Page::matrix },
        { "lfo2shape", false, "", 0, shapeItems, { 692, 460, 126, 26 }, Page::matrix },
        { "xyxamt", true, "X RANGE", cyan, {}, { 1082, 494, 88, 72 }, Page::matrix },
        { "xyyamt", true, "Y RANGE", magenta, {}, { 1082, 608, 88, 72 }, Page::matrix },
        { "xyx", false, "", 0, xyTargetItems(), { 1082, 468, 88, 24 }, Page::matrix },
        { "xyy", false, "", 0, xyTargetItems(), { 1082, 582, 88, 24 }, Page::matrix },
    };
    // The matrix-page rows and the wheel box come after the performance row.
    rows.insert (rows.end(), rest.begin(), rest.end());
    return rows;
}

struct ExpectedChild
{
    juce::String name;
    juce::Component* component;
    juce::Rectangle<int> bounds;
    Page page;
};

// Every child of the window in child order, with its bounds and its page.
std::vector<ExpectedChild> expectedChildren (HalvorinEditor& e)
{
    std::vector<ExpectedChild> children;

    // Twelve buttons in four groups of three: a group is 295 pixels wide and a button 96, so
    // button 4 (group 1, slot 1) sits at x 20 + 295 + 96 = 411.
    for (int i = 0; i < 12; ++i)
        children.push_back ({ "engine button " + juce::String (i), &Access::engineButton (e, i),
                              { 20 + 295 * (i / 3) + 96 * (i % 3), 96, 88, 50 }, Page::both });

    children.push_back ({ "scope", &Access::scope (e), { 20, 160, 600, 260 }, Page::both });
    children.push_back ({ "ampEnvGraph", &Access::ampEnvGraph (e), { 340, 460, 230, 70 }, Page::sound });
    children.push_back ({ "filterEnvGraph", &Access::filterEnvGraph (e), { 600, 460, 230, 70 }, Page::sound });

    for (const auto& row : controlTable())
    {
        if (row.isKnob)
        {
            auto* knob = Access::knob (e, row.id);
            const auto& c = row.cell;
            // The slider takes the cell below a 14-pixel caption strip: cutoff's cell (24, 494,
            // 97, 112) gives the caption (24, 494, 97, 14) and the slider (24, 508, 97, 98). A
            // knob that cannot be found yields a null component, which callers report as a failure
            // rather than dereferencing.
            children.push_back ({ juce::String (row.id) + " slider", knob != nullptr ? &knob->slider : nullptr,
                                  { c.getX(), c.getY() + 14, c.getWidth(), c.getHeight() - 14 }, row.page });
            children.push_back ({ juce::String (row.id) + " caption", knob != nullptr ? &knob->caption : nullptr,
                                  { c.getX(), c.getY(), c.getWidth(), 14 }, row.page });
        }
        else
        {
            // A box's cell is its bounds as they stand.
            children.push_back ({ juce::String (row.id) + " box", Access::box (e, row.id), row.cell, row.page });
        }
    }

    // The eleven children after the controls, in child order, complete the list of 99.
    children.push_back ({ "SPRING", &Access::springToggle (e), { 1080, 684, 92, 26 }, Page::matrix });
    children.push_back ({ "matrix", &Access::matrix (e), { 28, 458, 634, 254 }, Page::matrix });
    children.push_back ({ "xyPad", &Access::xyPad (e), { 850, 460, 222, 250 }, Page::matrix });
    children.push_back ({ "SOUND", &Access::soundPageButton (e), { 900, 18, 86, 32 }, Page::both });
    children.push_back ({ "MATRIX", &Access::matrixPageButton (e), { 992, 18, 86, 32 }, Page::both });
    children.push_back ({ "MONO", &Access::monoToggle (e), { 690, 752, 90, 30 }, Page::both });
    children.push_back ({ "<", &Access::prevPresetButton (e), { 360, 18, 30, 32 }, Page::both });
    children.push_back ({ ">", &Access::nextPresetButton (e), { 660, 18, 30, 32 }, Page::both });
    children.push_back ({ "SAVE", &Access::savePresetButton (e), { 700, 18, 70, 32 }, Page::both });
    children.push_back ({ "presetBox", &Access::presetBox (e), { 394, 18, 262, 32 }, Page::both });
    children.push_back ({ "keyboard", &Access::keyboard (e), { 20, 818, 1160, 56 }, Page::both });
    return children;
}

// Visible exactly when its page is showing.
::testing::AssertionResult visibilityMatchesPage (HalvorinEditor& e, int page)
{
    for (const auto& child : expectedChildren (e))
    {
        // A child on both pages always shows; otherwise a SOUND child shows only on page 0 and a
        // MATRIX child only on any other page.
        const bool shouldShow = child.page == Page::both || (child.page == Page::sound) == (page == 0);

        // A child that could not be found also fails the check.
        if (child.component == nullptr || child.component->isVisible() != shouldShow)
            return ::testing::AssertionFailure() << child.name << " (page " << pageName (child.page) << ") is "
                                                 << (shouldShow ? "hidden" : "visible") << " on page " << page;
    }

    return ::testing::AssertionSuccess();
}

// Bounds are listed in child order, so two lists compare child by child.
std::vector<juce::Rectangle<int>> allChildBounds (HalvorinEditor& e)
{
    std::vector<juce::Rectangle<int>> bounds;

    for (auto* child : e.getChildren())
        bounds.push_back (child->getBounds());

    return bounds;
}

std::vector<juce::String> macroCaptions (HalvorinEditor& e)
{
    std::vector<juce::String> captions;

    // The four macro knobs are dereferenced without a check, so they must exist.
    for (const char* id : { "m1", "m2", "m3", "m4" })
        captions.push_back (Access::knob (e, id)->caption.getText());

    return captions;
}

std::vector<int> litEngineButtons (HalvorinEditor& e)
{
    std::vector<int> lit;

    // An engine button is lit when its toggle state is on; the tests expect exactly one lit.
    for (int i = 0; i < 12; ++i)
        if (Access::engineButton (e, i).getToggleState())
            lit.push_back (i);

    return lit;
}

// Records the gestures and value changes of one parameter, in order.
struct ParameterRecorder : juce::AudioProcessorParameter::Listener
{
    explicit ParameterRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterRecorder() override { parameter.removeListener (this); }

    // The listener receives the normalised 0..1 value, recorded to four decimals, so a write of
    // engine 7 reads "value 0.6364".
    void parameterValueChanged (int, float value) override { events.push_back ("value " + juce::String (value, 4)); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;
    std::vector<juce::String> events;
};

// Background of the window at row y: the gradient from 0xff0a1722 at the top to kBackgroundColour at 880.
juce::Colour gradientAt (int y)
{
    // Row 0 is 0xff0a1722, row 880 is kBackgroundColour, and row 440 is the halfway mix.
    return juce::Colour (0xff0a1722).interpolatedWith (kBackgroundColour, (float) y / 880.0f);
}

// Alpha 0x40 is about a quarter, the grid lines' 0.25.
const juce::Colour gridLineColour { 0x401b2d3a };
} // namespace

class EditorWindow : public ProcessorFixture
{
protected:
    // Every test starts with a window whose timers are stopped.
    void SetUp() override { openEditor(); }

    // The window goes before the processor fixture tears down, so it never outlives the processor
    // it shows.
    void TearDown() override { editor.reset(); }

    // A window whose ticks the test calls itself.
    void openEditor()
    {
        // The old window is destroyed first, so only one window is attached to the processor at a
        // time.
        editor.reset();
        editor = std::make_unique<HalvorinEditor> (processor);
        Access::stopTimers (*editor);
    }

    // The centre in the component's own coordinates, the form the mouse helpers take.
    juce::Point<float> centreOf (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

    std::unique_ptr<HalvorinEditor> editor;
};

//==============================================================================
// Construction

TEST_F (EditorWindow, HasItsNinetyNineChildrenInOrderAtTheirPlaces)
{
    // 99 children: 12 engine buttons, the scope, 2 envelope graphs, 33 knobs of two children each,
    // 7 boxes and 11 buttons, toggles and panels at the end.
    const auto expected = expectedChildren (*editor);
    ASSERT_EQ (expected.size(), 99u);
    ASSERT_EQ (editor->getNumChildComponents(), 99);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name.toStdString());
        ASSERT_NE (expected[i].component, nullptr) << "no per-parameter pointer";
        // Children are compared by position, so a control created out of order fails here.
        EXPECT_EQ (editor->getChildComponent ((int) i), expected[i].component) << "child " << i;
        EXPECT_EQ (expected[i].component->getBounds(), expected[i].bounds);
    }
}

TEST_F (EditorWindow, PanelRectanglesAreTheFixedLayout)
{
    const std::pair<const char*, juce::Rectangle<int>> expected[] = {
        { "filterPanel", { 20, 430, 300, 290 } },   { "ampEnvPanel", { 330, 430, 250, 290 } },
        { "filterEnvPanel", { 590, 430, 250, 290 } }, { "pitchEnvPanel", { 850, 430, 330, 112 } },
        { "lfoPanel", { 850, 550, 330, 170 } },     { "performancePanel", { 20, 728, 1160, 84 } },
        { "macroPanel", { 640, 160, 540, 260 } },   { "scopePanel", { 20, 160, 600, 260 } },
        { "matrixPanel", { 20, 430, 650, 290 } },   { "lfo2Panel", { 680, 430, 150, 290 } },
        { "xyPanel", { 840, 430, 340, 290 } },
    };

    // Panels are compared in their listed order, by name and rectangle.
    const auto panels = Access::panels (*editor);
    ASSERT_EQ (panels.size(), std::size (expected));

    for (size_t i = 0; i < panels.size(); ++i)
    {
        EXPECT_EQ (panels[i].first, expected[i].first);
        EXPECT_EQ (panels[i].second, expected[i].second) << expected[i].first;
    }
}

TEST_F (EditorWindow, ControlsCarryTheirCaptionsAccentsItemsAndBindings)
{
    for (const auto& row : controlTable())
    {
        SCOPED_TRACE (row.id);
        auto& p = parameter (row.id);

        if (row.isKnob)
        {
            auto* knob = Access::knob (*editor, row.id);
            ASSERT_NE (knob, nullptr);

            // The macro captions and colours are the engine's (engine 0 after the first tick).
            if (juce::String (row.id).startsWith ("m"))
                EXPECT_EQ (knob->caption.getText(), kEngineInfo[0].macroNames[row.id[1] - '1']);
            else
                EXPECT_EQ (knob->caption.getText(), row.caption);

            EXPECT_EQ (knob->slider.findColour (juce::Slider::rotarySliderFillColourId).getARGB(), row.accent);
            EXPECT_EQ (knob->slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

            // Bound to its own parameter: a host change moves this knob.
            p.setValueNotifyingHost (0.75f);
            const double value = parameterValue (row.id);
            EXPECT_NEAR (knob->slider.getValue(), value, 1.0e-4 * (1.0 + std::abs (value)));
        }
        else
        {
            auto* box = Access::box (*editor, row.id);
            ASSERT_NE (box, nullptr);
            ASSERT_EQ (box->getNumItems(), row.items.size());

            for (int k = 0; k < row.items.size(); ++k)
            {
                EXPECT_EQ (box->getItemText (k), row.items[k]);
                EXPECT_EQ (box->getItemId (k), k + 1);
            }

            // Normalised 1.0 selects the last choice, whose ID equals the item count because IDs
            // start at 1.
            p.setValueNotifyingHost (1.0f);
            EXPECT_EQ (box->getSelectedId(), row.items.size());
        }
    }
}

TEST_F (EditorWindow, ButtonsTogglesAndPresetBoxAreSetUp)
{
    // Each of these buttons is named after its own text.
    for (auto* button : { &Access::prevPresetButton (*editor), &Access::nextPresetButton (*editor),
                          &Access::savePresetButton (*editor), &Access::soundPageButton (*editor),
                          &Access::matrixPageButton (*editor) })
        EXPECT_EQ (button->getName(), button->getButtonText());

    EXPECT_EQ (Access::prevPresetButton (*editor).getButtonText(), "<");
    EXPECT_EQ (Access::nextPresetButton (*editor).getButtonText(), ">");
    EXPECT_EQ (Access::savePresetButton (*editor).getButtonText(), "SAVE");
    EXPECT_EQ (Access::soundPageButton (*editor).getButtonText(), "SOUND");
    EXPECT_EQ (Access::matrixPageButton (*editor).getButtonText(), "MATRIX");
    EXPECT_EQ (Access::springToggle (*editor).getButtonText(), "SPRING");
    EXPECT_EQ (Access::monoToggle (*editor).getButtonText(), "MONO");

    for (auto* pageButton : { &Access::soundPageButton (*editor), &Access::matrixPageButton (*editor) })
    {
        EXPECT_TRUE (pageButton->getClickingTogglesState());
        // Both page buttons share radio group 77, so turning one on turns the other off.
        EXPECT_EQ (pageButton->getRadioGroupId(), 77);
    }

    for (int i = 0; i < 12; ++i)
    {
        auto& button = Access::engineButton (*editor, i);
        EXPECT_EQ (button.getName(), kEngineInfo[i].name);
        EXPECT_EQ (button.getButtonText(), kEngineInfo[i].name);
        EXPECT_EQ (button.engineIndex, i);
        // Engine buttons neither toggle on a click nor share a radio group; their lit state is set
        // elsewhere.
        EXPECT_FALSE (button.getClickingTogglesState());
        EXPECT_EQ (button.getRadioGroupId(), 0);
    }

    auto& box = Access::presetBox (*editor);
    EXPECT_EQ (box.getName(), "");
    EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), kAccentCyan);
    EXPECT_EQ (box.getJustificationType(), juce::Justification::centred);

    // Every child draws with the editor's look-and-feel.
    EXPECT_EQ (&editor->getLookAndFeel(), &Access::lookAndFeel (*editor));
    // Each child, not only the window, must report the editor's look-and-feel.
    for (auto* child : editor->getChildren())
        EXPECT_EQ (&child->getLookAndFeel(), &Access::lookAndFeel (*editor));

    // The fixture's window has its timers stopped; a window of its own ticks every 33 ms.
    HalvorinEditor running (processor);
    EXPECT_EQ (Access::timerInterval (running), 33);
}

TEST_F (EditorWindow, WindowHasOneFixedSize)
{
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 880);
    EXPECT_FALSE (editor->isResizable());
    // No resizer component is created.
    EXPECT_EQ (editor->resizableCorner, nullptr);

    // Only the framework's default constrainer, without limits of the editor's own.
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 0);
    EXPECT_EQ (constrainer->getMinimumHeight(), 0);
    // 0x3fffffff is the framework constrainer's default maximum, which shows that no editor limit
    // was set.
    EXPECT_EQ (constrainer->getMaximumWidth(), 0x3fffffff);
    EXPECT_EQ (constrainer->getMaximumHeight(), 0x3fffffff);
}

TEST_F (EditorWindow, OpensOnTheSoundPage)
{
    EXPECT_EQ (Access::currentPage (*editor), 0);
    EXPECT_TRUE (Access::soundPageButton (*editor).getToggleState());
    EXPECT_FALSE (Access::matrixPageButton (*editor).getToggleState());
    EXPECT_TRUE (visibilityMatchesPage (*editor, 0));

    // 39 SOUND children are 17 knobs of two children each, 3 boxes and 2 envelope graphs; 14
    // MATRIX children are 4 knobs of two, 3 boxes, the SPRING toggle, the matrix and the XY pad.
    EXPECT_EQ (Access::soundPageComponents (*editor).size(), 39u);
    EXPECT_EQ (Access::matrixPageComponents (*editor).size(), 14u);
}

TEST_F (EditorWindow, OpensWithTheCurrentEngineAlreadyShown)
{
    // Whatever the engine, the window never opens with the placeholder captions.
    for (int engine : { 6, 10, 0 })
    {
        SCOPED_TRACE ("engine " + std::to_string (engine));
        editor.reset();
        setParameter ("engine", (float) engine);
        openEditor();

        // Engine 6 is group 2 (cyan), 10 is group 3 (green) and 0 is group 0 (magenta).
        const auto group = categoryColour (engine / 3);
        for (int k = 0; k < 4; ++k)
        {
            auto* knob = Access::knob (*editor, juce::String ("m") + juce::String (k + 1));
            EXPECT_EQ (knob->caption.getText(), kEngineInfo[engine].macroNames[k]);
            EXPECT_NE (knob->caption.getText(), "MACRO " + juce::String (k + 1));
            EXPECT_EQ (knob->caption.findColour (juce::Label::textColourId), group);
            EXPECT_EQ (knob->slider.findColour (juce::Slider::rotarySliderFillColourId), group);
        }

        EXPECT_EQ (litEngineButtons (*editor), std::vector<int> { engine });
        EXPECT_EQ (Access::lastEngine (*editor), engine);
        // A freshly opened window shows the preset box as "INIT".
        EXPECT_EQ (Access::presetBox (*editor).getText(), "INIT");
    }
}

TEST_F (EditorWindow, KeyboardCoversNotes24To96WithoutScrolling)
{
    auto& keyboard = Access::keyboard (*editor);

    EXPECT_EQ (keyboard.getOrientation(), juce::KeyboardComponentBase::horizontalKeyboard);
    // Notes 24 to 96 span six octaves plus the top C: 43 white keys of 26 pixels make 1118 pixels,
    // within the 1160-pixel keyboard.
    EXPECT_EQ (keyboard.getKeyWidth(), 26.0f);
    EXPECT_EQ (keyboard.getRangeStart(), 24);
    EXPECT_EQ (keyboard.getRangeEnd(), 96);
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 24);
    EXPECT_EQ (keyboard.getOctaveForMiddleC(), 4);

    // 43 white keys of 26 pixels: the whole range fits the 1160-pixel area.
    EXPECT_EQ (keyboard.getTotalKeyboardWidth(), 1118.0f);
    // The right edge of key 96 must lie inside the component, so nothing needs scrolling.
    EXPECT_LE (keyboard.getKeyStartPosition (96) + 26.0f, (float) keyboard.getWidth());

    for (auto* child : keyboard.getChildren())
        EXPECT_FALSE (child->isVisible()) << "a scroll button shows";

    const std::pair<int, juce::uint32> colours[] = {
        { juce::MidiKeyboardComponent::whiteNoteColourId, 0xff1b2e3b },
        { juce::MidiKeyboardComponent::blackNoteColourId, 0xff02060a },
        { juce::MidiKeyboardComponent::keySeparatorLineColourId, 0xff05080d },
        { juce::MidiKeyboardComponent::keyDownOverlayColourId, 0xb200e5ff },
        { juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, 0x4000e5ff },
    };

    // Failures print the colour ID in hex to identify which colour differs.
    for (const auto& [id, argb] : colours)
        EXPECT_EQ (keyboard.findColour (id).getARGB(), argb) << "colour id 0x" << juce::String::toHexString (id);
}

//==============================================================================
// Toggles

TEST_F (EditorWindow, HostChangesMoveTheTogglesAndClicksWriteTheirParameters)
{
    Access::setPage (*editor, 1); // "SPRING" shows only on the MATRIX page

    const struct
    {
        const char* id;
        juce::ToggleButton& toggle;
    } toggles[] = { { "mono", Access::monoToggle (*editor) }, { "xyspring", Access::springToggle (*editor) } };

    DesktopWindow window (*editor);
    Mouse mouse (*editor);

    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.id);
        // The parameter is written as normalised 1 or 0, which for a toggle is on or off.
        auto& p = parameter (t.id);

        // Host automation arrives from the audio thread; the attachment updates through the
        // message it queued there.
        for (float value : { 1.0f, 0.0f, 1.0f })
        {
            std::thread host ([&p, value] { p.setValueNotifyingHost (value); });
            host.join();
            dispatchPendingMessages();
            EXPECT_EQ (t.toggle.getToggleState(), value > 0.5f) << "toggle did not follow the host to " << value;
        }

        // The host loop leaves the toggle on, so the first click turns it off and writes 0, and
        // the second turns it back on and writes 1.
        mouse.click (t.toggle, centreOf (t.toggle));
        EXPECT_EQ (parameterValue (t.id), 0.0f);
        EXPECT_FALSE (t.toggle.getToggleState());

        mouse.click (t.toggle, centreOf (t.toggle));
        EXPECT_EQ (parameterValue (t.id), 1.0f);
    }
}

//==============================================================================
// On-screen keyboard

TEST_F (EditorWindow, ClickedKeyReachesTheProcessorAsMidi)
{
    constexpr int blockSize = 256;
    // The processor must be prepared before processBlock is called.
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    auto& keyboard = Access::keyboard (*editor);
    DesktopWindow window (*editor);
    Mouse mouse (*editor);

    // White keys of 26 pixels from note 24: middle C (60) is the 22nd, at x 546..572.
    // Low on the key, below the black keys.
    const juce::Point<float> middleC (559.0f, 50.0f);
    // The key stays held until the release below, so the next block sees exactly one note-on.
    mouse.press (keyboard, middleC);

    juce::MidiBuffer midi;
    // The buffer starts empty; notes held on the on-screen keyboard appear in it after
    // processBlock.
    processor.processBlock (buffer, midi);

    int noteOns = 0;
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        if (message.isNoteOn())
        {
            ++noteOns;
            EXPECT_EQ (message.getNoteNumber(), 60);
            EXPECT_EQ (message.getChannel(), 1);
        }
    }
    EXPECT_EQ (noteOns, 1);

    int sounding = 0;
    for (int v = 0; v < HalvorinProcessor::numVoices; ++v)
        sounding += ProcessorTestAccess::voice (processor, v).isSounding() ? 1 : 0;
    // The note must also start exactly one voice and produce sound in the first block.
    EXPECT_EQ (sounding, 1);
    EXPECT_GT (buffer.getMagnitude (0, 0, blockSize), 0.0f);

    // Releasing the key must give exactly one note-off for note 60 in the next block.
    mouse.release (keyboard, middleC);
    midi.clear();
    processor.processBlock (buffer, midi);

    int noteOffs = 0;
    for (const auto metadata : midi)
        if (metadata.getMessage().isNoteOff() && metadata.getMessage().getNoteNumber() == 60)
            ++noteOffs;
    EXPECT_EQ (noteOffs, 1);
}

//==============================================================================
// Lifecycle

TEST_F (EditorWindow, ClosingAndReopeningWhileAudioRunsIsSafe)
{
    // The fixture's window is destroyed first, so each round's window is the only one.
    editor.reset();

    constexpr int blockSize = 256;
    processor.prepareToPlay (48000.0, blockSize);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        // Every 40th block starts a note and block 30 of each cycle stops it, with notes stepping
        // through 48 to 71: block 80 plays note 50.
        for (int n = 0; ! stop.load(); ++n)
        {
            midi.clear();
            if (n % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (n / 40) % 24, 0.8f), 0);
            if (n % 40 == 30)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (n / 40) % 24), 10);

            processor.processBlock (buffer, midi);
            ++blocks;
            juce::Thread::sleep (1);
        }
    });

    // The windows come and go once blocks are running, however late the thread starts.
    while (blocks.load() == 0)
        std::this_thread::yield();

    // Each round opens a window while blocks run, uses it or not, and closes it, with a different
    // engine each time.
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        // Rounds use engines 0, 5, 10, 3, 8 and 1.
        const int engine = (round * 5) % 12;
        setParameter ("engine", (float) engine);

        // The unique_ptr owns the window, and the processor is told of its deletion before it is
        // destroyed, after which no active editor may remain.
        std::unique_ptr<juce::AudioProcessorEditor> opened (processor.createEditorIfNeeded());
        auto* window = dynamic_cast<HalvorinEditor*> (opened.get());
        ASSERT_NE (window, nullptr);
        Access::stopTimers (*window);

        // A new window starts from the processor's state, on the SOUND page.
        EXPECT_EQ (Access::currentPage (*window), 0);
        EXPECT_EQ (Access::knob (*window, "m1")->caption.getText(), kEngineInfo[engine].macroNames[0]);

        // Rounds 2 and 5 close the window without touching it.
        if (round % 3 != 2)
        {
            DesktopWindow desktop (*window);
            Mouse mouse (*window);
            // Each round clicks the middle of a different white key, 26 pixels further right.
            mouse.click (Access::keyboard (*window), { 13.0f + 26.0f * (float) round, 50.0f });
            // Rounds 0 and 4 also switch to the MATRIX page before ticking.
            if (round % 2 == 0)
                mouse.click (Access::matrixPageButton (*window), { 40.0f, 16.0f });
            // Ticks, and the scope and graphs painted after each, while blocks run.
            for (int tick = 0; tick < 4; ++tick)
            {
                Access::timerCallback (*window);
                // The XY pad has its own timer, driven here along with the window's.
                Access::xyPad (*window).timerCallback();
                paintToImage (*window);
                dispatchPendingMessages();
            }
        }

        processor.editorBeingDeleted (opened.get());
        opened.reset();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }

    stop = true;
    audio.join();
    // Checks that the audio thread really processed blocks during the rounds.
    EXPECT_GT (blocks.load(), 0);
}

//==============================================================================
// Timer and engine selection

TEST_F (EditorWindow, HostEngineChangeShowsOnTheNextTickOnly)
{
    const struct
    {
        int engine;
        const char* captions[4];
        juce::uint32 colour;
    } cases[] = {
        { 1, { "RATE", "RANGE", "SHAPE", "DOPPLER" }, magenta },
        { 6, { "VOWEL", "BABBLE", "CRUSH", "BREATH" }, cyan },
        { 4, { "BOOM", "DECAY", "CRACK", "AIR" }, amber },
        { 11, { "CRACKLE", "BUBBLES", "ROAR", "SIZE" }, green },
    };

    // Records engine writes to prove that a tick only reads the parameter.
    ParameterRecorder engineRecorder (parameter ("engine"));
    // The fixture's window starts on engine 0.
    int previous = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("engine " + std::to_string (c.engine));
        setParameter ("engine", (float) c.engine);
        // Cleared after setParameter so that only writes made by the tick would remain.
        engineRecorder.events.clear();

        // Nothing follows the parameter until the timer has seen it.
        EXPECT_EQ (macroCaptions (*editor)[0], kEngineInfo[previous].macroNames[0]);
        EXPECT_EQ (litEngineButtons (*editor), std::vector<int> { previous });
        EXPECT_EQ (Access::lastEngine (*editor), previous);

        Access::timerCallback (*editor);

        // Engines 1, 6, 4 and 11 fall in groups 0, 2, 1 and 3, hence magenta, cyan, amber and
        // green.
        EXPECT_EQ (macroCaptions (*editor), (std::vector<juce::String> { c.captions[0], c.captions[1], c.captions[2], c.captions[3] }));
        for (const char* id : { "m1", "m2", "m3", "m4" })
        {
            auto* knob = Access::knob (*editor, id);
            EXPECT_EQ (knob->caption.findColour (juce::Label::textColourId).getARGB(), c.colour);
            EXPECT_EQ (knob->slider.findColour (juce::Slider::rotarySliderFillColourId).getARGB(), c.colour);
        }

        EXPECT_EQ (litEngineButtons (*editor), std::vector<int> { c.engine });
        EXPECT_EQ (Access::lastEngine (*editor), c.engine);
        EXPECT_TRUE (engineRecorder.events.empty()) << "a tick wrote the engine parameter";
        previous = c.engine;
    }
}

TEST_F (EditorWindow, RawEngineValuesAreTruncatedAndClamped)
{
    const struct
    {
        float raw;
        int engine;
    } cases[] = { { 5.9f, 5 }, { -0.5f, 0 }, { 14.0f, 11 }, { 5.0f, 5 }, { 11.0f, 11 }, { 0.99f, 0 }, { 8.5f, 8 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("raw " + std::to_string (c.raw));
        ProcessorTestAccess::writeCell (processor, "engine", c.raw);
        Access::timerCallback (*editor);

        // The shown engine, the fourth macro caption and the lit button must all agree after each
        // tick.
        EXPECT_EQ (Access::lastEngine (*editor), c.engine);
        EXPECT_EQ (macroCaptions (*editor)[3], kEngineInfo[c.engine].macroNames[3]);
        EXPECT_EQ (litEngineButtons (*editor), std::vector<int> { c.engine });
    }
}

TEST_F (EditorWindow, EngineButtonClickWritesTheParameterAndLightsOnTheTick)
{
    DesktopWindow window (*editor);
    Mouse mouse (*editor);
    ParameterRecorder recorder (parameter ("engine"));

    // Engine 7 over the 0..11 range is normalised to 7/11, about 0.6364.
    const juce::String expectedValue = juce::String (7.0f / 11.0f, 4);

    auto& button = Access::engineButton (*editor, 7);
    mouse.click (button, centreOf (button));

    EXPECT_EQ (parameterValue ("engine"), 7.0f);
    // One click is one gesture holding one value write.
    EXPECT_EQ (recorder.events, (std::vector<juce::String> { "begin", "value " + expectedValue, "end" }));

    // The click lights nothing by itself.
    EXPECT_EQ (litEngineButtons (*editor), std::vector<int> { 0 });
    // "DROP" is engine 0's first macro name and "RATE" engine 7's.
    EXPECT_EQ (macroCaptions (*editor)[0], "DROP");

    Access::timerCallback (*editor);
    EXPECT_EQ (litEngineButtons (*editor), std::vector<int> { 7 });
    EXPECT_EQ (macroCaptions (*editor)[0], "RATE");

    // The selected engine's button writes the same value again, in a gesture of its own.
    recorder.events.clear();
    mouse.click (button, centreOf (button));
    EXPECT_EQ (recorder.events, (std::vector<juce::String> { "begin", "value " + expectedValue, "end" }));
    EXPECT_EQ (litEngineButtons (*editor), std::vector<int> { 7 });
}

//==============================================================================
// Pages

TEST_F (EditorWindow, PageButtonsSwitchVisibilityButNotBounds)
{
    // Taken before any page switch; page changes may alter visibility only.
    const auto boundsBefore = allChildBounds (*editor);

    DesktopWindow window (*editor);
    Mouse mouse (*editor);
    auto& soundButton = Access::soundPageButton (*editor);
    auto& matrixButton = Access::matrixPageButton (*editor);

    mouse.click (matrixButton, centreOf (matrixButton));
    EXPECT_EQ (Access::currentPage (*editor), 1);
    EXPECT_TRUE (matrixButton.getToggleState());
    EXPECT_FALSE (soundButton.getToggleState());
    EXPECT_TRUE (visibilityMatchesPage (*editor, 1));
    // Both the visibility and the unchanged bounds are checked after each switch.
    EXPECT_EQ (allChildBounds (*editor), boundsBefore);

    // The switched-off button's callback does nothing.
    soundButton.onClick();
    EXPECT_EQ (Access::currentPage (*editor), 1);
    EXPECT_TRUE (visibilityMatchesPage (*editor, 1));

    // Clicking the page that shows keeps it.
    mouse.click (matrixButton, centreOf (matrixButton));
    EXPECT_EQ (Access::currentPage (*editor), 1);
    EXPECT_TRUE (matrixButton.getToggleState());

    // Returning to SOUND turns the MATRIX button off through the radio group.
    mouse.click (soundButton, centreOf (soundButton));
    EXPECT_EQ (Access::currentPage (*editor), 0);
    EXPECT_TRUE (soundButton.getToggleState());
    EXPECT_FALSE (matrixButton.getToggleState());
    EXPECT_TRUE (visibilityMatchesPage (*editor, 0));
    EXPECT_EQ (allChildBounds (*editor), boundsBefore);

    // The MATRIX button's callback, called while SOUND shows, changes nothing.
    matrixButton.onClick();
    EXPECT_EQ (Access::currentPage (*editor), 0);
}

TEST_F (EditorWindow, PaintsThePanelsOfThePageShowing)
{
    // A black background makes any area the window leaves unpainted stand out.
    const auto background = juce::Colours::black;

    const struct
    {
        const char* what;
        int x, y;
        juce::Colour sound, matrix;
    } points[] = {
        // Caption bars (x + 12, y + 11, 3, 11) in their accents.
        { "filter / matrix caption bar", 33, 446, kAccentCyan, kAccentGreen },
        { "amp envelope caption bar", 343, 446, kAccentGreen, juce::Colour() },
        { "pitch envelope caption bar", 863, 446, kAccentAmber, juce::Colour() },
        { "LFO caption bar", 863, 566, kAccentAmber, juce::Colour() },
        { "LFO 2 caption bar", 693, 446, juce::Colour(), kAccentAmber },
        { "XY caption bar", 853, 446, kPanelColour, kAccentMagenta },
        { "macro caption bar", 653, 176, kAccentMagenta, kAccentMagenta },
        // Performance panel: a body but no caption bar.
        { "performance panel, no bar", 33, 739, kPanelColour, kPanelColour },
        // Panel bodies hide the grid lines under them (x 280 and x 1080 are grid columns).
        { "filter panel body on a grid line", 280, 470, kPanelColour, juce::Colour() },
        { "XY panel body on a grid line", 1080, 470, juce::Colour(), kPanelColour },
    };

    for (int page : { 0, 1 })
    {
        SCOPED_TRACE ("page " + std::to_string (page));
        Access::setPage (*editor, page);
        const auto image = paintToImage (*editor, background);

        for (const auto& p : points)
        {
            // juce::Colour() has zero alpha, so such an entry means the point is not checked on
            // that page.
            const auto expected = page == 0 ? p.sound : p.matrix;
            if (expected.getAlpha() == 0) // covered by a child or a caption text on this page
                continue;

            // Each listed point must be within 2 per channel of its expected colour.
            EXPECT_TRUE (pixelNear (image, p.x, p.y, expected, 2)) << p.what;
        }

        // Grid lines (every 40 pixels, kLineColour at alpha 0.25) show between the panels: a
        // pixel on n lines is its off-line neighbour with the line colour blended n times.
        const struct
        {
            const char* what;
            int x, y, offX, offY, lines;
            bool onPage[2];
        } gridPoints[] = {
            { "row 720 between the panels and the performance panel", 300, 720, 300, 723, 1, { true, true } },
            { "column 320 between the filter and amp panels", 320, 610, 321, 610, 1, { true, false } },
            { "crossing of column 320 and row 600", 320, 600, 321, 601, 2, { true, false } },
            { "column 1120 above the engine buttons", 1120, 70, 1121, 70, 1, { true, true } },
        };

        for (const auto& p : gridPoints)
        {
            // On the MATRIX page the matrix panel spans x 20 to 670 and covers column 320, so
            // those points are skipped.
            if (! p.onPage[page])
                continue;

            const auto offLine = image.getPixelAt (p.offX, p.offY);
            // The neighbour just off the line must show the bare gradient for its row.
            EXPECT_TRUE (colourNear (offLine, gradientAt (p.offY), 2)) << p.what << ": the background";

            auto expected = offLine;
            // A point on two lines, such as the crossing of column 320 and row 600, gets the line
            // colour blended over twice.
            for (int n = 0; n < p.lines; ++n)
                expected = blendOver (expected, gridLineColour);

            EXPECT_TRUE (pixelNear (image, p.x, p.y, expected, 1)) << p.what;
        }
    }
}

TEST_F (EditorWindow, MacroPanelCaptionFollowsTheEngineOnTheTick)
{
    // The caption text box of the macro panel: (640 + 20, 160 + 6, 540 - 30, 20).
    const juce::Rectangle<int> captionBox (660, 166, 510, 20);

    // Renders the caption the window should draw: a bold 12-point font, left-aligned and centred
    // vertically, on the panel colour, at the size of the caption box.
    auto expectedCaption = [&] (const juce::String& text, juce::Colour accent) {
        return drawToImage (captionBox.getWidth(), captionBox.getHeight(), [&] (juce::Graphics& g) {
            g.setColour (accent);
            g.setFont (makeFont (12.0f, true));
            g.drawText (text, 0, 0, captionBox.getWidth(), captionBox.getHeight(), juce::Justification::centredLeft, true);
        }, kPanelColour);
    };

    // Counts the caption box's pixels that differ from the rendering by more than 2 per channel; 0
    // means an exact match.
    auto captionDiffers = [&] (const juce::Image& window, const juce::Image& expected) {
        int differing = 0;
        for (int y = 0; y < captionBox.getHeight(); ++y)
            for (int x = 0; x < captionBox.getWidth(); ++x)
                if (! colourNear (window.getPixelAt (captionBox.getX() + x, captionBox.getY() + y), expected.getPixelAt (x, y), 2))
                    ++differing;
        return differing;
    };

    const struct
    {
        int engine;
        const char* caption;
        juce::Colour accent;
    } cases[] = {
        { 11, "MACROS  -  FIRE & WATER", kAccentGreen },
        { 4, "MACROS  -  IMPACT", kAccentAmber },
        { 0, "MACROS  -  LASER ZAP", kAccentMagenta },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        setParameter ("engine", (float) c.engine);
        // The engine shown before the tick is the previous case's, or 0 for the first case.
        const auto previous = Access::lastEngine (*editor);

        // Before the tick the caption still names the engine shown last.
        auto image = paintToImage (*editor);
        // The macro panel's caption bar at (653, 176) must exactly match the previous engine's
        // group colour.
        EXPECT_TRUE (pixelNear (image, 653, 176, categoryColour (previous / 3), 0));
        EXPECT_EQ (captionDiffers (image, expectedCaption (juce::String ("MACROS  -  ") + kEngineInfo[previous].name,
                                                           categoryColour (previous / 3))),
                   0);

        Access::timerCallback (*editor);
        image = paintToImage (*editor);
        // After the tick both the bar and the caption text belong to the new engine.
        EXPECT_TRUE (pixelNear (image, 653, 176, c.accent, 0));
        EXPECT_EQ (captionDiffers (image, expectedCaption (c.caption, c.accent)), 0);
    }
}
