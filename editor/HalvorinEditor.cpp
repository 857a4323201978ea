/*
 * Builds the plugin window: twelve engine buttons, a scope, two envelope graphs, knobs and combo
 * boxes bound to parameters through attachments, two pages switched by radio buttons, a preset
 * browser and an on-screen keyboard. The knobs and boxes are owned in knobControls and
 * choiceControls and reached through raw pointers. A 33 ms timer repaints the live displays and
 * polls the engine value and the preset name. When either changes it relabels the macros, lights
 * the right button and reselects the preset box, so clicks only write parameters. Page visibility
 * comes from two component lists filled in the constructor.
 */
#include "HalvorinEditor.h"

#include "FactoryPresets.h"

namespace hv52
{
namespace
{
// resized and paint place everything at absolute coordinates that assume this fixed size.
constexpr int kEditorWidth = 1200;
constexpr int kEditorHeight = 880;
constexpr int kTimerIntervalMs = 33;
// Any id shared by the two page buttons works, as long as no other button in the editor uses it.
constexpr int kPageRadioGroup = 77;
// Factory preset i gets id 1000 + i and user file j gets id 5000 + j. onPresetBoxChanged tests the
// user range first, so the factory list must stay under 4000 entries.
constexpr int kFactoryItemBase = 1000;
constexpr int kUserItemBase = 5000;

// The XY panel's column of axis targets and ranges, right of the pad.
constexpr int kAxisColumnOffset = 242;

const juce::Colour kGradientTopColour { 0xff0a1722 };
const juce::Colour kWhiteKeyColour { 0xff1b2e3b };

void addKnobToPage (std::vector<juce::Component*>& page, HalvorinEditor::KnobControl* knob)
{
    // Caption and slider go into the page list together, so a page switch hides or shows them as
    // one.
    page.push_back (&knob->caption);
    page.push_back (&knob->slider);
}
} // namespace

HalvorinEditor::HalvorinEditor (HalvorinProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      processorRef (processorToEdit)
{
    setLookAndFeel (&lnf);

    for (int i = 0; i < kNumEngines; ++i)
    {
        // The index passed in sets the button's colour group and the name it draws.
        engineButtons[(size_t) i] = std::make_unique<EngineButton> (kEngineInfo[i].name, i);
        // i is captured by value, so each button writes its own engine number.
        engineButtons[(size_t) i]->onClick = [this, i] { onEngineButtonClicked (i); };
        addAndMakeVisible (*engineButtons[(size_t) i]);
    }

    addAndMakeVisible (scope);
    addAndMakeVisible (ampEnvGraph);
    addAndMakeVisible (filterEnvGraph);

    m1Knob = makeKnob ("m1", "MACRO 1", kAccentMagenta);
    m2Knob = makeKnob ("m2", "MACRO 2", kAccentMagenta);
    m3Knob = makeKnob ("m3", "MACRO 3", kAccentMagenta);
    m4Knob = makeKnob ("m4", "MACRO 4", kAccentMagenta);
    ftypeBox = makeChoiceBox ("ftype", toStringArray (kFilterTypeNames));
    cutoffKnob = makeKnob ("cutoff", "CUTOFF", kAccentCyan);
    resoKnob = makeKnob ("reso", "RESO", kAccentCyan);
    fenvamtKnob = makeKnob ("fenvamt", "ENV AMT", kAccentCyan);
    fkeyKnob = makeKnob ("fkey", "KEY TRK", kAccentCyan);
    driveKnob = makeKnob ("drive", "DRIVE", kAccentCyan);
    aaKnob = makeKnob ("aa", "ATTACK", kAccentGreen);
    adKnob = makeKnob ("ad", "DECAY", kAccentGreen);
    asKnob = makeKnob ("as", "SUSTAIN", kAccentGreen);
    arKnob = makeKnob ("ar", "RELEASE", kAccentGreen);
    faKnob = makeKnob ("fa", "ATTACK", kAccentCyan);
    fdKnob = makeKnob ("fd", "DECAY", kAccentCyan);
    fsKnob = makeKnob ("fs", "SUSTAIN", kAccentCyan);
    frKnob = makeKnob ("fr", "RELEASE", kAccentCyan);
    penvamtKnob = makeKnob ("penvamt", "AMOUNT", kAccentAmber);
    penvtimeKnob = makeKnob ("penvtime", "TIME", kAccentAmber);
    lfoshapeBox = makeChoiceBox ("lfoshape", toStringArray (kLfoShapeNames));
    lfodestBox = makeChoiceBox ("lfodest", toStringArray (kLfoDestNames));
    lforateKnob = makeKnob ("lforate", "RATE", kAccentAmber);
    lfodepthKnob = makeKnob ("lfodepth", "DEPTH", kAccentAmber);
    volumeKnob = makeKnob ("volume", "VOLUME", kAccentMagenta);
    fxtimeKnob = makeKnob ("fxtime", "FX TIME", kAccentMagenta);
    tuneKnob = makeKnob ("tune", "TUNE", kAccentMagenta);
    glideKnob = makeKnob ("glide", "GLIDE", kAccentMagenta);
    bendKnob = makeKnob ("bend", "BEND", kAccentMagenta);
    velsensKnob = makeKnob ("velsens", "VELOCITY", kAccentMagenta);
    spreadKnob = makeKnob ("spread", "SPREAD", kAccentMagenta);
    chaosKnob = makeKnob ("chaos", "CHAOS", kAccentMagenta);
    wheeldstBox = makeChoiceBox ("wheeldst", toStringArray (kWheelDestNames));
    lfo2rateKnob = makeKnob ("lfo2rate", "LFO2 RATE", kAccentAmber);
    rndrateKnob = makeKnob ("rndrate", "RANDOM RATE", kAccentAmber);
    lfo2shapeBox = makeChoiceBox ("lfo2shape", toStringArray (kLfoShapeNames));
    xyxamtKnob = makeKnob ("xyxamt", "X RANGE", kAccentCyan);
    xyyamtKnob = makeKnob ("xyyamt", "Y RANGE", kAccentMagenta);
    xyxBox = makeChoiceBox ("xyx", toStringArray (kXyTargetNames));
    xyyBox = makeChoiceBox ("xyy", toStringArray (kXyTargetNames));

    addAndMakeVisible (springToggle);
    // The attachment ties the toggle to the "xyspring" parameter in both directions.
    springAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processorRef.apvts, "xyspring", springToggle);

    addAndMakeVisible (matrix);
    addAndMakeVisible (xyPad);

    // Controls left out of both page lists stay visible on both pages: the macros, the performance
    // row, the presets and the engine buttons.
    for (auto* knob : { cutoffKnob, resoKnob, fenvamtKnob, fkeyKnob, driveKnob, aaKnob, adKnob, asKnob, arKnob,
                        faKnob, fdKnob, fsKnob, frKnob, penvamtKnob, penvtimeKnob, lforateKnob, lfodepthKnob })
        addKnobToPage (soundPageComponents, knob);
    for (auto* component : std::initializer_list<juce::Component*> { ftypeBox, lfoshapeBox, lfodestBox, &ampEnvGraph, &filterEnvGraph })
        soundPageComponents.push_back (component);

    for (auto* knob : { lfo2rateKnob, rndrateKnob, xyxamtKnob, xyyamtKnob })
        addKnobToPage (matrixPageComponents, knob);
    for (auto* component : std::initializer_list<juce::Component*> { lfo2shapeBox, xyxBox, xyyBox, &matrix, &xyPad, &springToggle })
        matrixPageComponents.push_back (component);

    soundPageButton.setClickingTogglesState (true);
    soundPageButton.setRadioGroupId (kPageRadioGroup);
    matrixPageButton.setClickingTogglesState (true);
    matrixPageButton.setRadioGroupId (kPageRadioGroup);
    // Set without notification, so no page callback fires during construction. The page itself is
    // set explicitly below.
    soundPageButton.setToggleState (true, juce::dontSendNotification);

    soundPageButton.onClick = [this] { onSoundPageButtonClicked(); };
    matrixPageButton.onClick = [this] { onMatrixPageButtonClicked(); };
    addAndMakeVisible (soundPageButton);
    addAndMakeVisible (matrixPageButton);

    addAndMakeVisible (monoToggle);
    monoAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processorRef.apvts, "mono", monoToggle);

