// What a host sees of the built VST3: loaded through JUCE's own VST3 hosting, as a DAW does.

#include "MessageLoop.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <vector>

#if JUCE_LINUX
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
#endif

#ifndef HV52_EXPECTED_VENDOR
 #error "HV52_EXPECTED_VENDOR must name the vendor the build gives the plug-in"
#endif

namespace
{
using hv52host::NoteEvent;

// The plug-in's own parameters: the 45 named ones plus one matrix pin for each of the 10 sources ×
// 12 destinations, 45 + 120 = 165.
constexpr int numOwnParameters = 165;
// The count the host's program list must report, also the divisor base for the program-change
// parameter (56 steps between 0 and 1).
constexpr int numPrograms = 57;
constexpr double sampleRate = 48000.0;
// Samples per processing block; the chord's note offsets 300 and 700 are chosen against it.
constexpr int blockSize = 512;

// Expected names of the first 45 parameters, in the order the host must list them.
const char* const kNamedParameterNames[] = {
    "Engine", "Macro 1", "Macro 2", "Macro 3", "Macro 4", "FX Time", "Tune", "Filter Type", "Cutoff",
    "Resonance", "Filter Env Amount", "Filter Key Track", "Drive", "Amp Attack", "Amp Decay", "Amp Sustain",
    "Amp Release", "Filter Attack", "Filter Decay", "Filter Sustain", "Filter Release", "Pitch Env Amount",
    "Pitch Env Time", "LFO Rate", "LFO Depth", "LFO Shape", "LFO Dest", "Glide", "Mono", "Bend Range",
    "Wheel Dest", "Velocity", "Stereo Spread", "Chaos", "Volume", "LFO2 Rate", "LFO2 Shape", "Random Rate",
    "XY X Target", "XY Y Target", "Pad X", "Pad Y", "XY X Range", "XY Y Range", "XY Spring"
};

const char* const kMatrixSources[] = { "LFO 1", "LFO 2", "RANDOM", "AMP ENV", "FILT ENV",
                                       "VELOCITY", "KEY", "WHEEL", "JOY X", "JOY Y" };

// Destinations vary fastest within a source, so pin names run "Pin LFO 1 > MACRO 1", "Pin LFO 1 >
// MACRO 2", and so on, up to "Pin JOY Y > L2 RATE".
const char* const kMatrixDestinations[] = { "MACRO 1", "MACRO 2", "MACRO 3", "MACRO 4", "CUTOFF", "RESO",
                                            "DRIVE", "PITCH", "AMP", "PAN", "L1 RATE", "L2 RATE" };

// Indexed by engine choice: entry i is the text the Engine parameter must show at normalised value
// i / 11.
const char* const kEngineNames[] = { "LASER ZAP", "SIREN", "TELEPORT", "RISER", "IMPACT", "REVERSE SWELL",
                                     "ROBOT VOICE", "ALIEN COMMS", "BIO MACHINE", "GLITCH", "STORM", "FIRE & WATER" };

// Builds all 165 expected names, the named ones first and then the pins in source-major order, so
// index 45 is "Pin LFO 1 > MACRO 1".
juce::StringArray expectedOwnParameterNames()
{
    juce::StringArray names (kNamedParameterNames, (int) std::size (kNamedParameterNames));

    for (auto* source : kMatrixSources)
        for (auto* destination : kMatrixDestinations)
            names.add (juce::String ("Pin ") + source + " > " + destination);

    return names;
}

// Three overlapping notes, two of them starting part-way into a block, all released after one second.
std::vector<NoteEvent> testChord()
{
    // The 300 offset falls inside the first 512-sample block; 700 falls in the second block (512
    // to 1023) at offset 188. Each note-off sits at sample 48000, one second at 48 kHz.
    return { { 0, 48, 0.8f }, { 300, 60, 1.0f }, { 700, 67, 0.5f },
             { 48000, 48, 0.0f }, { 48000, 60, 0.0f }, { 48000, 67, 0.0f } };
}

// 72000 samples is 1.5 s at 48 kHz, so half a second of release follows the note-offs at 48000.
constexpr int testLength = 72000;

// Decides whether editor tests can run at all.
bool displayAvailable()
{
   #if JUCE_LINUX
    // On Linux an unset or empty DISPLAY answers false here, so JUCE's Desktop is only asked when
    // a display is named.
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        return false;
   #endif
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

} // namespace

namespace
{
using hv52test::dispatchPendingMessages;
using hv52test::pumpUntil;

// True once the screen pixel at the position is not black. The hosting window paints itself
// black, so anything else inside the plug-in's view is the plug-in's own drawing. Only X is
// read this way; elsewhere the answer is always true.
bool screenPixelIsDrawn (juce::Point<int> position)
{
   #if JUCE_LINUX
    // Opened once on the first call and kept for the rest of the process, so repeated polling from
    // pumpUntil does not reconnect each time.
    static Display* const display = XOpenDisplay (nullptr);
    // With no connection the check cannot read pixels, so it answers true and the wait ends at
    // once instead of timing out.
    if (display == nullptr)
        return true;

    // Reads a single pixel at global coordinates from the root window, so the probe must already
    // be converted from editor-local coordinates.
    auto* image = XGetImage (display, DefaultRootWindow (display), position.x, position.y, 1, 1, AllPlanes, ZPixmap);
    // A failed read counts as not drawn yet, so the caller keeps pumping and reading.
    if (image == nullptr)
        return false;

    const auto pixel = XGetPixel (image, 0, 0);
    XDestroyImage (image);
    // Only the low 24 bits are compared with zero, so any higher bits in the value do not make a
    // black pixel look drawn.
    return (pixel & 0xffffff) != 0;
   #else
    juce::ignoreUnused (position);
    return true;
   #endif
}


class HostedPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = load();
        ASSERT_NE (plugin, nullptr);
    }

    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void; callers assert on the returned pointer themselves.
    static std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = hv52host::loadPlugin (error, sampleRate, blockSize);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    juce::AudioProcessorParameter* parameter (const juce::String& name) const
    {
        // Looks the parameter up on the fixture's instance; returns whatever the helper gives for
        // an unknown name, which the tests check against nullptr before use.
        return hv52host::findParameter (*plugin, name);
    }

