// HalvorinProcessor::processBlock: MIDI handling, voice allocation, output stage, oscilloscope.

#include "HalvorinProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// Output gain of each engine, so that the twelve engines sit at similar loudness.
constexpr float kEngineGain[kNumEngines] = { 1.86f, 1.61f, 1.81f, 7.0f, 1.1f, 8.0f,
                                             1.0f, 1.8f, 0.85f, 1.85f, 2.6f, 1.95f };

// Velocity given to the held note that takes over in mono mode when the top key is released.
constexpr float kMonoRestartVelocity = 0.8f;
} // namespace

// The block is split at each MIDI event's sample position: render up to the event, apply it,
// refresh the snapshot, and go on. For example, with 512 samples and a note at sample 100, it
// renders 0..100, starts the note, then renders 100..512.
void HalvorinProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    buffer.clear();

    // With injectIndirectEvents set to true, events from the on-screen keyboard are merged into
    // midiMessages, so the loop below handles them like host MIDI.
    keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, true);
    updateEngineParams();

    int rendered = 0;
    for (const auto metadata : midiMessages)
    {
        // An event earlier than what is already rendered gives an empty span (rendered 100, event
        // at 80 gives end 100), and a position past the block is cut to numSamples.
        const int end = metadata.samplePosition < rendered ? rendered : std::min (metadata.samplePosition, numSamples);
        renderVoices (buffer, rendered, end);
        rendered = end;

        handleMidiMessage (metadata.data, metadata.numBytes);
        // Refreshed after each event, so a change to the bend, the wheel or any parameter reaches
        // the next span.
        updateEngineParams();
    }

    renderVoices (buffer, rendered, numSamples);
    // The scope receives the final clipped output of the whole block.
    feedScope (buffer);
}

void HalvorinProcessor::handleMidiMessage (const juce::uint8* data, int numBytes) noexcept
{
    if (numBytes <= 0)
        return;

    const int status = data[0] & 0xF0;
    // MIDI data bytes carry 7 bits; masking keeps a malformed byte from naming note 200.
    const int d1 = numBytes > 1 ? (data[1] & 0x7F) : 0;
    const int d2 = numBytes > 2 ? (data[2] & 0x7F) : 0;

    // The channel nibble is dropped, so every channel is treated alike; note-on with velocity 0
    // acts as note-off. Velocity 127 gives 1.0 and 64 gives about 0.504. The 14-bit bend maps 8192
    // to 0, 0 to -1 and 16383 to about 0.9999.
    if (status == 0x90 && d2 != 0)
        noteOn (d1, (float) d2 * (1.0f / 127.0f));
    else if (status == 0x80 || status == 0x90)
        noteOff (d1);
    else if (status == 0xB0 && d1 == 123)
        allNotesOff();
    else if (status == 0xB0 && d1 == 120)
        allSoundOff();
    else if (status == 0xE0)
        pitchBend = (float) ((d2 * 128 + d1) - 8192) * (1.0f / 8192.0f);
    else if (status == 0xB0 && d1 == 1)
        modWheel = (float) d2 / 127.0f;
    else if (status == 0xB0 && d1 == 64)
        sustainPedal (d2 >= 64);
}

// Counts note starts; the count wraps rather than overflowing after 2^32 notes.
uint32_t HalvorinProcessor::nextSeed() noexcept
{
    noteOnCount = (int32_t) ((uint32_t) noteOnCount + 1u);
    return (uint32_t) noteOnCount;
}

void HalvorinProcessor::noteOn (int note, float velocity) noexcept
{
    // Each note start, including a mono takeover in noteOff, draws a fresh seed.
    const auto seed = nextSeed();

    if (engineParams.mono)
    {
        // Removing the note before pushing it moves a repeated note to the top instead of listing
        // it twice.
        heldNotes.erase (std::remove (heldNotes.begin(), heldNotes.end(), note), heldNotes.end());
        heldNotes.push_back (note);   // never grows past the 128 reserved entries

        Voice& voice = voices[0];
        const float glideStart = voice.isSounding() ? voice.frequency : 0.0f;
        // Only voice 0 plays in mono; the rest are stopped, which also cuts voices left over from
        // poly mode.
        for (int i = 1; i < numVoices; ++i)
            voices[i].stopNote();

        // Stamping startOrder keeps the voice counted as newest if poly stealing resumes later.
        voice.startOrder = ++voiceStartCounter;
        voice.startNote (note, velocity, engineParams, glideStart, seed);
        return;
    }

    // The first free voice, else the one started longest ago (a releasing voice is not free).
    Voice* chosen = nullptr;
    for (auto& voice : voices)
    {
        if (! voice.isSounding())
        {
            chosen = &voice;
            break;
        }
    }
    // No voice is free, so steal the smallest startOrder; on a tie the earlier voice in the array
    // wins.
    if (chosen == nullptr)
    {
        chosen = &voices[0];
        for (auto& voice : voices)
            if (voice.startOrder < chosen->startOrder)
                chosen = &voice;
    }

    chosen->startOrder = ++voiceStartCounter;
    chosen->startNote (note, velocity, engineParams, lastNoteFrequency, seed);
    // Updated after startNote, so each new voice receives the previous note's frequency; note 81
    // stores 440 * 2^(12/12) = 880.
    lastNoteFrequency = 440.0f * std::exp2 ((float) (note - 69) / 12.0f);
}