    prevPresetButton.onClick = [this] { onPrevPresetClicked(); };
    nextPresetButton.onClick = [this] { onNextPresetClicked(); };
    savePresetButton.onClick = [this] { onSaveClicked(); };
    addAndMakeVisible (prevPresetButton);
    addAndMakeVisible (nextPresetButton);
    addAndMakeVisible (savePresetButton);

    presetBox.setColour (juce::ComboBox::textColourId, kAccentCyan);
    presetBox.setJustificationType (juce::Justification::centred);
    presetBox.onChange = [this] { onPresetBoxChanged(); };
    addAndMakeVisible (presetBox);

    // This fills the box and then selects the processor's current preset name.
    rebuildPresetMenu();

    keyboard.setKeyWidth (26.0f);
    // The keyboard covers notes 24 to 96 and starts at the lowest of them, with no scroll buttons.
    keyboard.setAvailableRange (24, 96);
    keyboard.setLowestVisibleKey (24);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setOctaveForMiddleC (4);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, kWhiteKeyColour);
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, kHoleColour);
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, kBackgroundColour);
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, kAccentCyan.withAlpha ((juce::uint8) 0xb2));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, kAccentCyan.withAlpha ((juce::uint8) 0x40));
    addAndMakeVisible (keyboard);

    setPage (0);

    // The size comes last: the layout it triggers places every child.
    setSize (kEditorWidth, kEditorHeight);

    // Value boxes built before their slider had a parent took the default colours; let every
    // child pick up the look-and-feel's table now that all of them exist.
    sendLookAndFeelChange();

    startTimer (kTimerIntervalMs);
    // One call right away shows the engine, macro names and preset without waiting for the first
    // tick.
    timerCallback();
}