    // Loaded anew for each test in SetUp, so no test sees another's parameter or program changes.
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

//==============================================================================
TEST (HostScan, DescribesAStereoInstrument)
{
    juce::String error;
    const auto description = hv52host::scanPlugin (error);
    ASSERT_NE (description, nullptr) << error;

    EXPECT_EQ (description->name, "HALVORIN 52");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_EQ (description->manufacturerName, HV52_EXPECTED_VENDOR);
    EXPECT_EQ (description->version, "1.0.0");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_TRUE (description->category.contains ("Instrument")) << description->category;
    EXPECT_TRUE (description->category.contains ("Synth")) << description->category;
    EXPECT_EQ (description->numInputChannels, 0);
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST_F (HostedPluginTest, HasOneStereoOutputAndMidi)
{
    EXPECT_EQ (plugin->getName(), "HALVORIN 52");
    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin->getBus (false, 0)->isEnabled());
    EXPECT_TRUE (plugin->acceptsMidi());
    // The wrapper publishes a MIDI output bus that echoes the block's MIDI.
    EXPECT_TRUE (plugin->producesMidi());
}

//==============================================================================
TEST_F (HostedPluginTest, ParametersInLayoutOrderThenTheWrappersOwn)
{
    const auto& parameters = plugin->getParameters();
    const auto expected = expectedOwnParameterNames();
    ASSERT_EQ (expected.size(), numOwnParameters);

    // 16 × 130 = 2080 extra parameters, named from "MIDI CC 0|0" to "MIDI CC 15|129".
    constexpr int numMidiControllerParameters = 16 * 130;
    // The own parameters, then Bypass and Program, then the MIDI controller block: 165 + 2 + 2080
    // = 2247.
    ASSERT_EQ (parameters.size(), numOwnParameters + 2 + numMidiControllerParameters);

    for (int i = 0; i < numOwnParameters; ++i)
    {
        EXPECT_EQ (parameters[i]->getName (1024), expected[i]) << "parameter " << i + 1;
        // Indices 45 to 164 are the pins; the host must see them as not automatable while the 45
        // named parameters are.
        const bool isPin = i >= 45;
        EXPECT_EQ (parameters[i]->isAutomatable(), ! isPin) << expected[i];
    }

    EXPECT_EQ (parameters[numOwnParameters]->getName (1024), "Bypass");
    EXPECT_EQ (plugin->getBypassParameter(), parameters[numOwnParameters]);
    EXPECT_EQ (parameters[numOwnParameters + 1]->getName (1024), "Program");
    EXPECT_EQ (parameters[numOwnParameters + 2]->getName (1024), "MIDI CC 0|0");
    EXPECT_EQ (parameters.getLast()->getName (1024), "MIDI CC 15|129");
}

TEST_F (HostedPluginTest, ShowsDefaultsAndParsesTextTheWayTheHostAsks)
{
    struct Case
    {
        const char* name;
        const char* text;
    };

    const Case defaults[] = {
        { "Engine", "LASER ZAP" },   { "Filter Type", "LP 24" },  { "Volume", "-6.0 dB" },
        { "Cutoff", "12.00 kHz" },   { "Amp Attack", "5 ms" },     { "FX Time", "4.00 s" },
        { "Stereo Spread", "30%" },  { "Bend Range", "12.0 st" },  { "Macro 1", "0.50" },
        { "XY Y Target", "MACRO 2" }, { "LFO2 Rate", "0.7 Hz" },   { "Pin JOY Y > L2 RATE", "0" },
    };

    for (const auto& c : defaults)
    {
        auto* p = parameter (c.name);
        ASSERT_NE (p, nullptr) << c.name;
        // Compares the host-formatted text, so both the default value and the plug-in's text
        // formatting are checked.
        EXPECT_EQ (p->getCurrentValueAsText(), c.text) << c.name;
        // Float comparison with ULP tolerance, since the host's normalised value and default can
        // differ by rounding.
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue()) << c.name;
    }

