// Block processing through processBlock: event timing, voice allocation, mono legato,
// sustain pedal, controllers, output stage, oscilloscope ring and determinism.

#include "HalvorinProcessor.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using Access = ProcessorTestAccess;

namespace
{
// One MIDI message with the sample offset at which it is added to the block's MidiBuffer; offsets
// at or past the block length are allowed and handled after rendering.
struct Event
{
    int position;
    juce::MidiMessage message;
};

// Note-on on channel 1 unless stated; the velocity goes in as a raw 0 to 127 byte, which the voice
// turns into velocity / 127 (64 gives 0.503937).
juce::MidiMessage on (int note, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}
juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }
juce::MidiMessage cc (int controller, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, controller, value);
}
// Sustain pedal on controller 64; the pedal tests show 64 and above count as down and 63 and below
// as up.
juce::MidiMessage pedal (bool down) { return cc (64, down ? 127 : 0); }

// Each test gets its own processor prepared at 48 kHz with 512-sample blocks, so voice allocation,
// counters and the held-note stack start fresh.
class BlockTest : public ::testing::Test
{
protected:
    std::unique_ptr<HalvorinProcessor> processor = std::make_unique<HalvorinProcessor>();

    void SetUp() override { processor->prepareToPlay (48000.0, 512); }

    // Runs one block; events at or past numSamples are handled after the block is rendered,
    // so a block of 0 samples handles its events without rendering anything.
    juce::AudioBuffer<float> process (int numSamples, const std::vector<Event>& events = {})
    {
        return process (*processor, numSamples, events);
    }

    // Builds a two-channel buffer of the requested length and does not fill it; the output is only
    // meaningful because processBlock clears the buffer first, as BufferIsClearedBeforeRendering
    // checks.
    static juce::AudioBuffer<float> process (HalvorinProcessor& p, int numSamples, const std::vector<Event>& events)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        juce::MidiBuffer midi;
        for (const auto& e : events)
            midi.addEvent (e.message, e.position);
        p.processBlock (buffer, midi);
        return buffer;
    }

    // Handles the events now, without rendering.
    void handle (const std::vector<juce::MidiMessage>& messages)
    {
        std::vector<Event> events;
        for (const auto& m : messages)
            events.push_back ({ 0, m });
        process (0, events);
    }

    Voice& voice (int i) { return Access::voice (*processor, i); }
    void set (const char* id, float value) { Access::setParameter (*processor, id, value); }
    std::vector<int> held() { return Access::heldNotes (*processor); }
};

// Seeds a voice's held LFO 1 value the way the expected values assume: the seed is the note-on
// count after the note's own increment, multiplied by 40503 plus 7 with unsigned wrap, then one
// bipolar draw.
float lfo1HeldValueForSeed (uint32_t seed)
{
    uint32_t state = seed * 40503u + 7u;
    return randBipolar (state);
}
} // namespace

// Engine 1 makes sound from the first sample, so any shift of the note start shows in the output;
// the reference processor has the same settings but gets the note at offset 0.
TEST_F (BlockTest, NoteStartsAtItsEventPosition)
{
    set ("engine", 1.0f);   // SIREN sounds from its first sample
    HalvorinProcessor reference;
    reference.prepareToPlay (48000.0, 512);
    Access::setParameter (reference, "engine", 1.0f);

    const auto delayed = process (256, { { 100, on (60) } });
    const auto atStart = process (reference, 256, { { 0, on (60) } });

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ (delayed.getSample (ch, i), 0.0f) << "channel " << ch << ", sample " << i;
        for (int i = 0; i < 156; ++i)
            ASSERT_EQ (delayed.getSample (ch, 100 + i), atStart.getSample (ch, i)) << "channel " << ch << ", sample " << i;
    }
    EXPECT_GT (delayed.getMagnitude (0, 100, 156), 0.0f);
    EXPECT_EQ (voice (0).sampleCounter, 156);
}