HalvorinEditor::~HalvorinEditor()
{
    // The timer is stopped first so no tick touches members while the editor is being torn down.
    stopTimer();
    // Children must stop referring to lnf before any member goes.
    setLookAndFeel (nullptr);
}

//==============================================================================
// Parameter-bound controls

HalvorinEditor::KnobControl* HalvorinEditor::makeKnob (const char* parameterId, const juce::String& captionText,
                                                       juce::Colour accent)
{
    // Each control sits in a unique_ptr, so the pointer returned below stays valid when
    // knobControls grows and reallocates.
    auto control = std::make_unique<KnobControl>();
    auto& slider = control->slider;

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 14);
    // 288 degrees from lower left over the top to lower right.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, true);
    slider.setColour (juce::Slider::rotarySliderFillColourId, accent);
    // The value shows in the text box below the knob, so the drag popup is turned off.
    slider.setPopupDisplayEnabled (false, false, nullptr);

    control->caption.setText (captionText, juce::dontSendNotification);
    control->caption.setJustificationType (juce::Justification::centred);

    addAndMakeVisible (slider);
    addAndMakeVisible (control->caption);

    // Gives the knob the parameter's range, texts and default; binds nothing for an unknown identifier.
    control->attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processorRef.apvts,
                                                                                                  parameterId, slider);

    knobControls.push_back (std::move (control));
    return knobControls.back().get();
}

juce::ComboBox* HalvorinEditor::makeChoiceBox (const char* parameterId, const juce::StringArray& itemTexts)
{
    auto control = std::make_unique<ChoiceControl>();

    // Item ids start at 1: id 0 means nothing selected.
    control->box.addItemList (itemTexts, 1);
    addAndMakeVisible (control->box);

    // Made only after the items exist, so the parameter's index finds its item.
    control->attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (processorRef.apvts,
                                                                                                    parameterId, control->box);

    choiceControls.push_back (std::move (control));
    // The caller gets only the box. The attachment stays alive inside the stored control.
    return &choiceControls.back()->box;
}

//==============================================================================
// Layout and painting