    // Text entry takes the leading number in the parameter's own unit, limited to the range.
    struct Entry
    {
        const char* name;
        const char* typed;
        const char* shown;
    };

    const Entry entries[] = {
        { "Volume", "-3 dB", "-3.0 dB" },
        { "Cutoff", "2.5 kHz", "20.0 Hz" }, // 2.5 Hz, limited to 20
        { "Pin AMP ENV > AMP", "2", "2" },
    };

    for (const auto& e : entries)
    {
        auto* p = parameter (e.name);
        ASSERT_NE (p, nullptr) << e.name;
        hv52host::setParameterFromText (*p, e.typed);
        EXPECT_EQ (p->getCurrentValueAsText(), e.shown) << e.name;
    }
}

//==============================================================================
TEST_F (HostedPluginTest, ListsTheFactoryPrograms)
{
    ASSERT_EQ (plugin->getNumPrograms(), numPrograms);
    EXPECT_EQ (plugin->getProgramName (0), "INIT");
    EXPECT_EQ (plugin->getProgramName (3), "Death Ray");
    EXPECT_EQ (plugin->getProgramName (13), "Tension Rise 4s");
    EXPECT_EQ (plugin->getProgramName (56), "Velocity Robot");
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
}

TEST_F (HostedPluginTest, SelectingAProgramSetsEveryParameter)
{
    auto* volume = parameter ("Volume");
    auto* engine = parameter ("Engine");
    auto* cutoff = parameter ("Cutoff");
    auto* fxTime = parameter ("FX Time");
    auto* program = parameter ("Program");
    ASSERT_TRUE (volume != nullptr && engine != nullptr && cutoff != nullptr && fxTime != nullptr && program != nullptr);
    ASSERT_EQ (plugin->getNumPrograms(), numPrograms);
    // Prepared before program changes so the changes can be taken up the way they are during
    // playback.
    plugin->prepareToPlay (sampleRate, blockSize);

    // Through the host's program list.
    plugin->setCurrentProgram (15);
    hv52host::letHostCatchUp (*plugin);
    EXPECT_EQ (plugin->getCurrentProgram(), 15);
    EXPECT_EQ (volume->getCurrentValueAsText(), "1.0 dB");
    EXPECT_EQ (engine->getCurrentValueAsText(), "RISER");
    EXPECT_EQ (fxTime->getCurrentValueAsText(), "6.00 s");
    EXPECT_EQ (cutoff->getCurrentValueAsText(), "18.00 kHz");
    EXPECT_EQ (parameter ("Tune")->getCurrentValueAsText(), "0.0 st");

    // Through the program-change parameter, as host automation moves it. The program
    // replaces the whole sound, so an unlisted parameter goes back to its default.
    hv52host::setParameterFromText (*volume, "-20");
    hv52host::letHostCatchUp (*plugin);
    // 57 programs spread over 0..1 in steps of 1/56, so 3/56 selects program 3.
    program->setValueNotifyingHost (3.0f / (float) (numPrograms - 1));
    hv52host::letHostCatchUp (*plugin);
    EXPECT_EQ (plugin->getCurrentProgram(), 3);
    EXPECT_EQ (engine->getCurrentValueAsText(), "LASER ZAP");
    EXPECT_EQ (volume->getCurrentValueAsText(), "-13.7 dB");
    EXPECT_EQ (cutoff->getCurrentValueAsText(), "9.00 kHz");
    EXPECT_EQ (fxTime->getCurrentValueAsText(), "4.00 s");

    // "INIT" puts every parameter back to its default.
    hv52host::setParameterFromText (*parameter ("Pin LFO 1 > MACRO 1"), "3");
    hv52host::letHostCatchUp (*plugin);
    plugin->setCurrentProgram (0);
    hv52host::letHostCatchUp (*plugin);
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    const auto& parameters = plugin->getParameters();
    // Only the plug-in's own 165 parameters are compared; Bypass, Program and the MIDI controller
    // entries are not.
    for (int i = 0; i < numOwnParameters; ++i)
        EXPECT_FLOAT_EQ (parameters[i]->getValue(), parameters[i]->getDefaultValue()) << parameters[i]->getName (1024);
}