// A note at offset 100 in a 64-sample block starts its voice only after the whole block is
// rendered, so the block is silent and the counter is still 0.
TEST_F (BlockTest, EventsPastTheBlockEndAreHandledAfterRendering)
{
    set ("engine", 1.0f);
    const auto first = process (64, { { 100, on (60) } });
    EXPECT_EQ (first.getMagnitude (0, 64), 0.0f);
    EXPECT_TRUE (voice (0).isSounding());
    EXPECT_EQ (voice (0).sampleCounter, 0);

    HalvorinProcessor reference;
    reference.prepareToPlay (48000.0, 512);
    Access::setParameter (reference, "engine", 1.0f);
    // The reference first renders an empty 64-sample block so that both processors have run the
    // same number of samples before the note takes effect at the start of the next block.
    process (reference, 64, {});
    const auto expected = process (reference, 64, { { 0, on (60) } });

    const auto second = process (64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (second.getSample (0, i), expected.getSample (0, i)) << "sample " << i;
}

// Two events at offset 10 render 0 to 10 once and then start both notes, so each voice runs the 32
// - 10 = 22 remaining samples.
TEST_F (BlockTest, EventsAtOnePositionRenderUpToItOnce)
{
    process (32, { { 10, on (60) }, { 10, on (64) } });
    EXPECT_EQ (voice (0).note, 60);
    EXPECT_EQ (voice (1).note, 64);
    EXPECT_EQ (voice (0).sampleCounter, 22);
    EXPECT_EQ (voice (1).sampleCounter, 22);
}

// Eight notes fill voices 0 to 7 with start orders 1 to 8; the ninth and tenth notes steal the
// smallest start orders, voices 0 and 1.
TEST_F (BlockTest, PolyNotesTakeFreeVoicesThenStealTheOldest)
{
    std::vector<Event> events;
    for (int i = 0; i < 8; ++i)
        events.push_back ({ i, on (60 + i) });
    process (64, events);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (voice (i).note, 60 + i);
        EXPECT_EQ (voice (i).startOrder, (uint32_t) i + 1);
        EXPECT_TRUE (voice (i).keyDown);
    }
    handle ({ on (100) });   // steals voice 0
    handle ({ on (101) });   // steals voice 1

    EXPECT_EQ (voice (0).note, 100);
    EXPECT_EQ (voice (0).startOrder, 9u);
    EXPECT_EQ (voice (1).note, 101);
    EXPECT_EQ (voice (1).startOrder, 10u);
    EXPECT_EQ (voice (2).note, 62);
    // The start counter counts voice starts (10), while the note-on count is one higher (11)
    // because it begins at 1; voice 2, the third note, was seeded with 4.
    EXPECT_EQ (Access::voiceStartCounter (*processor), 10u);
    EXPECT_EQ (Access::noteOnCount (*processor), 11);
    EXPECT_EQ (voice (1).lfo1.heldValue, lfo1HeldValueForSeed (11));
    EXPECT_EQ (voice (0).lfo1.heldValue, lfo1HeldValueForSeed (10));
    EXPECT_EQ (voice (2).lfo1.heldValue, lfo1HeldValueForSeed (4));   // the counter starts at 1
}

// All eight voices start at offset 0 and note 63 is released at offset 1, so voice 3 is in stage
// 4, its release.
TEST_F (BlockTest, StealingTakesTheOldestEvenWhenAnotherIsReleasing)
{
    std::vector<Event> events;
    for (int i = 0; i < 8; ++i)
        events.push_back ({ 0, on (60 + i) });
    events.push_back ({ 1, off (63) });
    process (64, events);
    ASSERT_EQ (voice (3).ampEnv.stage, 4);

    // Stealing goes by start order alone: voice 0 (order 1) is taken although voice 3 is already
    // releasing.
    handle ({ on (80) });
    EXPECT_EQ (voice (0).note, 80);
    EXPECT_EQ (voice (3).note, 63);
    EXPECT_EQ (voice (3).ampEnv.stage, 4);
}

