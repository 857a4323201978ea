// Hosts may call the state, program and preset functions from any thread, beside the audio
// thread and the editor. Nothing may crash or tear, and every state saved is whole: the
// parameter values, preset name and program of one moment.
//
// The check rests on one fact of the test: every change of the parameters here also names the
// sound (a program, a preset file, a state block, a save), so each name stands for one set of
// values. A state that mixes two restores carries a name whose values it does not hold.

#include "AllocationCounter.h"
#include "HalvorinProcessor.h"
#include "MessageLoop.h"
#include "ParameterValues.h"
#include "StateBlocks.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;

namespace
{
// The threads run this long: a few seconds, or HV52_CONCURRENCY_SECONDS (the stress script
// runs minutes).
double runSeconds()
{
    if (const char* text = std::getenv ("HV52_CONCURRENCY_SECONDS"))
        return juce::jmax (0.1, juce::String (text).getDoubleValue());
    return 3.0;
}

// The callers beside the audio and message threads. By default two: an autosaving host, and a
// host that restores, selects programs and handles presets off the message thread. The stress
// script runs one alone for minutes: HV52_CONCURRENCY_WORKERS=get (getStateInformation only) or
// set (setStateInformation only).
struct BackgroundCallers
{
    bool saver = true;
    bool worker = true;
    bool workerOnlyRestores = false;
};

BackgroundCallers backgroundCallers()
{
    const juce::String which (std::getenv ("HV52_CONCURRENCY_WORKERS"));
    if (which == "get")
        return { true, false, false };
    if (which == "set")
        return { false, true, true };
    return {};
}

// Programs with names of their own, chosen from every group.
const int kPrograms[] = { 3, 17, 29, 44, 52 };

// A state block holding a sound far from every program, under a name and program of its own.
juce::MemoryBlock namedBlock (int variant, const juce::String& name, int program)
{
    HalvorinProcessor source;
    moveAwayFromDefaults (source, variant);
    const auto state = stateOf (source);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    xml->setAttribute ("presetName", name);
    xml->setAttribute ("program", program);
    return blockFrom (*xml);
}

// Everything the threads may name, and the values and program each name stands for. Values are
// read back as a restore of a saved state gives them.
class KnownSounds
{
public:
    void addProgram (int index)
    {
        HalvorinProcessor source;
        source.setCurrentProgram (index);
        add (source.getProgramName (index), stateOf (source));
        programs[source.getProgramName (index)] = index;
    }

    void addBlock (const juce::MemoryBlock& block, const juce::String& name, int program)
    {
        add (name, block);
        programs[name] = program;
    }

    // A preset file: its values are what loading it gives.
    void addFile (const juce::File& file)
    {
        HalvorinProcessor reader;
        if (reader.loadUserPreset (file))
            values[file.getFileNameWithoutExtension()] = normalisedValues (reader);
    }

    const std::vector<float>* valuesOf (const juce::String& name) const
    {
        const auto found = values.find (name);
        return found != values.end() ? &found->second : nullptr;
    }

    // The program a name comes with, where the name fixes it (programs and state blocks; a
    // loaded or saved preset keeps whatever program was current).
    const int* programOf (const juce::String& name) const
    {
        const auto found = programs.find (name);
        return found != programs.end() ? &found->second : nullptr;
    }

private:
    void add (const juce::String& name, const juce::MemoryBlock& block)
    {
        HalvorinProcessor reader;
        restore (reader, block);
        values[name] = normalisedValues (reader);
    }

    std::map<juce::String, std::vector<float>> values;
    std::map<juce::String, int> programs;
};

// The captured states, shared by the threads that capture them. Kept to a bounded number, so
// that a long stress run checks a sample instead of growing without end.
class CapturedStates
{
public:
    void add (juce::MemoryBlock block)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ++seen;
        if (blocks.size() < 400 || seen % 50 == 0)
            blocks.push_back (std::move (block));
    }

    std::vector<juce::MemoryBlock> take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return std::move (blocks);
    }

private:
    std::mutex mutex;
    std::vector<juce::MemoryBlock> blocks;
    long seen = 0;
};

