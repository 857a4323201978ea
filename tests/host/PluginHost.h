#pragma once

// Loads the built plug-in through JUCE's own VST3 hosting, as a DAW does, and drives it.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace hv52host
{
// The plug-in under test, set once by main(). On Linux (and macOS) this is the .vst3 bundle
// folder; JUCE 7.0.5's Windows hosting wants the DLL inside the bundle instead
// (".../HALVORIN 52.vst3/Contents/x86_64-win/HALVORIN 52.vst3").
juce::String& pluginPath();

// The description a host's plug-in scan finds for the file, or null with the reason in error.
std::unique_ptr<juce::PluginDescription> scanPlugin (juce::String& error);

// A new hosted instance, or null with the reason in error.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::String& error, double sampleRate = 48000.0, int blockSize = 512);

// The hosted parameter with this name, or null.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

// Sets a hosted parameter the way a host's text field does: the plug-in parses the text.
void setParameterFromText (juce::AudioProcessorParameter& parameter, const juce::String& text);

struct NoteEvent
{
    int samplePosition;
    int note;
    float velocity; // 0 ends the note
};

// Renders numSamples of stereo output in host-sized blocks, with the notes placed at their
// sample positions inside the blocks. The plug-in must have been prepared.
juce::AudioBuffer<float> renderNotes (juce::AudioPluginInstance& plugin,
                                      const std::vector<NoteEvent>& notes,
                                      int numSamples,
                                      int blockSize = 512);

// Lets the host see the values that the plug-in changed itself (a program change), as a running
// host does: renders one silent block, whose output parameter changes carry those values.
// JUCE 7.0.5 on Linux needs more: until an editor hands the plug-in the host's run loop, the
// plug-in's JUCE message thread is a background thread of its own, so its own changes made while
// the host calls it reach the host only as those output changes, which JUCE's host passes to the
// edit controller but not into its own parameter cache. A state reload is the hosting call that
// re-reads the controller's values. The plug-in must have been prepared.
void letHostCatchUp (juce::AudioPluginInstance& plugin);

struct SignalSummary
{
    bool allFinite = true;
    float peak = 0.0f;
};

SignalSummary summarise (const juce::AudioBuffer<float>& buffer);
} // namespace hv52host