// With "ar" set to 0.001, voice 5's release ends within the 512-sample block, so the next note
// takes that silent voice instead of stealing voice 0.
TEST_F (BlockTest, AFreeVoiceIsPreferredToStealing)
{
    set ("ar", 0.001f);
    std::vector<Event> events;
    for (int i = 0; i < 8; ++i)
        events.push_back ({ 0, on (60 + i) });
    events.push_back ({ 1, off (65) });
    process (512, events);
    ASSERT_FALSE (voice (5).isSounding());

    handle ({ on (80) });
    EXPECT_EQ (voice (5).note, 80);
    EXPECT_EQ (voice (0).note, 60);
}

// From 0xFFFFFFFE the counter gives voice 0 order 0xFFFFFFFF and wraps so voice 1 gets 0; the
// steal picks the smallest unsigned order, voice 1, even though it started later.
TEST_F (BlockTest, StartOrdersCompareAsUnsignedNumbers)
{
    Access::voiceStartCounter (*processor) = 0xFFFFFFFEu;
    std::vector<Event> events;
    for (int i = 0; i < 8; ++i)
        events.push_back ({ 0, on (60 + i) });
    process (16, events);
    ASSERT_EQ (voice (0).startOrder, 0xFFFFFFFFu);
    ASSERT_EQ (voice (1).startOrder, 0u);

    handle ({ on (90) });
    EXPECT_EQ (voice (1).note, 90);
    EXPECT_EQ (voice (0).note, 60);
}

// The first poly note has no earlier note to glide from, so it starts on its target frequency.
TEST_F (BlockTest, PolyNotesGlideFromThePreviousPolyNote)
{
    set ("glide", 0.1f);
    handle ({ on (60) });
    EXPECT_EQ (voice (0).frequency, voice (0).targetFrequency) << "the first poly note has no glide start";
    process (64);

    // Note 72 starts at the last poly note's frequency, 261.63 Hz for note 60, and glides up to
    // 523.25 Hz.
    handle ({ on (72) });
    EXPECT_FLOAT_EQ (voice (1).frequency, 261.62558f);
    EXPECT_FLOAT_EQ (voice (1).targetFrequency, 523.2511f);

    // The last poly note is remembered after its release: note 67 glides from note 72's 523.25 Hz,
    // then becomes the new start at 391.995 Hz.
    handle ({ off (60), on (67) });
    EXPECT_EQ (voice (2).note, 67);
    EXPECT_FLOAT_EQ (voice (2).frequency, 523.2511f);
    EXPECT_FLOAT_EQ (Access::lastNoteFrequency (*processor), 391.99542f);

    // Mono notes leave the poly glide start alone.
    set ("mono", 1.0f);
    handle ({ on (40) });
    EXPECT_FLOAT_EQ (Access::lastNoteFrequency (*processor), 391.99542f);
}

