/*
 * Exposes the instrument to the host as a stereo-only, MIDI-driven processor and manages its
 * factory programs. The constructor resolves each named parameter, each matrix pin and each XY
 * target once, storing pointers so later reads need no lookup by identifier. prepareToPlay hands
 * each voice the new rate and clears all note state. Program changes run under presetLock, setting
 * the program index, the sound's name and then every parameter, so a concurrent state save never
 * mixes two sounds.
 */
#include "HalvorinProcessor.h"
#include "FactoryPresets.h"
#include "HalvorinEditor.h"
#include "NamedCells.h"


// One stereo output and nothing else: an instrument has no audio input.
juce::AudioProcessor::BusesProperties HalvorinProcessor::makeBusesProperties()
{
    return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

HalvorinProcessor::HalvorinProcessor()
    : juce::AudioProcessor (makeBusesProperties()),
      apvts (*this, nullptr, stateTreeType, createParameterLayout())
{
    // Each scope element starts at zero, so the editor draws silence until the first block writes.
    for (auto& sample : scopeBuffer)
        sample.store (0.0f, std::memory_order_relaxed);

    // Mono mode's held-note stack never holds more than the 128 MIDI notes;
    // reserving them here keeps the audio thread free of allocations.
    heldNotes.reserve (128);

    for (int i = 0; i < numNamedCells; ++i)
    {
        // Cell::kIds and rawParameterValues share the same index order, so Cell::cutoff reads the
        // cutoff cell directly.
        rawParameterValues[i] = apvts.getRawParameterValue (Cell::kIds[i]);
        // Every identifier in Cell::kIds must exist in the layout, because the result is used
        // without a null check.
        const auto* parameter = apvts.getParameter (Cell::kIds[i]);
        // The default is stored in the parameter's own units, for example 12000 for cutoff rather
        // than its normalised position.
        cellDefaults[i] = parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    for (int s = 0; s < kNumMatrixSources; ++s)
        for (int d = 0; d < kNumMatrixDestinations; ++d)
            pinValues[s][d] = apvts.getRawParameterValue (pinParameterId (s, d));

    // Starts at 1 because target 0 is OFF, whose identifier is empty, so slot 0 stays null.
    for (int t = 1; t < kNumXyTargets; ++t)
        xyTargetParameters[t] = apvts.getParameter (kXyTargetIds[t]);
}

HalvorinProcessor::~HalvorinProcessor() = default;

const juce::String HalvorinProcessor::getName() const { return "HALVORIN 52"; }

void HalvorinProcessor::prepareToPlay (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    const auto rate = (float) newSampleRate;
    for (auto& voice : voices)
    {
        voice.sampleRate = rate;
        // The reciprocal is computed once here, so per-sample code can multiply instead of divide.
        voice.inverseSampleRate = 1.0f / rate;
        // Voices are silenced so that none carries state from the previous rate into the new one.
        voice.silence();
    }
    // Held and sustained notes are dropped together, so mono mode and the pedal start from an
    // empty keyboard.
    heldNotes.clear();
    std::fill (std::begin (sustainedNotes), std::end (sustainedNotes), false);
}

void HalvorinProcessor::releaseResources() {}

double HalvorinProcessor::getTailLengthSeconds() const { return 10.0; }
bool HalvorinProcessor::acceptsMidi() const { return true; }
bool HalvorinProcessor::producesMidi() const { return false; }
bool HalvorinProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* HalvorinProcessor::createEditor()
{
    return new hv52::HalvorinEditor (*this);
}

bool HalvorinProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

int HalvorinProcessor::getNumPrograms() { return (int) getFactoryPresets().size(); }

int HalvorinProcessor::getCurrentProgram() { return currentProgram.load(); }

void HalvorinProcessor::setCurrentProgram (int index)
{
    const auto& presets = getFactoryPresets();
    // The unsigned cast rejects negatives too: -1 becomes a huge value and fails the test, just as
    // 57 does with 57 presets.
    if ((uint32_t) index >= (uint32_t) presets.size())
        return;

    // Name, program and values change under one lock, so a state save sees all three from the same
    // moment.
    const juce::ScopedLock lock (presetLock);
    currentProgram = index;
    setCurrentPresetName (presets[(size_t) index].name);
    applyPresetValues (presets[(size_t) index].values);
}

const juce::String HalvorinProcessor::getProgramName (int index)
{
    const auto& presets = getFactoryPresets();
    if ((uint32_t) index >= (uint32_t) presets.size())
        return {};
    // An out-of-range index returns an empty name instead.
    return juce::String (presets[(size_t) index].name);
}

void HalvorinProcessor::changeProgramName (int, const juce::String&) {}

// A program is always a whole sound: every parameter returns to its default first.
void HalvorinProcessor::applyPresetValues (const std::vector<PresetValue>& values)
{
    // Resetting first means that any parameter a preset leaves out, including every matrix pin it
    // does not name, returns to its default.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    for (const auto& setting : values)
    {
        // Unknown identifiers are skipped; toNormalised clamps and snaps the value before it
        // reaches the host.
        if (auto* parameter = apvts.getParameter (setting.paramId))
            parameter->setValueNotifyingHost (toNormalised (*parameter, setting.value));
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HalvorinProcessor();
}