//==============================================================================
class HostEngineTest : public HostedPluginTest,
                       public ::testing::WithParamInterface<int>
{
};

TEST_P (HostEngineTest, PlaysFiniteBoundedSound)
{
    // Ranges over 0 to 11, one run per entry in kEngineNames.
    const auto engineIndex = GetParam();
    auto* engine = parameter ("Engine");
    ASSERT_NE (engine, nullptr);

    // Index / 11 puts engine 0 at 0.0 and engine 11 at 1.0; engine 1 lands at about 0.0909.
    engine->setValueNotifyingHost ((float) engineIndex / 11.0f);
    EXPECT_EQ (engine->getCurrentValueAsText(), kEngineNames[engineIndex]);

    plugin->prepareToPlay (sampleRate, blockSize);
    // The same chord and length in every run, so a silent or clipping engine is the only
    // difference between passes and failures.
    const auto summary = hv52host::summarise (hv52host::renderNotes (*plugin, testChord(), testLength, blockSize));

    EXPECT_TRUE (summary.allFinite);
    EXPECT_GT (summary.peak, 1.0e-3f) << "silent";
    // A peak above 1.0 would be full-scale clipping in the float output.
    EXPECT_LE (summary.peak, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (AllEngines, HostEngineTest, ::testing::Range (0, 12),
                          [] (const ::testing::TestParamInfo<int>& info)
                          {
                              // Test names may only hold letters, digits and underscores, so only
                              // capitals survive: "FIRE & WATER" becomes "FIREWATER", "LASER ZAP"
                              // becomes "LASERZAP".
                              return juce::String (kEngineNames[info.param])
                                  .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                  .toStdString();
                          });

TEST_F (HostedPluginTest, EngineChosenByTheHostReachesTheSound)
{
    // A second instance so both engines render from the same untouched starting state; the
    // fixture's own instance stays at its default, LASER ZAP.
    auto other = load();
    ASSERT_NE (other, nullptr);
    auto* otherEngine = hv52host::findParameter (*other, "Engine");
    ASSERT_NE (otherEngine, nullptr);
    // 1/11 is engine index 1, SIREN.
    otherEngine->setValueNotifyingHost (1.0f / 11.0f);

    plugin->prepareToPlay (sampleRate, blockSize);
    other->prepareToPlay (sampleRate, blockSize);
    const auto laserZap = hv52host::renderNotes (*plugin, testChord(), testLength, blockSize);
    const auto siren = hv52host::renderNotes (*other, testChord(), testLength, blockSize);

    bool differ = false;
    // Stops at the first differing sample on either channel; identical buffers leave differ false.
    for (int channel = 0; channel < 2 && ! differ; ++channel)
        for (int i = 0; i < testLength && ! differ; ++i)
            differ = laserZap.getSample (channel, i) != siren.getSample (channel, i);

    EXPECT_TRUE (differ);
}

TEST_F (HostedPluginTest, BypassedByTheHostIsSilentUntilReleased)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    plugin->prepareToPlay (sampleRate, blockSize);

    bypass->setValueNotifyingHost (1.0f);
    // The peak must be exactly zero, not merely quiet, while bypass is on.
    EXPECT_EQ (hv52host::summarise (hv52host::renderNotes (*plugin, testChord(), testLength, blockSize)).peak, 0.0f);

    bypass->setValueNotifyingHost (0.0f);
    // Releasing bypass on the same instance must bring the sound back.
    EXPECT_GT (hv52host::summarise (hv52host::renderNotes (*plugin, testChord(), testLength, blockSize)).peak, 1.0e-3f);
}

TEST_F (HostedPluginTest, ReportsNoLatencyAndATenSecondTail)
{
    plugin->prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 10.0);
}

