// The processor's fixed answers, bus layouts, preparation and cached parameter pointers.

#include "HalvorinProcessor.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Access = ProcessorTestAccess;

namespace
{
// The value cells behind rawParameterValues, in their order.
const char* const kNamedCellIds[44] = {
    "engine", "m1", "m2", "m3", "m4", "fxtime", "tune", "ftype", "cutoff", "reso", "fenvamt",
    "fkey", "drive", "aa", "ad", "as", "ar", "fa", "fd", "fs", "fr", "penvamt",
    "penvtime", "lforate", "lfodepth", "lfoshape", "lfodest", "glide", "mono", "bend", "wheeldst", "velsens",
    "spread", "chaos", "volume", "lfo2rate", "lfo2shape", "rndrate", "xyx", "xyy", "padx", "pady",
    "xyxamt", "xyyamt"
};

const char* const kXyTargetParameterIds[18] = {
    nullptr, "m1", "m2", "m3", "m4", "cutoff", "reso", "drive", "tune", "fxtime",
    "fenvamt", "penvamt", "penvtime", "lforate", "lfodepth", "spread", "chaos", "volume"
};

// Holds one output bus of the given set and no input bus, so each layout case below differs only
// in its main output.
juce::AudioProcessor::BusesLayout outputLayout (const juce::AudioChannelSet& set)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (set);
    return layout;
}

// Puts every message at sample 0, in the order listed, and runs one processBlock over a fresh
// stereo buffer of numSamples, so a test can drive the MIDI handling without writing buffers
// itself.
void processMidi (HalvorinProcessor& processor, int numSamples, std::initializer_list<juce::MidiMessage> messages)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::MidiBuffer midi;
    for (const auto& m : messages)
        midi.addEvent (m, 0);
    processor.processBlock (buffer, midi);
}
} // namespace

// The same checks run twice, the second time after prepareToPlay at 48000 Hz, so none of these
// answers may depend on preparation. The prepare at the end of the second pass is followed by no
// checks.
TEST (ProcessorTest, GivesItsFixedAnswersBeforeAndAfterPreparation)
{
    HalvorinProcessor processor;
    for (int pass = 0; pass < 2; ++pass)
    {
        // Tags any failure with the pass it came from, since the two passes run the same
        // expectations.
        SCOPED_TRACE (pass == 0 ? "before prepareToPlay" : "after prepareToPlay");
        EXPECT_EQ (processor.getName(), "HALVORIN 52");
        EXPECT_EQ (processor.getTailLengthSeconds(), 10.0);
        EXPECT_TRUE (processor.acceptsMidi());
        EXPECT_FALSE (processor.producesMidi());
        EXPECT_TRUE (processor.hasEditor());
        EXPECT_EQ (processor.getNumPrograms(), 57);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.getCurrentPresetName(), "INIT");
        EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
        processor.prepareToPlay (48000.0, 512);
    }
}

TEST (ProcessorTest, FactoryFunctionMakesTheProcessorWithItsParameterTree)
{
    // createPluginFilter is the entry point a host calls; the unique_ptr owns the result, and the
    // cast proves it really is a HalvorinProcessor.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    auto* processor = dynamic_cast<HalvorinProcessor*> (created.get());
    ASSERT_NE (processor, nullptr);
    // The tree's state type, no undo manager and 165 parameters in all; the scope starts at write
    // index 0 with every slot at 0.
    EXPECT_EQ (processor->apvts.state.getType().toString(), "HALVORIN52");
    EXPECT_EQ (processor->apvts.undoManager, nullptr);
    EXPECT_EQ (processor->getParameters().size(), 165);
    EXPECT_EQ (processor->scopeWriteIndex.load(), 0);
    for (const auto& slot : processor->scopeBuffer)
        EXPECT_EQ (slot.load(), 0.0f);
}

TEST (ProcessorTest, BypassedBlocksAreSilentAndLeaveTheVoicesStill)
{
    HalvorinProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    // Engine 1 and a note at full velocity leave voice 0 running, so a bypass that advanced the
    // voices would show up in its sample counter.
    Access::setParameter (processor, "engine", 1.0f);
    processMidi (processor, 64, { juce::MidiMessage::noteOn (1, 60, 1.0f) });
    const auto counter = Access::voice (processor, 0).sampleCounter;
    const auto scopeIndex = processor.scopeWriteIndex.load();

    // The buffer is filled with 0.5, so a bypass that left the input alone would not read as
    // silence.
    juce::AudioBuffer<float> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, 0.5f);
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);

    // Bypass must zero the output, leave voice 0's sample counter unchanged and write nothing to
    // the scope.
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
    EXPECT_EQ (Access::voice (processor, 0).sampleCounter, counter);
    EXPECT_EQ (processor.scopeWriteIndex.load(), scopeIndex);
}

