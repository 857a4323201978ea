// The palette's group accents and the knob and choice-box makers with their parameter bindings.

#include "EditorTestSupport.h"

#include <thread>

using namespace hv52;
using namespace hv52test;

namespace
{
// Counts change gestures on one parameter.
struct GestureRecorder : juce::AudioProcessorParameter::Listener
{
    // Registers itself on construction and removes itself on destruction, so a recorder must be
    // destroyed before the parameter it watches; each test keeps it on the stack inside the
    // fixture's lifetime.
    explicit GestureRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureRecorder() override { parameter.removeListener (this); }

    // Value changes are ignored: only gesture begins and ends are counted.
    void parameterValueChanged (int, float) override {}
    // Each begin adds one to begins and each end adds one to ends, so a single drag should leave
    // one of each.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0;
    int ends = 0;
};

// Snapshots every parameter's normalised 0..1 value in the processor's own parameter order, so two
// snapshots compare element by element and differ only if some parameter was written in between.
std::vector<float> allParameterValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());

    return values;
}

// Writes a parameter from another thread, as a host's automation would.
void setFromOtherThread (juce::RangedAudioParameter& p, float value)
{
    // The lambda turns the real-world value into the normalised 0..1 value before writing it. join
    // returns only after the write, so whatever the write posted to the message loop is already
    // queued when the caller dispatches pending messages.
    std::thread writer ([&p, value] { p.setValueNotifyingHost (p.convertTo0to1 (value)); });
    writer.join();
}
} // namespace

TEST (Palette, CategoryColourGivesTheGroupAccentAndGreenBeyond)
{
    // Groups 0 to 3 give magenta, amber, cyan and green, and any other group, such as 4 or -1,
    // falls back to green. The integer divisions are computed before the call: 11 / 3 is 3 (green)
    // and 8 / 3 is 2 (cyan), the same division by three the window uses to turn an engine index
    // into its group.
    const struct
    {
        int group;
        juce::uint32 argb;
    } cases[] = { { 0, 0xffff2bd6 }, { 1, 0xffffb000 }, { 2, 0xff00e5ff }, { 3, 0xff39ff88 },
                  { 4, 0xff39ff88 }, { -1, 0xff39ff88 }, { 11 / 3, 0xff39ff88 }, { 8 / 3, 0xff00e5ff } };

    for (const auto& c : cases)
        EXPECT_EQ (categoryColour (c.group).getARGB(), c.argb) << "group " << c.group;
}

using ControlHolders = EditorFixture;

TEST_F (ControlHolders, KnobIsARotaryKnobWithItsCaptionAboveItInChildOrder)
{
    // The knob is created and bound to the "cutoff" parameter in one call.
    auto* knob = EditorTestAccess::makeKnob (*editor, "cutoff", "CUTOFF", kAccentCyan);
    auto& slider = knob->slider;

    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (slider.isTextBoxEditable());
    EXPECT_EQ (slider.getTextBoxWidth(), 70);
    EXPECT_EQ (slider.getTextBoxHeight(), 14);

    const auto rotary = slider.getRotaryParameters();
    // JUCE measures rotary angles clockwise from twelve o'clock, so 1.2π to 2.8π is a 288-degree
    // sweep that leaves a 72-degree gap centred on six o'clock.
    EXPECT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.2f);
    EXPECT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.8f);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_EQ (slider.findColour (juce::Slider::rotarySliderFillColourId, false), kAccentCyan);

    EXPECT_EQ (knob->caption.getText(), "CUTOFF");
    EXPECT_EQ (knob->caption.getJustificationType(), juce::Justification::centred);

    // Later children are drawn in front of earlier ones, so the caption must come directly after
    // its slider in child order.
    const int sliderIndex = editor->getIndexOfChildComponent (&slider);
    ASSERT_GE (sliderIndex, 0);
    EXPECT_EQ (editor->getIndexOfChildComponent (&knob->caption), sliderIndex + 1);
    EXPECT_TRUE (slider.isVisible());
    EXPECT_TRUE (knob->caption.isVisible());

    // The binding gives the knob the parameter's range, skew and default.
    EXPECT_EQ (slider.getMinimum(), 20.0);
    EXPECT_EQ (slider.getMaximum(), 20000.0);
    // The skew is compared with a tolerance because it is stored as a double derived from the
    // parameter's range.
    EXPECT_NEAR (slider.getSkewFactor(), 0.3, 1.0e-6);
    EXPECT_EQ (slider.getDoubleClickReturnValue(), 12000.0);
    EXPECT_EQ (slider.getValue(), 12000.0);
    // knobControls owns its knobs, and each new knob is appended at the end.
    EXPECT_EQ (EditorTestAccess::knobControls (*editor).back().get(), knob);
}

TEST_F (ControlHolders, KnobFollowsHostChangesFromAnyThread)
{
    auto* knob = EditorTestAccess::makeKnob (*editor, "cutoff", "CUTOFF", kAccentCyan);

    // Written from the test's own thread, the knob follows at once, without any message dispatch.
    setParameter ("cutoff", 440.0f);
    EXPECT_NEAR (knob->slider.getValue(), 440.0, 0.01);

    // From another thread the update arrives through the message loop: the write has queued it
    // by the time the thread ends.
    setFromOtherThread (parameter ("cutoff"), 5000.0f);
    dispatchPendingMessages();
    EXPECT_NEAR (knob->slider.getValue(), 5000.0, 0.5);
}