// Each row is one MIDI message in mono mode with glide; the 64-sample render before it moves voice
// 0 off its target so a restart can show where its glide begins.
TEST_F (BlockTest, MonoLegatoFollowsTheHeldNoteStack)
{
    set ("mono", 1.0f);
    set ("glide", 0.2f);

    struct Step
    {
        const char* what;
        juce::MidiMessage message;
        std::vector<int> stack;
        int note;               // voice 0's note afterwards
        bool restarted;         // voice 0 was started by this step
        bool released;          // voice 0 is in its release afterwards
        float velocity;
        bool newStartOrder;     // a note-on takes a new start order; a restart does not
    };
    const Step steps[] = {
        { "press 60", on (60, 127), { 60 }, 60, true, false, 1.0f, true },
        { "press 64", on (64, 127), { 60, 64 }, 64, true, false, 1.0f, true },
        { "release 64: back to 60", off (64), { 60 }, 60, true, false, 0.8f, false },
        { "press 64 again", on (64, 127), { 60, 64 }, 64, true, false, 1.0f, true },
        { "press 67", on (67, 127), { 60, 64, 67 }, 67, true, false, 1.0f, true },
        { "release 64, not sounding", off (64), { 60, 67 }, 67, false, false, 1.0f, false },
        { "press 60 again: to the top", on (60, 127), { 67, 60 }, 60, true, false, 1.0f, true },
        { "release 60: back to 67", off (60), { 67 }, 67, true, false, 0.8f, false },
        { "release 67: released", off (67), {}, 67, false, true, 0.8f, false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        process (64);   // let the voice move
        const float frequencyBefore = voice (0).frequency;
        const bool wasSounding = voice (0).isSounding();
        const auto orderBefore = voice (0).startOrder;
        const auto counterBefore = Access::noteOnCount (*processor);

        handle ({ step.message });

        EXPECT_EQ (held(), step.stack);
        EXPECT_EQ (voice (0).note, step.note);
        EXPECT_EQ (voice (0).velocity, step.velocity);
        EXPECT_EQ (voice (0).ampEnv.stage == 4, step.released);
        EXPECT_EQ (voice (0).keyDown, ! step.released);
        EXPECT_EQ (voice (0).startOrder != orderBefore, step.newStartOrder);
        EXPECT_EQ (Access::noteOnCount (*processor), counterBefore + (step.restarted ? 1 : 0));
        if (step.restarted)
        {
            EXPECT_EQ (voice (0).sampleCounter, 0);
            EXPECT_EQ (voice (0).lfo1.heldValue, lfo1HeldValueForSeed ((uint32_t) counterBefore + 1));
            // Glide from where voice 0 was, if it was sounding.
            EXPECT_EQ (voice (0).frequency, wasSounding ? frequencyBefore : voice (0).targetFrequency);
        }
        // Mono mode plays on voice 0 only; the other seven voices must stay silent through every
        // step.
        for (int i = 1; i < 8; ++i)
            EXPECT_FALSE (voice (i).isSounding()) << "voice " << i;
    }
}

// Three poly notes sound on voices 0 to 2; the first mono note takes voice 0 with the fourth start
// order and puts voices 1 and 2 into release.
TEST_F (BlockTest, MonoNoteOnReleasesTheOtherVoices)
{
    handle ({ on (60), on (64), on (67) });
    ASSERT_TRUE (voice (2).isSounding());

    set ("mono", 1.0f);
    handle ({ on (70) });
    EXPECT_EQ (voice (0).note, 70);
    EXPECT_TRUE (voice (0).keyDown);
    EXPECT_EQ (voice (1).ampEnv.stage, 4);
    EXPECT_EQ (voice (2).ampEnv.stage, 4);
    EXPECT_EQ (voice (0).startOrder, 4u);
}

// Only mono note events touch the held-note stack: the poly note-on for 70 is not pushed and the
// poly note-off for 60 does not remove it.
TEST_F (BlockTest, SwitchingModesLeavesTheStackAlone)
{
    set ("mono", 1.0f);
    handle ({ on (60), on (62) });
    set ("mono", 0.0f);
    handle ({ on (70), off (60) });
    EXPECT_EQ (held(), (std::vector<int> { 60, 62 }));
}

// Under the pedal a note-off keeps the voice's key down, leaves it out of release and marks the
// note in the sustained table.
TEST_F (BlockTest, PolyPedalHoldsReleasedNotesUntilItComesUp)
{
    handle ({ pedal (true), on (60), off (60) });
    EXPECT_TRUE (voice (0).keyDown);
    EXPECT_NE (voice (0).ampEnv.stage, 4);
    EXPECT_TRUE (Access::sustainedNotes (*processor)[60]);

    // Pressed again under the pedal: a second voice; the mark stays.
    handle ({ on (60) });
    EXPECT_EQ (voice (1).note, 60);

    // A note-off for a note no voice holds leaves no mark.
    handle ({ off (90) });
    EXPECT_FALSE (Access::sustainedNotes (*processor)[90]);

    handle ({ cc (64, 64) });   // still down: nothing changes
    EXPECT_NE (voice (0).ampEnv.stage, 4);

    // Pedal up releases every voice whose note is marked, here both voices playing note 60, and
    // clears the mark.
    handle ({ cc (64, 63) });   // 63 counts as up
    EXPECT_FALSE (Access::sustainPedalDown (*processor));
    EXPECT_FALSE (Access::sustainedNotes (*processor)[60]);
    EXPECT_EQ (voice (0).ampEnv.stage, 4);
    EXPECT_EQ (voice (1).ampEnv.stage, 4);
}

// In mono, releasing 64 under the pedal leaves it sounding and the stack at { 60 }; pedal up then
// releases voice 0 instead of returning to 60.
TEST_F (BlockTest, MonoPedalReleasesTheSustainedNoteEvenWithOthersHeld)
{
    set ("mono", 1.0f);
    handle ({ pedal (true), on (60), on (64), off (64) });
    EXPECT_EQ (voice (0).note, 64);
    EXPECT_TRUE (voice (0).keyDown);
    EXPECT_NE (voice (0).ampEnv.stage, 4);
    EXPECT_EQ (held(), (std::vector<int> { 60 }));
    EXPECT_TRUE (Access::sustainedNotes (*processor)[64]);

    handle ({ pedal (false) });
    EXPECT_EQ (voice (0).note, 64);
    EXPECT_EQ (voice (0).ampEnv.stage, 4);
    EXPECT_EQ (held(), (std::vector<int> { 60 }));
}

// Cases run in order and each one keeps the earlier values: 14-bit bend 0, 8192 and 16383 map to
// (v - 8192) / 8192, giving -1, 0 and 8191 / 8192; controller 1 maps to value / 127. Channels do
// not matter.
TEST_F (BlockTest, PitchWheelAndModWheelReachTheSnapshot)
{
    const struct
    {
        juce::MidiMessage message;
        float bend, wheel;
    } cases[] = {
        { juce::MidiMessage::pitchWheel (1, 0), -1.0f, 0.0f },
        { juce::MidiMessage::pitchWheel (3, 8192), 0.0f, 0.0f },
        { juce::MidiMessage::pitchWheel (16, 16383), 0.99987793f, 0.0f },
        { cc (1, 127), 0.99987793f, 1.0f },
        { cc (1, 64, 9), 0.99987793f, 0.503937f },
        { cc (1, 0), 0.99987793f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // Even a 0-sample block refreshes the engine snapshot, which the expectation of 12
        // semitones per full bend relies on.
        handle ({ c.message });
        EXPECT_FLOAT_EQ (Access::pitchBend (*processor), c.bend);
        EXPECT_FLOAT_EQ (Access::modWheel (*processor), c.wheel);
        EXPECT_FLOAT_EQ (Access::engineParams (*processor).bendSemitones, 12.0f * c.bend);
        EXPECT_FLOAT_EQ (Access::engineParams (*processor).wheel, c.wheel);
    }
}

// A note-on on channel 16 is taken as usual, and a velocity-0 note-on on channel 7 releases that
// voice instead of starting a second one, so channels are not matched.
TEST_F (BlockTest, EveryChannelActsAlikeAndVelocityZeroIsANoteOff)
{
    handle ({ on (60, 64, 16) });
    EXPECT_EQ (voice (0).note, 60);
    EXPECT_FLOAT_EQ (voice (0).velocity, 64.0f / 127.0f);

    handle ({ juce::MidiMessage::noteOn (7, 60, (juce::uint8) 0) });
    EXPECT_EQ (voice (0).ampEnv.stage, 4);
    EXPECT_FALSE (voice (1).isSounding());
}

// Voice 0 holds the mono legato notes, voice 1 the pedal-held note 70 and voice 2 note 72;
// controller 123 on channel 5 releases all three, the pedal-held one included.
TEST_F (BlockTest, AllNotesOffReleasesEveryVoice)
{
    set ("mono", 1.0f);
    handle ({ on (60), on (64) });
    set ("mono", 0.0f);
    handle ({ pedal (true), on (70), off (70), on (72) });
    process (64);

    handle ({ cc (123, 0, 5) });
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (voice (i).ampEnv.stage, 4) << "voice " << i;
        EXPECT_GT (voice (i).ampEnv.level, 0.0f) << "voice " << i;
        EXPECT_FALSE (voice (i).keyDown) << "voice " << i;
    }
    EXPECT_TRUE (held().empty());
    // All-notes-off clears the key-down flags and the stack but leaves the sustain marks and the
    // pedal state unchanged.
    EXPECT_TRUE (Access::sustainedNotes (*processor)[70]);
    EXPECT_TRUE (Access::sustainPedalDown (*processor));

    // A release, not a cut: the voices fade with their release time.
    const auto out = process (64);
    EXPECT_GT (out.getMagnitude (0, 48, 16), 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (voice (i).isSounding()) << "voice " << i;
}

// Voice 0 plays a mono note and voice 1 a poly note; controller 120 at offset 32 must make the
// output exactly zero from that offset on and stop every voice.
TEST_F (BlockTest, AllSoundOffSilencesAtOnce)
{
    set ("engine", 1.0f);
    set ("mono", 1.0f);
    handle ({ on (60) });
    set ("mono", 0.0f);
    process (64, { { 0, on (64) } });

    const auto out = process (64, { { 32, cc (120, 0) } });
    EXPECT_GT (out.getMagnitude (0, 32), 0.0f);
    for (int i = 32; i < 64; ++i)
    {
        ASSERT_EQ (out.getSample (0, i), 0.0f) << "sample " << i;
        ASSERT_EQ (out.getSample (1, i), 0.0f) << "sample " << i;
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE (voice (i).isSounding()) << "voice " << i;
    EXPECT_TRUE (held().empty());
}

// Program change, channel and poly pressure, controllers 7, 121 and 65 must all leave the voice,
// note counter, bend, wheel and pedal exactly as they were.
TEST_F (BlockTest, OtherMessagesChangeNoSoundState)
{
    handle ({ on (60) });
    process (64);
    const auto before = voice (0);
    const auto counter = Access::noteOnCount (*processor);

    handle ({ juce::MidiMessage::programChange (1, 5), juce::MidiMessage::channelPressureChange (1, 100),
              juce::MidiMessage::aftertouchChange (1, 60, 100), cc (7, 10), cc (121, 0), cc (65, 127) });

    EXPECT_EQ (voice (0).note, before.note);
    EXPECT_EQ (voice (0).keyDown, before.keyDown);
    EXPECT_EQ (voice (0).ampEnv.stage, before.ampEnv.stage);
    EXPECT_EQ (voice (0).ampEnv.level, before.ampEnv.level);
    EXPECT_EQ (voice (0).sampleCounter, before.sampleCounter);
    EXPECT_EQ (Access::noteOnCount (*processor), counter);
    EXPECT_EQ (Access::pitchBend (*processor), 0.0f);
    EXPECT_EQ (Access::modWheel (*processor), 0.0f);
    EXPECT_FALSE (Access::sustainPedalDown (*processor));
}

namespace
{
// The curve the expected outputs are computed with: input clamped to plus or minus 3, then x (x² +
// 27) / (9x² + 27), so 1 gives 28 / 36 = 0.7777778, 0.5 gives 0.465812 and 3 gives exactly 1.
double softClip (double x)
{
    x = std::clamp (x, -3.0, 3.0);
    return x * (x * x + 27.0) / (9.0 * x * x + 27.0);
}
} // namespace

TEST_F (BlockTest, OutputStageScalesByEngineAndMasterGainThenClips)
{
    // Per-engine output gains by engine index; engine 6's gain of 1.0 lets its cases check the
    // master gain and clipper alone.
    const float gains[12] = { 1.86f, 1.61f, 1.81f, 7.0f, 1.1f, 8.0f, 1.0f, 1.8f, 0.85f, 1.85f, 2.6f, 1.95f };

    struct Case
    {
        int engine;
        float masterGain, input;
        double output;
    };
    std::vector<Case> all = {
        { 6, 1.0f, 1.0f, 0.7777778 },
        { 6, 1.0f, 0.5f, 0.4658120 },
        { 6, 3.0f, 1.0f, 1.0 },
        { 6, 5.0f, 1.0f, 1.0 },
        { 6, 1.0f, -10.0f, -1.0 },
        { 6, 1.0f, 0.0f, 0.0 },
        { 5, 0.5f, 0.25f, 0.7777778 },   // REVERSE SWELL: 8 x 0.5 x 0.25 = 1
        { 8, 1.0f, 1.0f / 0.85f, 0.7777778 },   // BIO MACHINE: 0.85
    };
    for (int engine = 0; engine < 12; ++engine)
        all.push_back ({ engine, 0.5f, 0.2f, softClip ((double) gains[engine] * 0.5 * 0.2) });

    for (const auto& c : all)
    {
        Access::engineParams (*processor).engine = c.engine;
        Access::masterGain (*processor) = c.masterGain;
        juce::AudioBuffer<float> buffer (2, 8);
        for (int i = 0; i < 8; ++i)
        {
            buffer.setSample (0, i, c.input);
            buffer.setSample (1, i, -c.input);
        }
        // With no voice sounding, renderVoices only scales and clips what is already in samples 2
        // to 5; samples 0, 1, 6 and 7 must keep their input, and the negated right channel must
        // come out negated.
        Access::renderVoices (*processor, buffer, 2, 6);
        for (int i = 0; i < 8; ++i)
        {
            const bool inStretch = i >= 2 && i < 6;
            EXPECT_NEAR (buffer.getSample (0, i), inStretch ? c.output : c.input, 1.0e-6)
                << "engine " << c.engine << ", gain " << c.masterGain << ", input " << c.input << ", sample " << i;
            EXPECT_NEAR (buffer.getSample (1, i), inStretch ? -c.output : -c.input, 1.0e-6);
        }
    }

    // An empty or reversed stretch leaves the buffer alone.
    juce::AudioBuffer<float> buffer (2, 4);
    buffer.clear();
    buffer.setSample (0, 1, 2.0f);
    Access::renderVoices (*processor, buffer, 3, 3);
    Access::renderVoices (*processor, buffer, 3, 1);
    EXPECT_EQ (buffer.getSample (0, 1), 2.0f);
}

// The buffer arrives full of 0.9 and no note is playing, so any nonzero output would mean
// processBlock mixed voices onto stale contents.
TEST_F (BlockTest, BufferIsClearedBeforeRendering)
{
    juce::AudioBuffer<float> buffer (2, 32);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 32; ++i)
            buffer.setSample (ch, i, 0.9f);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 32), 0.0f);
}