//==============================================================================
TEST_F (HostedPluginTest, StateRestoresIntoAFreshInstance)
{
    auto* volume = parameter ("Volume");
    auto* pin = parameter ("Pin LFO 1 > CUTOFF");
    auto* macro = parameter ("Macro 2");
    ASSERT_TRUE (volume != nullptr && pin != nullptr && macro != nullptr);
    plugin->prepareToPlay (sampleRate, blockSize);

    // Program 3 is chosen first so the restored instance must bring back both the program number
    // and the edits made on top of it.
    plugin->setCurrentProgram (3);
    hv52host::letHostCatchUp (*plugin);
    hv52host::setParameterFromText (*volume, "-2.5");
    hv52host::setParameterFromText (*pin, "2");
    hv52host::setParameterFromText (*macro, "0.13");

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->prepareToPlay (sampleRate, blockSize);
    // The state is applied after prepareToPlay, the same order the original saw before saving.
    restored->setStateInformation (state.getData(), (int) state.getSize());
    hv52host::letHostCatchUp (*restored);

    EXPECT_EQ (restored->getCurrentProgram(), 3);
    EXPECT_EQ (hv52host::findParameter (*restored, "Volume")->getCurrentValueAsText(), "-2.5 dB");
    EXPECT_EQ (hv52host::findParameter (*restored, "Cutoff")->getCurrentValueAsText(), "9.00 kHz");

    const auto& original = plugin->getParameters();
    const auto& copy = restored->getParameters();
    ASSERT_EQ (original.size(), copy.size());
    // Exact per-parameter comparison up to float tolerance over the own parameters only; the sizes
    // are asserted equal first.
    for (int i = 0; i < numOwnParameters; ++i)
        EXPECT_FLOAT_EQ (copy[i]->getValue(), original[i]->getValue()) << original[i]->getName (1024);

    // The original renders first and the copy second, each on its own instance, so shared state
    // between the two cannot make them match.
    const auto expected = hv52host::renderNotes (*plugin, testChord(), testLength, blockSize);
    const auto actual = hv52host::renderNotes (*restored, testChord(), testLength, blockSize);

    EXPECT_GT (hv52host::summarise (expected).peak, 1.0e-3f);
    int firstDifference = -1;
    // Records the sample index of the first mismatch on either channel; -1 means the outputs match
    // bit for bit.
    for (int channel = 0; channel < 2 && firstDifference < 0; ++channel)
        for (int i = 0; i < testLength && firstDifference < 0; ++i)
            if (actual.getSample (channel, i) != expected.getSample (channel, i))
                firstDifference = i;

    EXPECT_EQ (firstDifference, -1) << "first differing sample";
}