TEST (ProcessorTest, HasOneStereoOutputBusAndNoInput)
{
    HalvorinProcessor processor;
    // No input bus at all, and one output bus, named "Output", stereo and enabled by default.
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    auto* bus = processor.getBus (false, 0);
    EXPECT_EQ (bus->getName(), "Output");
    EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (bus->isEnabledByDefault());
}

TEST (ProcessorTest, AcceptsExactlyAStereoMainOutput)
{
    HalvorinProcessor processor;
    const struct
    {
        const char* what;
        juce::AudioProcessor::BusesLayout layout;
        bool supported;
    } cases[] = {
        { "stereo", outputLayout (juce::AudioChannelSet::stereo()), true },
        { "mono", outputLayout (juce::AudioChannelSet::mono()), false },
        { "5.1", outputLayout (juce::AudioChannelSet::create5point1()), false },
        { "disabled", outputLayout (juce::AudioChannelSet::disabled()), false },
        { "no output bus", juce::AudioProcessor::BusesLayout {}, false },
    };

    // Only the main output decides: stereo is accepted; mono, 5.1, a disabled bus and a layout
    // with no output bus are refused.
    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.supported) << c.what;

    // Input buses are not looked at.
    auto withInput = outputLayout (juce::AudioChannelSet::stereo());
    withInput.inputBuses.add (juce::AudioChannelSet::create5point1());
    EXPECT_TRUE (processor.isBusesLayoutSupported (withInput));
}

TEST (ProcessorTest, RunsAt44100UntilPreparedAndTakesEachNewRate)
{
    HalvorinProcessor processor;
    // Before any prepareToPlay the processor and every voice run at 44100, and each voice holds
    // its inverse rate as a float.
    EXPECT_EQ (Access::sampleRate (processor), 44100.0);
    for (int i = 0; i < HalvorinProcessor::numVoices; ++i)
    {
        EXPECT_EQ (Access::voice (processor, i).sampleRate, 44100.0f);
        EXPECT_EQ (Access::voice (processor, i).inverseSampleRate, 1.0f / 44100.0f);
    }

    // Each prepare takes the new rate in the processor and in all voices, including a lower rate
    // after higher ones.
    for (double rate : { 48000.0, 96000.0, 22050.0 })
    {
        processor.prepareToPlay (rate, 256);
        EXPECT_EQ (Access::sampleRate (processor), rate);
        for (int i = 0; i < HalvorinProcessor::numVoices; ++i)
        {
            EXPECT_EQ (Access::voice (processor, i).sampleRate, (float) rate);
            EXPECT_EQ (Access::voice (processor, i).inverseSampleRate, 1.0f / (float) rate);
        }
    }
}