// The scope ring has 2048 slots and takes left-channel samples 0, 4, 8 and so on of each block,
// restarting that pattern at every block, so a 6-sample block always writes two slots.
TEST_F (BlockTest, ScopeTakesEveryFourthLeftSampleFromEachBlockStart)
{
    set ("engine", 1.0f);
    handle ({ on (60) });
    process (256);   // get the voice going

    const struct
    {
        int numSamples, startIndex;
        std::vector<int> writtenSamples;
        int endIndex;
    } cases[] = {
        { 6, 100, { 0, 4 }, 102 },
        { 6, 102, { 0, 4 }, 104 },
        { 1, 104, { 0 }, 105 },
        { 0, 105, {}, 105 },
        { 12, 2046, { 0, 4, 8 }, 1 },     // wraps from 2047 to 0
        { 16, 10, { 0, 4, 8, 12 }, 14 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.numSamples << " samples from slot " << c.startIndex);
        // Every slot is set to the marker 123 so the count of unchanged slots proves that nothing
        // but the listed slots was written.
        processor->scopeWriteIndex = c.startIndex;
        for (auto& slot : processor->scopeBuffer)
            slot = 123.0f;

        const auto out = process (c.numSamples);
        EXPECT_EQ (processor->scopeWriteIndex.load(), c.endIndex);

        int slot = c.startIndex;
        for (int j : c.writtenSamples)
        {
            EXPECT_NE (out.getSample (0, j), 0.0f);
            EXPECT_EQ (processor->scopeBuffer[(size_t) slot].load(), out.getSample (0, j)) << "sample " << j;
            slot = (slot + 1) % 2048;
        }
        int untouched = 0;
        for (auto& s : processor->scopeBuffer)
            untouched += s.load() == 123.0f ? 1 : 0;
        EXPECT_EQ (untouched, 2048 - (int) c.writtenSamples.size());
    }
}

