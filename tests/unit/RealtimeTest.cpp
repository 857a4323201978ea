// The audio thread allocates nothing: processBlock across notes, controllers, the pedal,
// mode and engine switches.

#include "AllocationCounter.h"
#include "HalvorinProcessor.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Access = ProcessorTestAccess;

namespace
{
// Fills a MIDI buffer (outside any counted scope) for block number `block`.
void fillBlockMidi (juce::MidiBuffer& midi, int block, int blockSize)
{
    midi.clear();
    const int note = 36 + (block * 7) % 60;
    midi.addEvent (juce::MidiMessage::noteOn (1 + block % 16, note, (juce::uint8) (1 + block % 127)), block % blockSize);
    midi.addEvent (juce::MidiMessage::noteOff (1, 36 + ((block + 5) * 7) % 60), (block * 3) % blockSize);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 997) % 16384), (block * 5) % blockSize);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (block * 13) % 128), (block * 11) % blockSize);
    if (block % 9 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, block % 18 == 0 ? 127 : 0), blockSize / 2);
    if (block % 23 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), blockSize - 1);
    if (block % 31 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 120, 0), 0);
    if (block % 5 == 0)
        midi.addEvent (juce::MidiMessage::programChange (1, block % 128), 1);
    midi.addEvent (juce::MidiMessage::noteOn (1, 100, (juce::uint8) 64), blockSize + 10);   // past the end
}
} // namespace

TEST (RealtimeTest, ProcessBlockAllocatesNothing)
{
    auto processor = std::make_unique<HalvorinProcessor>();
    processor->prepareToPlay (48000.0, 512);

    const int blockSizes[] = { 512, 64, 1, 0, 333, 128 };
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    long allocations = 0;
    for (int block = 0; block < 600; ++block)
    {
        // Parameter changes come from another thread in a host; here, between blocks.
        Access::setParameter (*processor, "engine", (float) ((block / 20) % 12));
        Access::setParameter (*processor, "mono", (block / 50) % 2 == 1 ? 1.0f : 0.0f);
        Access::setParameter (*processor, "chaos", (float) (block % 10) / 10.0f);
        Access::setParameter (*processor, "mx2_4", (float) (block % 7) - 3.0f);
        Access::setParameter (*processor, "xyx", (float) (block % 18));
        Access::setParameter (*processor, "padx", (float) (block % 11) / 10.0f);
        if (block % 40 == 0)
            processor->keyboardState.noteOn (1, 60 + block % 12, 0.7f);
        if (block % 40 == 20)
            processor->keyboardState.allNotesOff (1);

        const int blockSize = blockSizes[block % (int) std::size (blockSizes)];
        buffer.setSize (2, blockSize, false, false, true);
        fillBlockMidi (midi, block, std::max (1, blockSize));

        {
            ScopedAllocationCounter counter;
            processor->processBlock (buffer, midi);
            allocations += counter.count();
        }
    }
    EXPECT_EQ (allocations, 0);
}

TEST (RealtimeTest, MonoStackOfAllNotesAllocatesNothing)
{
    auto processor = std::make_unique<HalvorinProcessor>();
    processor->prepareToPlay (44100.0, 256);
    Access::setParameter (*processor, "mono", 1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int note = 0; note < 128; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), note);
    for (int note = 0; note < 128; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, 127 - note, (juce::uint8) 100), 128 + note / 2);

    ScopedAllocationCounter counter;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (counter.count(), 0);
    EXPECT_EQ (Access::heldNotes (*processor).size(), 128u);
}

// The counter behind the tests above must see both kinds of heap allocation the audio thread
// could make: operator new, and the malloc that JUCE's containers use.
TEST (AllocationCounterTest, SeesNewAndMalloc)
{
    long afterNew = 0, afterMalloc = 0;
    {
        ScopedAllocationCounter counter;
        // volatile keeps the compiler from dropping allocations whose memory is never used.
        int* volatile owned = new int (1);
        afterNew = counter.count();
        juce::HeapBlock<float> block (256);
        float* volatile data = block.get();
        afterMalloc = counter.count();
        delete owned;
        (void) data;
    }
    EXPECT_EQ (afterNew, 1);
    EXPECT_EQ (afterMalloc, 2);
}
