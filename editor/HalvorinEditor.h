/*
 * Declares the plug-in editor, which owns every control on its two pages and binds each knob,
 * choice box and toggle to a parameter of the processor's value tree by parameter id. Knobs and
 * choice boxes are created through makeKnob and makeChoiceBox, kept alive in the holder vectors,
 * and reached afterwards through the raw pointer fields. The editor reads everything at
 * construction through processorRef, so that reference must be declared before any field whose
 * initialiser uses it.
 */
#pragma once

#include "EngineButton.h"
#include "EnvGraph.h"
#include "HalvorinProcessor.h"
#include "MatrixComponent.h"
#include "Palette.h"
#include "RadarLookAndFeel.h"
#include "ScopeComponent.h"
#include "XYPad.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace hv52
{
// The plug-in window: a fixed 1200 x 880 panel with a SOUND and a MATRIX page.
// It follows the engine and the preset name by polling on its timer; it listens to nothing.
class HalvorinEditor : public juce::AudioProcessorEditor,
                       private juce::Timer
{
public:
    // One knob with its caption and its binding. The attachment is the last field so that
    // it is destroyed first and never outlives the slider it drives.
    struct KnobControl
    {
        juce::Slider slider;
        juce::Label caption;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };

    // One choice box with its binding; the attachment goes first on destruction.
    struct ChoiceControl
    {
        juce::ComboBox box;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
    };

    explicit HalvorinEditor (HalvorinProcessor& processorToEdit);
    ~HalvorinEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct EditorTestAccess;

    void timerCallback() override;

    // Returns a pointer into a holder owned by knobControls, so callers must not delete it.
    KnobControl* makeKnob (const char* parameterId, const juce::String& captionText, juce::Colour accent);
    juce::ComboBox* makeChoiceBox (const char* parameterId, const juce::StringArray& itemTexts);

    void layoutKnobGrid (juce::Rectangle<int> area, std::vector<KnobControl*> knobs, int columns);
    void drawPanel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption, juce::Colour accent);

    void setPage (int page);
    void onSoundPageButtonClicked();
    void onMatrixPageButtonClicked();
    void onEngineButtonClicked (int engineIndex);

    void rebuildPresetMenu();
    void selectCurrentPreset();
    void stepPreset (int delta);
    void onPrevPresetClicked();
    void onNextPresetClicked();
    void onPresetBoxChanged();
    void onSaveClicked();
    void showSaveDialog();
    void onSaveDialogFinished (int result, juce::AlertWindow* dialog);

    // Declared first because members are initialised in declaration order, not constructor-list
    // order; every default initialiser below that reads processorRef or its apvts relies on the
    // reference already being bound.
    HalvorinProcessor& processorRef;
    // Declared before every component, so it is destroyed after all of them and no component
    // outlives it.
    RadarLnF lnf;
    // Each holder is allocated on its own, so pointers into it stay valid while the vectors grow.
    std::vector<std::unique_ptr<KnobControl>> knobControls;
    std::vector<std::unique_ptr<ChoiceControl>> choiceControls;
    // One slot per engine, kNumEngines in all; each button is a separate heap object held by its
    // unique_ptr.
    std::array<std::unique_ptr<EngineButton>, kNumEngines> engineButtons;
    ScopeComponent scope { processorRef };
    EnvGraph ampEnvGraph { processorRef.apvts, "aa", "ad", "as", "ar", kAccentGreen };
    EnvGraph filterEnvGraph { processorRef.apvts, "fa", "fd", "fs", "fr", kAccentCyan };
    MatrixComponent matrix { processorRef.apvts };
    XYPad xyPad { processorRef.apvts };
    juce::TextButton prevPresetButton { "<" };
    juce::TextButton nextPresetButton { ">" };
    juce::TextButton savePresetButton { "SAVE" };
    juce::TextButton soundPageButton { "SOUND" };
    juce::TextButton matrixPageButton { "MATRIX" };
    juce::ToggleButton springToggle { "SPRING" };
    // Declared after springToggle, so it is destroyed first and stops driving the toggle before
    // the toggle goes away.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> springAttachment;
    std::vector<juce::Component*> soundPageComponents;
    std::vector<juce::Component*> matrixPageComponents;
    int currentPage = 0;
    juce::ComboBox presetBox;
    juce::Array<juce::File> userPresetFiles;
    juce::ToggleButton monoToggle { "MONO" };
    // Declared after monoToggle for the same destruction order as springAttachment.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> monoAttachment;
    // Shares the processor's keyboardState rather than keeping its own.
    juce::MidiKeyboardComponent keyboard { processorRef.keyboardState, juce::KeyboardComponentBase::horizontalKeyboard };

    // Non-owning shortcuts into the holders in knobControls; each stays null until its knob is
    // made, and stays valid while the vector keeps that holder's unique_ptr.
    KnobControl* m1Knob = nullptr;
    KnobControl* m2Knob = nullptr;
    KnobControl* m3Knob = nullptr;
    KnobControl* m4Knob = nullptr;
    KnobControl* volumeKnob = nullptr;
    KnobControl* cutoffKnob = nullptr;
    KnobControl* resoKnob = nullptr;
    KnobControl* fenvamtKnob = nullptr;
    KnobControl* fkeyKnob = nullptr;
    KnobControl* driveKnob = nullptr;
    KnobControl* aaKnob = nullptr;
    KnobControl* adKnob = nullptr;
    KnobControl* asKnob = nullptr;
    KnobControl* arKnob = nullptr;
    KnobControl* faKnob = nullptr;
    KnobControl* fdKnob = nullptr;
    KnobControl* fsKnob = nullptr;
    KnobControl* frKnob = nullptr;
    KnobControl* penvamtKnob = nullptr;
    KnobControl* penvtimeKnob = nullptr;
    KnobControl* lforateKnob = nullptr;
    KnobControl* lfodepthKnob = nullptr;
    KnobControl* fxtimeKnob = nullptr;
    KnobControl* tuneKnob = nullptr;
    KnobControl* glideKnob = nullptr;
    KnobControl* bendKnob = nullptr;
    KnobControl* velsensKnob = nullptr;
    KnobControl* spreadKnob = nullptr;
    KnobControl* chaosKnob = nullptr;
    // Non-owning, each pointing at the ComboBox inside a ChoiceControl holder.
    juce::ComboBox* ftypeBox = nullptr;
    juce::ComboBox* lfoshapeBox = nullptr;
    juce::ComboBox* lfodestBox = nullptr;
    juce::ComboBox* wheeldstBox = nullptr;
    juce::ComboBox* lfo2shapeBox = nullptr;
    juce::ComboBox* xyxBox = nullptr;
    juce::ComboBox* xyyBox = nullptr;
    KnobControl* lfo2rateKnob = nullptr;
    KnobControl* rndrateKnob = nullptr;
    KnobControl* xyxamtKnob = nullptr;
    KnobControl* xyyamtKnob = nullptr;

    juce::Rectangle<int> filterPanel, ampEnvPanel, filterEnvPanel, pitchEnvPanel, lfoPanel, performancePanel,
        macroPanel, scopePanel, matrixPanel, lfo2Panel, xyPanel;

    // Starts at -1, a value no array index can take, so the first comparison with the current
    // engine counts as a change.
    int lastEngine = -1;
    juce::String lastPresetName;
    // getRawParameterValue gives nullptr for an unknown id; otherwise this points at the tree's
    // live atomic value, which can be read with a plain load.
    std::atomic<float>* engineValue = processorRef.apvts.getRawParameterValue ("engine");

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorinEditor)
};
} // namespace hv52