void HalvorinEditor::resized()
{
    prevPresetButton.setBounds (360, 18, 30, 32);
    nextPresetButton.setBounds (660, 18, 30, 32);
    presetBox.setBounds (394, 18, 262, 32);
    savePresetButton.setBounds (700, 18, 70, 32);

    for (int group = 0; group < 4; ++group)
        for (int place = 0; place < 3; ++place)
            engineButtons[(size_t) (group * 3 + place)]->setBounds (20 + 295 * group + 96 * place, 96, 88, 50);

    // The panel rectangles are stored for paint. Sound-page panels and matrix-page panels share
    // the area from y 430 to 720, and paint draws only the current page's set.
    filterPanel = { 20, 430, 300, 290 };
    ampEnvPanel = { 330, 430, 250, 290 };
    filterEnvPanel = { 590, 430, 250, 290 };
    pitchEnvPanel = { 850, 430, 330, 112 };
    lfoPanel = { 850, 550, 330, 170 };
    performancePanel = { 20, 728, 1160, 84 };
    macroPanel = { 640, 160, 540, 260 };
    scopePanel = { 20, 160, 600, 260 };
    matrixPanel = { 20, 430, 650, 290 };
    lfo2Panel = { 680, 430, 150, 290 };
    xyPanel = { 840, 430, 340, 290 };

    // Each knob grid is its panel less a caption strip, inset a little.
    auto gridArea = [] (juce::Rectangle<int> panel, int captionHeight, int insetX, int insetY) {
        return panel.withTrimmedTop (captionHeight).reduced (insetX, insetY);
    };

    scope.setBounds (scopePanel);
    layoutKnobGrid (gridArea (macroPanel, 30, 6, 4), { m1Knob, m2Knob, m3Knob, m4Knob }, 4);

    ftypeBox->setBounds (32, 460, 130, 26);
    // The filter panel loses its 62 px caption strip and a small inset, leaving {24, 494, 292,
    // 224}. Five knobs in three columns make two rows of 112 px in 97 px cells.
    layoutKnobGrid (gridArea (filterPanel, 62, 4, 2), { cutoffKnob, resoKnob, fenvamtKnob, fkeyKnob, driveKnob }, 3);
    ampEnvGraph.setBounds (340, 460, 230, 70);
    layoutKnobGrid (gridArea (ampEnvPanel, 106, 4, 2), { aaKnob, adKnob, asKnob, arKnob }, 2);
    filterEnvGraph.setBounds (600, 460, 230, 70);
    layoutKnobGrid (gridArea (filterEnvPanel, 106, 4, 2), { faKnob, fdKnob, fsKnob, frKnob }, 2);
    layoutKnobGrid (gridArea (pitchEnvPanel, 24, 4, 0), { penvamtKnob, penvtimeKnob }, 2);
    lfoshapeBox->setBounds (862, 578, 145, 26);
    // This box is placed relative to lfoPanel, unlike the absolute lfoshapeBox beside it.
    lfodestBox->setBounds (lfoPanel.getX() + 170, lfoPanel.getY() + 28, 145, 26);
    layoutKnobGrid (gridArea (lfoPanel, 58, 4, 0), { lforateKnob, lfodepthKnob }, 2);

    layoutKnobGrid ({ 30, 732, 624, 78 },
                    { volumeKnob, fxtimeKnob, tuneKnob, glideKnob, bendKnob, velsensKnob, spreadKnob, chaosKnob }, 8);
    monoToggle.setBounds (690, 752, 90, 30);
    wheeldstBox->setBounds (900, 752, 130, 28);
    soundPageButton.setBounds (900, 18, 86, 32);
    matrixPageButton.setBounds (992, 18, 86, 32);

    matrix.setBounds (28, 458, 634, 254);
    lfo2shapeBox->setBounds (692, 460, 126, 26);
    layoutKnobGrid (gridArea (lfo2Panel, 62, 4, 2), { lfo2rateKnob, rndrateKnob }, 1);
    xyPad.setBounds (850, 460, 222, 250);
    // 840 + 242 = 1082. The 88 px column ends at 1170, inside the panel's right edge at 1180.
    const int axisColumnX = xyPanel.getX() + kAxisColumnOffset;
    xyxBox->setBounds (axisColumnX, xyPanel.getY() + 38, 88, 24);
    layoutKnobGrid ({ axisColumnX, xyPanel.getY() + 64, 88, 72 }, { xyxamtKnob }, 1);
    xyyBox->setBounds (axisColumnX, xyPanel.getY() + 152, 88, 24);
    layoutKnobGrid ({ axisColumnX, xyPanel.getY() + 178, 88, 72 }, { xyyamtKnob }, 1);
    springToggle.setBounds (xyPanel.getX() + 240, xyPanel.getY() + 254, 92, 26);

    keyboard.setBounds (20, 818, 1160, 56);
}