// A captured state loads back whole: its values are those its name stands for, its program the
// one the name comes with, and saving it again gives the same bytes.
::testing::AssertionResult loadsBackWhole (const juce::MemoryBlock& block, KnownSounds& known, HalvorinProcessor& reader)
{
    if (juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()) == nullptr)
        return ::testing::AssertionFailure() << "a captured state does not parse";

    restore (reader, block);
    const auto name = reader.getCurrentPresetName();
    if (known.valuesOf (name) == nullptr)
        known.addFile (HalvorinProcessor::getUserPresetFolder().getChildFile (name + ".hv52preset"));
    const auto* expected = known.valuesOf (name);
    if (expected == nullptr)
        return ::testing::AssertionFailure() << "a captured state is named \"" << name << "\", which no sound has";

    if (auto sameAsTheName = sameValues (*expected, normalisedValues (reader)); ! sameAsTheName)
        return ::testing::AssertionFailure() << "a state named \"" << name << "\" holds other values: " << sameAsTheName.message();

    if (const auto* program = known.programOf (name); program != nullptr && *program != reader.getCurrentProgram())
        return ::testing::AssertionFailure() << "a state named \"" << name << "\" holds program "
                                             << reader.getCurrentProgram() << " instead of " << *program;

    if (stateOf (reader) != block)
        return ::testing::AssertionFailure() << "the state named \"" << name << "\" saves back differently";

    return ::testing::AssertionSuccess();
}

// A thread that runs its body, round after round, until told to stop; or no thread at all.
class LoopingThread
{
public:
    LoopingThread (bool run, std::atomic<bool>& stopFlag, std::function<void (int round)> body)
        : running (run), stop (stopFlag)
    {
        if (running)
            thread = std::thread ([this, body = std::move (body)] {
                for (int round = 0; ! stop.load(); ++round)
                {
                    body (round);
                    rounds.fetch_add (1, std::memory_order_relaxed);
                }
            });
    }

    // A test that ends early stops every thread with it.
    ~LoopingThread()
    {
        stop = true;
        join();
    }

    void join()
    {
        if (thread.joinable())
            thread.join();
    }

    bool hasDone (long minimumRounds) const { return ! running || rounds.load (std::memory_order_relaxed) >= minimumRounds; }
    long roundsDone() const { return rounds.load (std::memory_order_relaxed); }

private:
    const bool running;
    std::atomic<bool>& stop;
    std::atomic<long> rounds { 0 };
    std::thread thread;
};

