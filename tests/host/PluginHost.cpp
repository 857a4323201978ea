/*
 * Loads the plug-in at pluginPath() through VST3 hosting, reaches its parameters by name and text,
 * and renders audio from it. scanPlugin feeds loadPlugin, and the instance must be prepared before
 * renderNotes or letHostCatchUp call processBlock; summarise then reduces a rendered buffer to a
 * peak and a finiteness flag. Failures return null with the reason in the caller's error string.
 */
#include "PluginHost.h"

#include <cmath>

namespace hv52host
{
juce::String& pluginPath()
{
    // A function-local static that stays empty until a caller assigns through the returned
    // reference; scanPlugin treats empty as no path given.
    static juce::String path;
    return path;
}

std::unique_ptr<juce::PluginDescription> scanPlugin (juce::String& error)
{
    if (pluginPath().isEmpty())
    {
        error = "no plug-in path given (argument or HV52_VST3_PATH)";
        return nullptr;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, pluginPath());

    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + pluginPath();
        return nullptr;
    }

    // Copied because found owns its entries and is destroyed on return; only the first type found
    // in the file is used.
    return std::make_unique<juce::PluginDescription> (*found.getFirst());
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::String& error, double sampleRate, int blockSize)
{
    auto description = scanPlugin (error);

    if (description == nullptr)
        return nullptr;

    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    return formats.createPluginInstance (*description, sampleRate, blockSize, error);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // First match wins; names are read at up to 1024 characters.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

void setParameterFromText (juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    parameter.setValueNotifyingHost (parameter.getValueForText (text));
}

juce::AudioBuffer<float> renderNotes (juce::AudioPluginInstance& plugin,
                                      const std::vector<NoteEvent>& notes,
                                      int numSamples,
                                      int blockSize)
{
    // At least stereo and wide enough for every input and output channel, though only channels 0
    // and 1 reach the result.
    const auto numChannels = juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> output (2, numSamples);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, numSamples - start);
        // Reuses the block's memory for the shorter tail: 1000 samples in blocks of 512 render
        // 512, then 488.
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), numChannels, length);
        view.clear();
        midi.clear();

        for (const auto& event : notes)
        {
            if (event.samplePosition < start || event.samplePosition >= start + length)
                continue;

            const auto message = event.velocity > 0.0f
                                     ? juce::MidiMessage::noteOn (1, event.note, event.velocity)
                                     : juce::MidiMessage::noteOff (1, event.note);
            // Positions become block-relative: an event at sample 600 lands in the second block at
            // offset 88.
            midi.addEvent (message, event.samplePosition - start);
        }

        plugin.processBlock (view, midi);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, view, channel, 0, length);
    }

    return output;
}

void letHostCatchUp (juce::AudioPluginInstance& plugin)
{
    // Renders getBlockSize() silent samples, or 512 when that is 0, in blocks of 512.
    renderNotes (plugin, {}, plugin.getBlockSize() > 0 ? plugin.getBlockSize() : 512);

   #if JUCE_LINUX || JUCE_BSD
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    plugin.setStateInformation (state.getData(), (int) state.getSize());
   #endif
}

SignalSummary summarise (const juce::AudioBuffer<float>& buffer)
{
    SignalSummary summary;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = buffer.getSample (channel, i);

            // Non-finite samples clear allFinite but stay out of the peak; an empty buffer gives
            // true and 0.
            if (! std::isfinite (sample))
                summary.allFinite = false;
            else
                summary.peak = juce::jmax (summary.peak, std::abs (sample));
        }
    }

    return summary;
}
} // namespace hv52host
