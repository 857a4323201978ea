#pragma once

// Reaches the processor's private state from the tests (HalvorinProcessor names this
// struct as a friend). Everything here is for tests only.

#include "HalvorinProcessor.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct ProcessorTestAccess
{
    // --- members ---
    static Voice& voice (HalvorinProcessor& p, int index) { return p.voices[index]; }
    static Voice* voices (HalvorinProcessor& p) { return p.voices; }
    static EngineParams& engineParams (HalvorinProcessor& p) { return p.engineParams; }
    static uint32_t& voiceStartCounter (HalvorinProcessor& p) { return p.voiceStartCounter; }
    static int32_t& noteOnCount (HalvorinProcessor& p) { return p.noteOnCount; }
    static double sampleRate (const HalvorinProcessor& p) { return p.sampleRate; }
    static bool& sustainPedalDown (HalvorinProcessor& p) { return p.sustainPedalDown; }
    static bool* sustainedNotes (HalvorinProcessor& p) { return p.sustainedNotes; }
    static std::vector<int>& heldNotes (HalvorinProcessor& p) { return p.heldNotes; }
    static float& lastNoteFrequency (HalvorinProcessor& p) { return p.lastNoteFrequency; }
    static float& masterGain (HalvorinProcessor& p) { return p.masterGain; }
    static float& pitchBend (HalvorinProcessor& p) { return p.pitchBend; }
    static float& modWheel (HalvorinProcessor& p) { return p.modWheel; }
    static std::atomic<int>& currentProgram (HalvorinProcessor& p) { return p.currentProgram; }
    static void setCurrentPresetName (HalvorinProcessor& p, const juce::String& name) { p.setCurrentPresetName (name); }

    // --- cached pointers ---
    static std::atomic<float>* rawParameterValue (HalvorinProcessor& p, int index) { return p.rawParameterValues[index]; }
    static std::atomic<float>* pinValue (HalvorinProcessor& p, int source, int destination)
    {
        return p.pinValues[source][destination];
    }
    static juce::RangedAudioParameter* xyTargetParameter (HalvorinProcessor& p, int target)
    {
        return p.xyTargetParameters[target];
    }

    // --- private operations ---
    static void updateEngineParams (HalvorinProcessor& p) { p.updateEngineParams(); }
    static void renderVoices (HalvorinProcessor& p, juce::AudioBuffer<float>& buffer, int start, int end)
    {
        p.renderVoices (buffer, start, end);
    }

    // --- conveniences ---

    // Sets a parameter to a value in its own units, the way a host would.
    static void setParameter (HalvorinProcessor& p, const char* id, float value)
    {
        auto* parameter = p.apvts.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Writes a value cell directly, bypassing the parameter (for values no parameter can hold).
    static void writeCell (HalvorinProcessor& p, const char* id, float value)
    {
        p.apvts.getRawParameterValue (id)->store (value);
    }
};