// A restore puts every parameter exactly where the saved state says, as the host reads it back,
// whatever the host had set in between: also a switch or a choice left at a fraction between
// two of its steps, as automation curves and validators leave them.
TEST_F (HostedPluginTest, RestoreSetsEveryParameterExactlyWhateverTheHostSetBefore)
{
    plugin->prepareToPlay (sampleRate, blockSize);
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), numOwnParameters);

    // Fixed seed so every run sets the same fractions and a failure can be reproduced.
    juce::Random random (165);
    auto setRandomFractions = [&]
    {
        for (int i = 0; i < numOwnParameters; ++i)
            parameters[i]->setValueNotifyingHost (random.nextFloat());
        hv52host::renderNotes (*plugin, {}, blockSize);   // the processor takes the changes in a block
    };
    auto ownValues = [&]
    {
        std::vector<float> values;
        for (int i = 0; i < numOwnParameters; ++i)
            values.push_back (parameters[i]->getValue());
        return values;
    };
    auto restore = [&] (const juce::MemoryBlock& block)
    {
        plugin->setStateInformation (block.getData(), (int) block.getSize());
        hv52host::letHostCatchUp (*plugin);
    };

    // A saved state holds each value on its parameter's own steps; the first restore shows the
    // host those values.
    setRandomFractions();
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    restore (state);
    // The expected values are those the host reads after the first restore, not the random
    // fractions set before saving.
    const auto expected = ownValues();

    // Three rounds, each with fresh random fractions, so a restore that only works from some
    // starting values still fails.
    for (int round = 0; round < 3; ++round)
    {
        setRandomFractions();
        restore (state);
        const auto restored = ownValues();
        for (int i = 0; i < numOwnParameters; ++i)
            EXPECT_EQ (restored[(size_t) i], expected[(size_t) i]) << parameters[i]->getName (1024) << ", round " << round;
    }
}

//==============================================================================
class HostEditorTest : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        // Skips before loading, so no plug-in is loaded on a machine without a display.
        if (! displayAvailable())
            GTEST_SKIP() << "no display";

        HostedPluginTest::SetUp();
    }

    // Shows the hosted editor in a window, lets the plug-in draw, then closes it the
    // way a host does; returns the size the editor had while shown.
    juce::Rectangle<int> openAndClose()
    {
        EXPECT_TRUE (plugin->hasEditor());
        // The test owns the editor; the processor keeps it as its active editor until the editor
        // is deleted.
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());

        if (editor == nullptr)
        {
            ADD_FAILURE() << "no editor";
            return {};
        }

        EXPECT_EQ (plugin->getActiveEditor(), editor.get());
        juce::Rectangle<int> shownBounds;

        {
            // Black background with no title-bar buttons; screenPixelIsDrawn relies on that black
            // to tell the plug-in's drawing apart.
            juce::DocumentWindow window ("HALVORIN 52", juce::Colours::black, 0);
            // Non-owned, so the window never deletes the editor; true makes the window take the
            // editor's size.
            window.setContentNonOwned (editor.get(), true);
            window.setVisible (true);

            EXPECT_TRUE (editor->isShowing());
            EXPECT_NE (editor->getPeer(), nullptr);
            shownBounds = editor->getLocalBounds();

            // The plug-in draws in its own time, driven through the host's message loop; a point
            // of its background near the top right shows when it has.
            const auto probe = editor->localPointToGlobal (juce::Point<int> (shownBounds.getWidth() - 79, 70));
            // Converted to global coordinates because the pixel is read from the root window.
            EXPECT_TRUE (pumpUntil ([probe] { return screenPixelIsDrawn (probe); })) << "the plug-in never drew";
            // Handles what the drawing queued before the window is hidden.
            dispatchPendingMessages();

            window.setVisible (false);
            // The content is detached before the window goes out of scope, so the editor outlives
            // the window and is deleted only by the reset below.
            window.clearContentComponent();
        }

        // The hosted view tells its processor (editorBeingDeleted) when it goes.
        editor.reset();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        // Whatever the close queued runs before the plug-in goes.
        dispatchPendingMessages();
        // The bounds recorded while the editor was showing, since after the close it has no window
        // to measure.
        return shownBounds;
    }
};

TEST_F (HostEditorTest, OpensInAWindowAndClosesCleanly)
{
    const auto bounds = openAndClose();

    // The hosting window starts at 10 x 10 and takes the plug-in view's own size.
    EXPECT_GT (bounds.getWidth(), 10);
    // Larger than 10 × 10 in both directions shows the window took the view's size rather than
    // staying at its start.
    EXPECT_GT (bounds.getHeight(), 10);

    // Opening again after a close works too.
    EXPECT_EQ (openAndClose(), bounds);
}

TEST_F (HostEditorTest, HasTheFixedWindowSize)
{
    const auto bounds = openAndClose();
    // The editor must come up at exactly 1200 × 880.
    EXPECT_EQ (bounds.getWidth(), 1200);
    EXPECT_EQ (bounds.getHeight(), 880);
}
} // namespace
