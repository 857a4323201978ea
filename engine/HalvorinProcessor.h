#pragma once

#include "EngineInfo.h"
#include "FactoryPresets.h"
#include "EngineParams.h"
#include "ParameterLayout.h"
#include "Voice.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <vector>

// The instrument as the host sees it.
class HalvorinProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numVoices = 8;
    static constexpr int scopeSize = 2048;
    static constexpr int numNamedCells = 44;

    HalvorinProcessor();
    ~HalvorinProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The parameter tree's type: the root tag of the state block and of preset files.
    static constexpr const char* stateTreeType = "HALVORIN52";

    // User preset files (see PresetStore.cpp).
    static juce::File getUserPresetFolder();
    bool saveUserPreset (const juce::String& name);
    bool loadUserPreset (const juce::File& file);

    // The name of the current sound. Any thread may ask; the editor follows it on its timer.
    juce::String getCurrentPresetName() const;

    // --- read by the editor ---
    juce::AudioProcessorValueTreeState apvts;
    juce::MidiKeyboardState keyboardState;
    // The oscilloscope ring: every fourth left output sample. Elements are relaxed
    // atomics so that the editor never reads a torn float while a block writes.
    std::array<std::atomic<float>, scopeSize> scopeBuffer;
    std::atomic<int> scopeWriteIndex { 0 };

private:
    friend struct ProcessorTestAccess;

    static BusesProperties makeBusesProperties();

    void updateEngineParams() noexcept;
    void applyXyAxis (int target, float pad, float amount, float& volumeDecibels) noexcept;
    void renderVoices (juce::AudioBuffer<float>& buffer, int startSample, int endSample) noexcept;
    void handleMidiMessage (const juce::uint8* data, int numBytes) noexcept;
    uint32_t nextSeed() noexcept;
    void noteOn (int note, float velocity) noexcept;
    void noteOff (int note) noexcept;
    void allNotesOff() noexcept;
    void allSoundOff() noexcept;
    void sustainPedal (bool down) noexcept;
    void feedScope (const juce::AudioBuffer<float>& buffer) noexcept;
    void applyPresetValues (const std::vector<PresetValue>& values);
    void setCurrentPresetName (juce::String name);

    Voice voices[numVoices];
    EngineParams engineParams;
    uint32_t voiceStartCounter = 0;
    int32_t noteOnCount = 1;
    double sampleRate = 44100.0;
    bool sustainPedalDown = false;
    bool sustainedNotes[128] = {};
    std::vector<int> heldNotes;
    float lastNoteFrequency = 0.0f;
    float masterGain = 0.5f;
    float pitchBend = 0.0f;

    // Hosts may call the state, program and preset functions from any thread, even several at
    // once. Each of them holds this lock while it reads or changes the sound (parsing a document
    // comes before), so a saved state is always the parameters, name and program of one moment.
    // The audio thread never takes it; reading the name or program alone does not either.
    juce::CriticalSection presetLock;
    // Guards the name alone, so that reading it never waits for a save or a restore.
    mutable juce::SpinLock presetNameLock;
    juce::String currentPresetName { "INIT" };
    std::atomic<int> currentProgram { 0 };
    std::atomic<float>* rawParameterValues[numNamedCells] = {};
    float cellDefaults[numNamedCells] = {};   // each cell's default, in the parameter's units
    std::atomic<float>* pinValues[kNumMatrixSources][kNumMatrixDestinations] = {};
    juce::RangedAudioParameter* xyTargetParameters[kNumXyTargets] = {};
    float modWheel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorinProcessor)
};