void HalvorinEditor::layoutKnobGrid (juce::Rectangle<int> area, std::vector<KnobControl*> knobs, int columns)
{
    // columns must be at least 1, since it divides the width.
    const int n = (int) knobs.size();
    if (n == 0)
        return;

    // Integer division leaves any leftover pixels unused at the right and bottom of the area.
    const int cellWidth = area.getWidth() / columns;
    const int rows = (n + columns - 1) / columns;
    const int rowHeight = area.getHeight() / rows;

    for (int i = 0; i < n; ++i)
    {
        const int column = i % columns;
        const int row = i / columns;
        // A shorter last row is centred.
        const int inRow = std::min (columns, n - (i - column));
        // Five knobs in three columns: knob 3 starts the last row with inRow = 2, so the row
        // shifts right by (3 - 2) * cellWidth / 2.
        const int x = area.getX() + column * cellWidth + ((columns - inRow) * cellWidth) / 2;
        const int y = area.getY() + row * rowHeight;
        // The caption takes the top 14 px of each cell and the slider gets the rest of the row
        // height.
        knobs[(size_t) i]->caption.setBounds (x, y, cellWidth, 14);
        knobs[(size_t) i]->slider.setBounds (x, y + 14, cellWidth, rowHeight - 14);
    }
}

void HalvorinEditor::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();

    g.fillAll (kBackgroundColour);
    // The gradient covers the flat fill just painted, running from the top colour down to the
    // background colour at the bottom edge.
    g.setGradientFill (juce::ColourGradient (kGradientTopColour, 0.0f, 0.0f, kBackgroundColour, 0.0f, (float) height, false));
    g.fillRect (getLocalBounds());

    g.setColour (kLineColour.withAlpha (0.25f));
    // A faint grid with lines every 40 px in both directions.
    for (int x = 0; x < width; x += 40)
        g.fillRect (x, 0, 1, height);
    for (int y = 0; y < height; y += 40)
        g.fillRect (0, y, width, 1);

    g.setColour (kAccentCyan);
    g.setFont (makeFont (34.0f, true));
    g.drawText ("HALVORIN 52", 20, 8, 330, 44, juce::Justification::centredLeft, true);
    g.setColour (kAccentMagenta);
    g.setFont (makeFont (10.0f, true));
    g.drawText ("SOUND FX GENERATOR  /  12 ENGINES", 22, 48, 330, 14, juce::Justification::centredLeft, true);

    g.setFont (makeFont (12.0f, true));
    for (int group = 0; group < 4; ++group)
    {
        g.setColour (categoryColour (group));
        // The heading marks use the same 295 px group pitch as the engine buttons, so each label
        // sits above its three buttons.
        g.fillRect (20 + 295 * group, 78, 3, 12);
        g.drawText (kCategoryDisplayNames[group], 28 + 295 * group, 74, 250, 20, juce::Justification::centredLeft, true);
    }

    // Until the timer has recorded an engine, lastEngine is negative and the macro panel gets no
    // engine name.
    if (lastEngine >= 0)
        drawPanel (g, macroPanel, juce::String ("MACROS  -  ") + kEngineInfo[lastEngine].name, categoryColour (lastEngine / 3));
    else
        drawPanel (g, macroPanel, "MACROS  -  ", kAccentMagenta);

    // Panel frames are painted under the children, so they must follow the same page choice as the
    // visible controls.
    if (currentPage == 0)
    {
        drawPanel (g, filterPanel, "FILTER", kAccentCyan);
        drawPanel (g, ampEnvPanel, "AMP ENVELOPE", kAccentGreen);
        drawPanel (g, filterEnvPanel, "FILTER ENVELOPE", kAccentCyan);
        drawPanel (g, pitchEnvPanel, "PITCH ENVELOPE", kAccentAmber);
        drawPanel (g, lfoPanel, "LFO", kAccentAmber);
    }
    else
    {
        drawPanel (g, matrixPanel, "MODULATION MATRIX   -   click: pin +   /   right click: pin -   /   double click: clear", kAccentGreen);
        drawPanel (g, lfo2Panel, "LFO 2 / RANDOM", kAccentAmber);
        drawPanel (g, xyPanel, "JOYSTICK  XY", kAccentMagenta);

        g.setFont (makeFont (10.0f, true));
        g.setColour (kAccentCyan);
        g.drawText ("X AXIS", xyPanel.getX() + kAxisColumnOffset, xyPanel.getY() + 24, 88, 14, juce::Justification::centredLeft, true);
        g.setColour (kAccentMagenta);
        g.drawText ("Y AXIS", xyPanel.getX() + kAxisColumnOffset, xyPanel.getY() + 138, 88, 14, juce::Justification::centredLeft, true);
    }

    // An empty caption makes drawPanel draw only the frame.
    drawPanel (g, performancePanel, {}, kAccentMagenta);

    g.setColour (kAccentMagenta);
    g.setFont (makeFont (12.0f, true));
    g.drawText ("WHEEL >", 820, 752, 74, 28, juce::Justification::centredRight, true);
}