// Ends the test program with a message when it is still alive at a deadline, so that a deadlock
// fails the run instead of hanging it.
class Watchdog
{
public:
    explicit Watchdog (double seconds)
        : thread ([this, seconds] {
              std::unique_lock<std::mutex> lock (mutex);
              if (! finished.wait_for (lock, std::chrono::duration<double> (seconds), [this] { return done; }))
              {
                  std::fprintf (stderr, "The threads did not finish within %.0f s: a deadlock?\n", seconds);
                  std::abort();
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        finished.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread thread;
};
} // namespace

TEST (ConcurrentState, StateProgramAndPresetCallsFromEveryThreadStayWhole)
{
    hv52test::TemporaryHome home;

    // The sounds the threads switch between, and the one a new processor starts with.
    KnownSounds known;
    known.addProgram (0);
    for (const int program : kPrograms)
        known.addProgram (program);

    std::vector<juce::MemoryBlock> blocks;
    for (int k = 0; k < 4; ++k)
    {
        const auto name = "Block " + juce::String (k);
        blocks.push_back (namedBlock (k, name, 40 + k));
        known.addBlock (blocks.back(), name, 40 + k);
    }

    std::vector<juce::File> presetFiles;
    for (int k = 0; k < 2; ++k)
    {
        HalvorinProcessor source;
        moveAwayFromDefaults (source, 5 + k);
        ASSERT_TRUE (source.saveUserPreset ("User " + juce::String (k)));
        presetFiles.push_back (HalvorinProcessor::getUserPresetFolder().getChildFile ("User " + juce::String (k) + ".hv52preset"));
        known.addFile (presetFiles.back());
    }

    HalvorinProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    CapturedStates captured;
    std::atomic<bool> stop { false };
    std::atomic<long> audioAllocations { 0 };
    std::atomic<bool> audioFinite { true };
    const auto callers = backgroundCallers();

    // Each save writes a file of its own name, so that every name keeps standing for one sound. A
    // long run stops saving after a few hundred files and captures states instead.
    std::atomic<int> savesLeft { 300 };
    std::atomic<int> failedSaves { 0 };
    const auto saveOrCapture = [&] (const juce::String& name) {
        if (savesLeft.fetch_sub (1) <= 0)
            captured.add (stateOf (processor));
        else if (! processor.saveUserPreset (name))
            ++failedSaves;
    };

    const auto runFor = runSeconds();
    auto watchdog = std::make_unique<Watchdog> (runFor + 300.0);

    // The audio thread plays notes all the while.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    LoopingThread audio (true, stop, [&] (int block) {
        midi.clear();
        if (block % 8 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 100), block % 256);
        if (block % 8 == 4)
            midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (block - 4) % 24), 0);
        {
            ScopedAllocationCounter counter;
            processor.processBlock (buffer, midi);
            audioAllocations += counter.count();
        }
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (channel, i)) || std::abs (buffer.getSample (channel, i)) > 1.0f)
                    audioFinite = false;
    });

    // A host saving in the background (an autosave).
    LoopingThread saver (callers.saver, stop, [&] (int) { captured.add (stateOf (processor)); });

    // A host that restores, selects programs and handles presets off the message thread.
    LoopingThread worker (callers.worker, stop, [&] (int round) {
        const auto nth = (size_t) round / 5;
        switch (callers.workerOnlyRestores ? 0 : round % 5)
        {
            case 0: restore (processor, blocks[(size_t) round % blocks.size()]); break;
            case 1: processor.setCurrentProgram (kPrograms[nth % std::size (kPrograms)]); break;
            case 2: processor.loadUserPreset (presetFiles[nth % presetFiles.size()]); break;
            case 3: saveOrCapture ("Worker " + juce::String (round)); break;
            default: captured.add (stateOf (processor)); break;
        }
    });

    // The message thread: the messages queued for it (the parameter tree's own timer writes the
    // values into the tree there), what the editor's timer reads, and every eighth round one of
    // the editor's program steps, preset picks and saves or the host's own restores and saves.
    constexpr long minimumRounds = 20;
    long mainRounds = 0;
    const auto everyThreadMoved = [&] {
        return mainRounds >= minimumRounds && audio.hasDone (minimumRounds) && saver.hasDone (minimumRounds)
               && worker.hasDone (minimumRounds);
    };
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0 * runFor;
    const auto giveUp = end + 120000.0; // only ends a run whose threads no longer move

    bool namesReadable = true;
    for (;; ++mainRounds)
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if ((now >= end && everyThreadMoved()) || now >= giveUp)
            break;

        hv52test::dispatchPendingMessages();
        namesReadable = namesReadable && processor.getCurrentPresetName().isNotEmpty()
                        && processor.getProgramName (processor.getCurrentProgram() % processor.getNumPrograms()).isNotEmpty();

        if (mainRounds % 8 != 0)
            continue;
        const auto action = mainRounds / 8;
        const auto nth = (size_t) action / 5;
        switch (action % 5)
        {
            case 0: processor.setCurrentProgram (kPrograms[nth % std::size (kPrograms)]); break;
            case 1: EXPECT_TRUE (processor.loadUserPreset (presetFiles[nth % presetFiles.size()])); break;
            case 2: restore (processor, blocks[(nth + 2) % blocks.size()]); break;
            case 3: saveOrCapture ("Saved " + juce::String (action)); break;
            default: captured.add (stateOf (processor)); break;
        }
    }

    stop = true;
    for (auto* thread : { &audio, &saver, &worker })
        thread->join();
    watchdog.reset();

    const auto rounds = "rounds: audio " + std::to_string (audio.roundsDone()) + ", saver " + std::to_string (saver.roundsDone())
                        + ", worker " + std::to_string (worker.roundsDone()) + ", main " + std::to_string (mainRounds);
    ASSERT_TRUE (everyThreadMoved()) << rounds;
    EXPECT_TRUE (namesReadable);
    EXPECT_EQ (failedSaves.load(), 0);
    EXPECT_EQ (audioAllocations.load(), 0);
    EXPECT_TRUE (audioFinite.load());

    // Every captured state loads back whole.
    const auto states = captured.take();
    RecordProperty ("rounds", rounds + "; states checked: " + std::to_string (states.size()));
    ASSERT_FALSE (states.empty());
    HalvorinProcessor reader;
    for (const auto& state : states)
        ASSERT_TRUE (loadsBackWhole (state, known, reader));

    // And the processor still round-trips exactly.
    const auto final = stateOf (processor);
    const auto values = normalisedValues (processor);
    const auto name = processor.getCurrentPresetName();
    const auto program = processor.getCurrentProgram();
    processor.setCurrentProgram (kPrograms[0] == program ? kPrograms[1] : kPrograms[0]);
    restore (processor, final);
    EXPECT_EQ (normalisedValues (processor), values);
    EXPECT_EQ (processor.getCurrentPresetName(), name);
    EXPECT_EQ (processor.getCurrentProgram(), program);
    EXPECT_EQ (stateOf (processor), final);
}
