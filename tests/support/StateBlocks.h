#pragma once

// Host state blocks in tests: what a host saves of a processor and hands back to it.

#include <juce_audio_processors/juce_audio_processors.h>

namespace testing_support
{
inline juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// A state block around a document, as the processor writes one.
inline juce::MemoryBlock blockFrom (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}
} // namespace testing_support