void HalvorinProcessor::noteOff (int note) noexcept
{
    if (engineParams.mono)
    {
        // Measured before the erase, which would remove the evidence.
        const bool wasTop = ! heldNotes.empty() && heldNotes.back() == note;
        heldNotes.erase (std::remove (heldNotes.begin(), heldNotes.end(), note), heldNotes.end());

        if (sustainPedalDown)
        {
            sustainedNotes[note] = true;
            return;
        }
        // Releasing a held note that is not the newest changes nothing audible.
        if (! wasTop)
            return;

        Voice& voice = voices[0];
        if (heldNotes.empty())
        {
            voice.stopNote();
        }
        else
        {
            // The uncovered note takes over at a fixed velocity, gliding from where we are.
            const auto seed = nextSeed();
            voice.startNote (heldNotes.back(), kMonoRestartVelocity, engineParams, voice.frequency, seed);
        }
        return;
    }

    for (auto& voice : voices)
    {
        // Only voices whose key is still down match, so a voice already releasing is not stopped
        // again; every matching voice on that note is handled.
        if (voice.isSounding() && voice.keyDown && voice.note == note)
        {
            if (sustainPedalDown)
                sustainedNotes[note] = true;
            else
                voice.stopNote();
        }
    }
}

void HalvorinProcessor::allNotesOff() noexcept
{
    for (auto& voice : voices)
        voice.stopNote();
    heldNotes.clear();
}

// All sound off (controller 120) must be silent at once, whatever the release times.
void HalvorinProcessor::allSoundOff() noexcept
{
    for (auto& voice : voices)
        voice.silence();
    heldNotes.clear();
}

void HalvorinProcessor::sustainPedal (bool down) noexcept
{
    // Acts only on a down-to-up change; a repeated pedal-up message does nothing.
    if (sustainPedalDown && ! down)
    {
        for (int note = 0; note < 128; ++note)
        {
            if (! sustainedNotes[note])
                continue;
            sustainedNotes[note] = false;
            for (auto& voice : voices)
                if (voice.keyDown && voice.note == note)
                    voice.stopNote();
        }
    }
    sustainPedalDown = down;
}

void HalvorinProcessor::renderVoices (juce::AudioBuffer<float>& buffer, int startSample, int endSample) noexcept
{
    const int count = endSample - startSample;
    // An empty or reversed span returns before any write pointers are taken; the pointers start at
    // startSample, so only this span is processed.
    if (count <= 0)
        return;

    float* left = buffer.getWritePointer (0, startSample);
    float* right = buffer.getWritePointer (1, startSample);

    for (auto& voice : voices)
        if (voice.isSounding())
            voice.render (left, right, count, engineParams);

    // Gain is applied per span, so a volume or engine change between events takes effect at the
    // event; the engine index was clamped into the table in updateEngineParams.
    const float gain = kEngineGain[engineParams.engine] * masterGain;
    for (int i = 0; i < count; ++i)
    {
        left[i] = engine::softClip (gain * left[i]);
        right[i] = engine::softClip (gain * right[i]);
    }
}

void HalvorinProcessor::feedScope (const juce::AudioBuffer<float>& buffer) noexcept
{
    const float* left = buffer.getReadPointer (0);
    int index = scopeWriteIndex.load();
    // Only every fourth left-channel sample is kept, so a 512-sample block stores 128 points,
    // wrapping at scopeSize.
    for (int j = 0; j < buffer.getNumSamples(); j += 4)
    {
        scopeBuffer[(size_t) index].store (left[j], std::memory_order_relaxed);
        index = (index + 1) % scopeSize;
    }
    // The write index is published once at the end, so a reader sees the whole block's position in
    // a single step.
    scopeWriteIndex.exchange (index);
}