// The events, including the one past the end of the block, must come back with the same count,
// offsets and bytes.
TEST_F (BlockTest, MidiBufferIsLeftIntact)
{
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 3);
    midi.addEvent (cc (1, 50), 3);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 100), 17);
    midi.addEvent (off (60), 40);
    midi.addEvent (on (62), 200);   // past the end of the block
    const juce::MidiBuffer copy (midi);

    juce::AudioBuffer<float> buffer (2, 64);
    processor->processBlock (buffer, midi);

    ASSERT_EQ (midi.getNumEvents(), copy.getNumEvents());
    auto it = copy.begin();
    for (const auto metadata : midi)
    {
        const auto expected = *it++;
        EXPECT_EQ (metadata.samplePosition, expected.samplePosition);
        ASSERT_EQ (metadata.numBytes, expected.numBytes);
        for (int b = 0; b < metadata.numBytes; ++b)
            EXPECT_EQ (metadata.data[b], expected.data[b]);
    }
}

// A note pressed on the keyboard state enters the caller's MidiBuffer as a note-on and plays on
// voice 0 in the same block.
TEST_F (BlockTest, OnScreenKeyboardNotesAreMergedIntoTheBlock)
{
    processor->keyboardState.noteOn (1, 72, 0.5f);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    EXPECT_EQ (voice (0).note, 72);
    EXPECT_TRUE (voice (0).keyDown);
    EXPECT_EQ (midi.getNumEvents(), 1);
    EXPECT_TRUE ((*midi.begin()).getMessage().isNoteOn());
}