void HalvorinEditor::drawPanel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption, juce::Colour accent)
{
    const auto bounds = area.toFloat();
    g.setColour (kPanelColour);
    g.fillRoundedRectangle (bounds, 8.0f);
    g.setColour (kLineColour);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 8.0f, 1.0f);

    // An empty caption leaves just the frame, with no accent mark or text.
    if (caption.isEmpty())
        return;

    g.setColour (accent);
    g.fillRect (area.getX() + 12, area.getY() + 11, 3, 11);
    g.setFont (makeFont (12.0f, true));
    g.drawText (caption, area.getX() + 20, area.getY() + 6, area.getWidth() - 30, 20, juce::Justification::centredLeft, true);
}

//==============================================================================
// Timer, pages and engine selection

void HalvorinEditor::timerCallback()
{
    scope.repaint();
    // The matrix repaints only while its page is showing.
    if (currentPage == 1)
        matrix.repaint();
    ampEnvGraph.repaint();
    filterEnvGraph.repaint();

    // Polling the raw value means host automation, program changes and clicks all reach the
    // display the same way.
    const int engine = engineIndexFromRaw (engineValue->load());
    // Macro relabelling and button lighting run only when the engine changes, not on every tick.
    if (engine != lastEngine)
    {
        lastEngine = engine;
        const auto colour = categoryColour (engine / 3);
        KnobControl* macroKnobs[] = { m1Knob, m2Knob, m3Knob, m4Knob };
        for (int k = 0; k < 4; ++k)
        {
            // Each engine has its own four macro names, shown in its group colour.
            macroKnobs[k]->caption.setText (kEngineInfo[engine].macroNames[k], juce::dontSendNotification);
            macroKnobs[k]->caption.setColour (juce::Label::textColourId, colour);
            macroKnobs[k]->slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
            macroKnobs[k]->slider.repaint();
        }
        for (int i = 0; i < kNumEngines; ++i)
            engineButtons[(size_t) i]->setToggleState (i == engine, juce::dontSendNotification);
        // A full repaint refreshes the macro panel caption and its accent colour.
        repaint();
    }

    // selectCurrentPreset runs only when the name differs from the cached one.
    if (auto name = processorRef.getCurrentPresetName(); name != lastPresetName)
    {
        lastPresetName = std::move (name);
        selectCurrentPreset();
    }
}

void HalvorinEditor::setPage (int page)
{
    currentPage = page;
    // A component in both lists would end up with the matrix page's visibility, because that loop
    // runs second.
    for (auto* component : soundPageComponents)
        component->setVisible (page == 0);
    for (auto* component : matrixPageComponents)
        component->setVisible (page == 1);
    repaint();
}

// The radio group runs the callback of the button being switched off too; only the one
// that is now on sets its page.
void HalvorinEditor::onSoundPageButtonClicked()
{
    if (soundPageButton.getToggleState())
        setPage (0);
}

void HalvorinEditor::onMatrixPageButtonClicked()
{
    if (matrixPageButton.getToggleState())
        setPage (1);
}

// The click only writes the parameter; the highlight follows on the next tick, the same
// path that host automation and programs take.
void HalvorinEditor::onEngineButtonClicked (int engineIndex)
{
    auto* parameter = processorRef.apvts.getParameter ("engine");
    // Without an "engine" parameter the click does nothing.
    if (parameter == nullptr)
        return;

    // The gesture brackets let a host record the click as one automation change.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (toNormalised (*parameter, (float) engineIndex));
    parameter->endChangeGesture();
}

//==============================================================================
// Preset browser and save dialog