TEST (ProcessorTest, PrepareSilencesEveryVoiceAndForgetsHeldNotesButKeepsThePedal)
{
    // After a prepare every voice's amp and filter envelopes are at stage 0 and level 0 and no key
    // is down, and held notes and sustained marks are gone. The pedal, bend, wheel, start and note
    // counters, last frequency and voice 2's note, start order and random state are kept.
    auto processor = std::make_unique<HalvorinProcessor>();
    processor->prepareToPlay (48000.0, 256);

    // Poly notes under the pedal, some released (and so marked), a bend and the wheel.
    processMidi (*processor, 64, { juce::MidiMessage::controllerEvent (1, 64, 127),
                                   juce::MidiMessage::noteOn (1, 60, 1.0f), juce::MidiMessage::noteOn (1, 64, 1.0f),
                                   juce::MidiMessage::noteOn (1, 67, 1.0f), juce::MidiMessage::noteOff (1, 60),
                                   juce::MidiMessage::pitchWheel (1, 12288), juce::MidiMessage::controllerEvent (1, 1, 127) });
    // Held notes are set directly to 60 and 64, so the prepare has a known non-empty list to clear
    // whatever the MIDI left there.
    Access::heldNotes (*processor).assign ({ 60, 64 });
    // Note 60 was released while the pedal was down, so it is marked as sustained rather than
    // released.
    ASSERT_TRUE (Access::sustainedNotes (*processor)[60]);
    ASSERT_TRUE (Access::voice (*processor, 0).isSounding());

    const auto startCounter = Access::voiceStartCounter (*processor);
    const auto noteCounter = Access::noteOnCount (*processor);
    const auto lastFrequency = Access::lastNoteFrequency (*processor);
    const auto voice2Note = Access::voice (*processor, 2).note;
    const auto voice2Order = Access::voice (*processor, 2).startOrder;
    const auto voice2Rng = Access::voice (*processor, 2).rngState;

    processor->prepareToPlay (44100.0, 512);

    for (int i = 0; i < HalvorinProcessor::numVoices; ++i)
    {
        const auto& v = Access::voice (*processor, i);
        EXPECT_EQ (v.ampEnv.stage, 0) << "voice " << i;
        EXPECT_EQ (v.ampEnv.level, 0.0f) << "voice " << i;
        EXPECT_EQ (v.filterEnv.stage, 0) << "voice " << i;
        EXPECT_EQ (v.filterEnv.level, 0.0f) << "voice " << i;
        EXPECT_FALSE (v.keyDown) << "voice " << i;
    }
    EXPECT_TRUE (Access::heldNotes (*processor).empty());
    for (int n = 0; n < 128; ++n)
        EXPECT_FALSE (Access::sustainedNotes (*processor)[n]) << "note " << n;

    // Kept as they were.
    EXPECT_TRUE (Access::sustainPedalDown (*processor));
    // Pitch wheel 12288 is 4096 above the centre 8192, and 4096 / 8192 = 0.5; controller 1 at 127
    // reads as a wheel of 1.0.
    EXPECT_FLOAT_EQ (Access::pitchBend (*processor), 0.5f);
    EXPECT_FLOAT_EQ (Access::modWheel (*processor), 1.0f);
    EXPECT_EQ (Access::voiceStartCounter (*processor), startCounter);
    EXPECT_EQ (Access::noteOnCount (*processor), noteCounter);
    EXPECT_EQ (Access::lastNoteFrequency (*processor), lastFrequency);
    EXPECT_EQ (Access::voice (*processor, 2).note, voice2Note);
    EXPECT_EQ (Access::voice (*processor, 2).startOrder, voice2Order);
    EXPECT_EQ (Access::voice (*processor, 2).rngState, voice2Rng);

    // Nothing sounds after the prepare.
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 128), 0.0f);

    // The pedal held across the prepare still sustains: a note released now is
    // marked and released only when the pedal comes up.
    processMidi (*processor, 64, { juce::MidiMessage::noteOn (1, 72, 1.0f), juce::MidiMessage::noteOff (1, 72) });
    // A reference into voice 0, so it shows that voice's state after each later block.
    const auto& voice = Access::voice (*processor, 0);
    ASSERT_EQ (voice.note, 72);
    EXPECT_TRUE (voice.keyDown);
    // The note is already released, but the pedal held across the prepare keeps its key down and
    // its amp envelope out of stage 4.
    EXPECT_NE (voice.ampEnv.stage, 4);
    processMidi (*processor, 64, { juce::MidiMessage::controllerEvent (1, 64, 0) });
    EXPECT_FALSE (voice.keyDown);
    // Pedal up (controller 64 at 0) releases the marked note: keyDown clears and the amp envelope
    // reaches stage 4.
    EXPECT_EQ (voice.ampEnv.stage, 4);
}

TEST (ProcessorTest, CachesThePointersOfTheParametersItReads)
{
    HalvorinProcessor processor;

    // Each cached cell must be the tree's own atomic for the id at the same position in
    // kNamedCellIds, so a swapped pair of ids fails here.
    for (int i = 0; i < 44; ++i)
    {
        auto* cell = Access::rawParameterValue (processor, i);
        EXPECT_NE (cell, nullptr) << kNamedCellIds[i];
        EXPECT_EQ (cell, processor.apvts.getRawParameterValue (kNamedCellIds[i])) << "cell " << i << " " << kNamedCellIds[i];
    }

    for (int s = 0; s < 10; ++s)
    {
        for (int d = 0; d < 12; ++d)
        {
            // One id for each of the 120 pins, 10 sources by 12 destinations; source 3 and
            // destination 11 give "mx3_11".
            const auto id = "mx" + std::to_string (s) + "_" + std::to_string (d);
            auto* cell = Access::pinValue (processor, s, d);
            EXPECT_NE (cell, nullptr) << id;
            EXPECT_EQ (cell, processor.apvts.getRawParameterValue (id)) << id;
        }
    }

    EXPECT_EQ (Access::xyTargetParameter (processor, 0), nullptr);
    for (int t = 1; t < 18; ++t)
    {
        auto* p = Access::xyTargetParameter (processor, t);
        ASSERT_NE (p, nullptr) << "target " << t;
        EXPECT_EQ (p->paramID, kXyTargetParameterIds[t]) << "target " << t;
    }
    // Target 17 is the volume parameter itself, compared with the object the tree returns for
    // "volume".
    EXPECT_EQ (Access::xyTargetParameter (processor, 17), processor.apvts.getParameter ("volume"));
}

// changeProgramName leaves the name as it was: program 3 keeps its old name, which was never
// "Renamed".
TEST (ProcessorTest, ChangeProgramNameChangesNoName)
{
    HalvorinProcessor processor;
    const auto before = processor.getProgramName (3);
    processor.changeProgramName (3, "Renamed");
    EXPECT_EQ (processor.getProgramName (3), before);
    EXPECT_NE (before, "Renamed");
}