TEST_F (ControlHolders, DraggingTheKnobWritesTheParameterInOneGesture)
{
    auto* knob = EditorTestAccess::makeKnob (*editor, "reso", "RESO", kAccentCyan);
    // The editor and slider are given sizes so that the point (40, 40) falls inside the 80 by 94
    // slider.
    editor->setSize (200, 120);
    knob->slider.setBounds (10, 10, 80, 94);

    DesktopWindow window (*editor);
    Mouse mouse (*editor);
    // Created after the window and mouse, so only the drag's gestures are counted.
    GestureRecorder gestures (parameter ("reso"));

    // 40 pixels up over the default 250-pixel drag extent.
    mouse.drag (knob->slider, { 40.0f, 40.0f }, { 40.0f, 0.0f });

    // reso starts at its default of 0.2, and 40 pixels of the 250-pixel extent adds 0.16 of the
    // range, giving about 0.36.
    EXPECT_NEAR (parameterValue ("reso"), 0.2f + 40.0f / 250.0f, 0.01f);
    // The whole drag, however many mouse moves it contains, must form exactly one begin and one
    // end.
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST_F (ControlHolders, DoubleClickReturnsTheKnobToTheParameterDefault)
{
    auto* knob = EditorTestAccess::makeKnob (*editor, "reso", "RESO", kAccentCyan);
    editor->setSize (200, 120);
    knob->slider.setBounds (10, 10, 80, 94);
    // Moving reso away from its default makes the effect of the double-click visible.
    setParameter ("reso", 0.9f);

    DesktopWindow window (*editor);
    Mouse mouse (*editor);
    mouse.doubleClick (knob->slider, { 40.0f, 40.0f });

    // The double-click writes the default back to the parameter, not only to the slider.
    EXPECT_FLOAT_EQ (parameterValue ("reso"), 0.2f);
    EXPECT_FLOAT_EQ ((float) knob->slider.getValue(), 0.2f);
}

TEST_F (ControlHolders, ChoiceBoxNumbersItsItemsFromOneAndBindsTheChoiceIndex)
{
    auto* box = EditorTestAccess::makeChoiceBox (*editor, "ftype", toStringArray (kFilterTypeNames));

    ASSERT_EQ (box->getNumItems(), 5);
    for (int i = 0; i < 5; ++i)
    {
        // ComboBox reserves item ID 0 for "nothing selected", so choice index i is shown as item
        // ID i + 1.
        EXPECT_EQ (box->getItemId (i), i + 1);
        EXPECT_EQ (box->getItemText (i), kFilterTypeNames[i]);
    }

    EXPECT_EQ (box->getName(), "");
    EXPECT_TRUE (box->isVisible());
    EXPECT_EQ (box->getParentComponent(), editor.get());
    EXPECT_EQ (&EditorTestAccess::choiceControls (*editor).back()->box, box);

    // The default "LP 24" (index 1) shows as item 2.
    EXPECT_EQ (box->getSelectedId(), 2);

    // Selecting index 2 (ID 3) writes choice index 2 as the parameter's real value.
    box->setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (parameterValue ("ftype"), 2.0f);

    // Choice index 4 shows as ID 5.
    setParameter ("ftype", 4.0f);
    EXPECT_EQ (box->getSelectedId(), 5);

    // Choice index 0 written from another thread shows as ID 1 only after the queued update is
    // dispatched.
    setFromOtherThread (parameter ("ftype"), 0.0f);
    dispatchPendingMessages();
    EXPECT_EQ (box->getSelectedId(), 1);
}

TEST_F (ControlHolders, UnknownIdentifierLeavesWorkingUnboundControls)
{
    // Neither identifier names a parameter, yet both makers still return a control with its
    // caption and items.
    auto* knob = EditorTestAccess::makeKnob (*editor, "nosuchknob", "LOOSE", kAccentAmber);
    auto* box = EditorTestAccess::makeChoiceBox (*editor, "nosuchbox", { "A", "B", "C" });
    ASSERT_NE (knob, nullptr);
    ASSERT_NE (box, nullptr);

    EXPECT_EQ (knob->caption.getText(), "LOOSE");
    EXPECT_EQ (knob->slider.getParentComponent(), editor.get());
    EXPECT_EQ (box->getNumItems(), 3);

    // Taken before any interaction so that later comparisons prove no parameter was written.
    const auto before = allParameterValues (processor);

    editor->setSize (200, 200);
    knob->slider.setBounds (10, 10, 80, 94);
    {
        DesktopWindow window (*editor);
        Mouse mouse (*editor);
        const auto valueBefore = knob->slider.getValue();
        mouse.drag (knob->slider, { 40.0f, 40.0f }, { 40.0f, 0.0f });
        EXPECT_GT (knob->slider.getValue(), valueBefore) << "an unbound knob still turns";
    }

    box->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (box->getSelectedId(), 3);
    EXPECT_EQ (allParameterValues (processor), before) << "an unbound control wrote a parameter";

    // Host changes reach no unbound control.
    const auto knobValue = knob->slider.getValue();
    // Real parameters are written and messages dispatched; the unbound knob and box must keep
    // their own values.
    setParameter ("reso", 0.77f);
    setParameter ("ftype", 0.0f);
    dispatchPendingMessages();
    EXPECT_EQ (knob->slider.getValue(), knobValue);
    EXPECT_EQ (box->getSelectedId(), 3);
}