// Two separate processors with the same settings and MIDI must give bit-identical samples; engine
// 2 draws noise, so its randomness must depend only on processor state, not on timing.
TEST_F (BlockTest, SameMidiAndParametersRenderTheSameSamples)
{
    auto run = [] {
        auto p = std::make_unique<HalvorinProcessor>();
        p->prepareToPlay (44100.0, 256);
        Access::setParameter (*p, "engine", 2.0f);   // TELEPORT draws noise
        Access::setParameter (*p, "chaos", 0.6f);
        Access::setParameter (*p, "spread", 0.8f);
        Access::setParameter (*p, "lfodepth", 0.4f);
        Access::setParameter (*p, "lfoshape", 4.0f);
        Access::setParameter (*p, "mx2_4", 2.0f);

        std::vector<float> samples;
        const std::vector<std::vector<Event>> blocks = {
            { { 0, on (60) }, { 13, on (67, 90) } },
            { { 5, juce::MidiMessage::pitchWheel (1, 10000) }, { 70, cc (1, 90) } },
            { { 100, off (60) }, { 101, on (72, 30) } },
            {},
            { { 0, off (67) }, { 255, off (72) } },
        };
        for (const auto& events : blocks)
        {
            const auto out = process (*p, 256, events);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    samples.push_back (out.getSample (ch, i));
        }
        return samples;
    };

    const auto first = run();
    const auto second = run();
    ASSERT_EQ (first.size(), second.size());
    EXPECT_TRUE (first == second);
    float peak = 0.0f;
    for (float s : first)
        peak = std::max (peak, std::abs (s));
    // A nonzero peak keeps two silent runs from passing as identical.
    EXPECT_GT (peak, 0.0f);
}