void HalvorinEditor::rebuildPresetMenu()
{
    const auto& presets = getFactoryPresets();
    // Cleared without notification, so rebuilding never triggers onPresetBoxChanged.
    presetBox.clear (juce::dontSendNotification);

    juce::StringArray groups;
    // Categories appear in the order of their first preset. Within a heading, presets keep their
    // list order.
    for (const auto& preset : presets)
        groups.addIfNotAlreadyThere (preset.category);

    for (const auto& group : groups)
    {
        presetBox.addSectionHeading (group);
        for (size_t i = 0; i < presets.size(); ++i)
            if (group == presets[i].category)
                presetBox.addItem (presets[i].name, kFactoryItemBase + (int) i);
    }

    // Only files directly inside the folder that match the preset extension are listed.
    userPresetFiles = HalvorinProcessor::getUserPresetFolder().findChildFiles (juce::File::findFiles, false, "*.hv52preset");
    // Case-insensitive on every platform, as users expect of a menu.
    struct IgnoreCaseOrder
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            // Names that differ only in case still get a fixed order.
            const int order = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
            return order != 0 ? order : a.getFullPathName().compare (b.getFullPathName());
        }
    } order;
    // The sorted array is the one onPresetBoxChanged indexes with id - 5000, so the menu and the
    // array must stay built together.
    userPresetFiles.sort (order);

    if (! userPresetFiles.isEmpty())
    {
        presetBox.addSectionHeading ("MY PRESETS");
        for (int j = 0; j < userPresetFiles.size(); ++j)
            presetBox.addItem (userPresetFiles[j].getFileNameWithoutExtension(), kUserItemBase + j);
    }

    selectCurrentPreset();
}

void HalvorinEditor::selectCurrentPreset()
{
    const auto name = processorRef.getCurrentPresetName();
    // The first item with a matching name wins. Factory items come before user items, so a user
    // preset with a factory name selects the factory entry.
    for (int k = 0; k < presetBox.getNumItems(); ++k)
    {
        if (presetBox.getItemText (k) == name)
        {
            presetBox.setSelectedId (presetBox.getItemId (k), juce::dontSendNotification);
            return;
        }
    }
    // With no matching item, the name is shown as plain text and nothing is selected.
    presetBox.setText (name, juce::dontSendNotification);
}

// The box is not touched here: the program change renames the preset, and the timer follows.
void HalvorinEditor::stepPreset (int delta)
{
    const int n = processorRef.getNumPrograms();
    if (n <= 0)
        return;
    const int current = processorRef.getCurrentProgram();
    // In 64 bits: a restored host state may hold any program number.
    processorRef.setCurrentProgram ((int) (((juce::int64) current + n + delta) % n));
}

void HalvorinEditor::onPrevPresetClicked() { stepPreset (-1); }
void HalvorinEditor::onNextPresetClicked() { stepPreset (1); }

void HalvorinEditor::onPresetBoxChanged()
{
    const int id = presetBox.getSelectedId();
    // The user range is tested first, because its ids also exceed 1000. An id of 0, meaning
    // nothing selected, matches neither branch.
    if (id >= kUserItemBase)
    {
        const int j = id - kUserItemBase;
        // The index is checked against the file array, which may be shorter if the menu was built
        // from an older listing.
        if (j < userPresetFiles.size())
            processorRef.loadUserPreset (userPresetFiles[j]);
    }
    else if (id >= kFactoryItemBase)
    {
        processorRef.setCurrentProgram (id - kFactoryItemBase);
    }
}

void HalvorinEditor::onSaveClicked() { showSaveDialog(); }

// An asynchronous modal window: nothing blocks, and the dialog outlives a closed editor safely.
void HalvorinEditor::showSaveDialog()
{
    // The last argument to enterModalState below is true, so the modal manager deletes this window
    // after the callback has run.
    auto* dialog = new juce::AlertWindow ("Save preset", "Preset name:", juce::MessageBoxIconType::NoIcon, nullptr);
    dialog->addTextEditor ("name", processorRef.getCurrentPresetName(), {}, false);
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // SafePointer turns null once the editor is deleted, so the callback can tell whether the
    // editor still exists.
    juce::Component::SafePointer<HalvorinEditor> safeThis (this);
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create ([safeThis, dialog] (int result) {
                                 // A closed editor saves nothing.
                                 if (safeThis != nullptr)
                                     safeThis->onSaveDialogFinished (result, dialog);
                             }),
                             true);
}

void HalvorinEditor::onSaveDialogFinished (int result, juce::AlertWindow* dialog)
{
    // The ids come from addButton above: 1 for Save, 0 for Cancel.
    if (result != 1)   // "Cancel" or Escape
        return;

    // The name is read inside the callback, while the dialog window still exists.
    processorRef.saveUserPreset (dialog->getTextEditorContents ("name"));
    rebuildPresetMenu();
    // Clearing the cache makes the next tick call selectCurrentPreset again, even if the saved
    // name equals the old one.
    lastPresetName = {};
}
} // namespace hv52
