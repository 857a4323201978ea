// Speed of the voice path: eight voices of each engine at 48 kHz, and the whole block
// processing with eight held notes. "realtime" is seconds of audio (all eight voices)
// rendered per second of CPU; the target is at least 20 on one core.

#include "HalvorinProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr int kNumVoices = 8;

// Notes are restarted every two seconds of audio, so that decaying engines (IMPACT,
// the REVERSE SWELL smack) are measured in a representative state and not as silence.
constexpr int kBlocksPerNote = (int) (2.0 * kSampleRate) / kBlockSize;

// A chord spread over three octaves, so that the voices' frequencies differ.
constexpr int kChord[kNumVoices] = { 36, 43, 48, 55, 60, 64, 67, 72 };

void reportRealtime (benchmark::State& state, int samplesPerIteration)
{
    const auto frames = (int64_t) state.iterations() * samplesPerIteration;
    state.SetItemsProcessed (frames);
    state.counters["realtime"] = benchmark::Counter ((double) frames / kSampleRate, benchmark::Counter::kIsRate);
}

void eightVoices (benchmark::State& state)
{
    // The processor flushes denormals for the whole block; do the same here.
    juce::ScopedNoDenormals noDenormals;

    EngineParams params;
    params.engine = (int) state.range (0);
    params.fxTime = 1.5f;

    std::vector<Voice> voices (kNumVoices);
    for (auto& voice : voices)
    {
        voice.sampleRate = (float) kSampleRate;
        voice.inverseSampleRate = (float) (1.0 / kSampleRate);
    }

    auto startChord = [&] (uint32_t round) {
        for (int v = 0; v < kNumVoices; ++v)
            voices[(size_t) v].startNote (kChord[v], 0.8f, params, 0.0f, round * kNumVoices + (uint32_t) v + 1);
    };

    std::vector<float> left (kBlockSize), right (kBlockSize);
    uint32_t round = 0;
    int block = 0;
    startChord (round);

    for (auto _ : state)
    {
        if (++block == kBlocksPerNote)
        {
            block = 0;
            startChord (++round);
        }
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        for (auto& voice : voices)
            voice.render (left.data(), right.data(), kBlockSize, params);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    if (! std::any_of (left.begin(), left.end(), [] (float x) { return x != 0.0f; }))
        state.SkipWithError ("the voices fell silent");
    reportRealtime (state, kBlockSize);
    state.SetLabel (kEngineInfo[params.engine].name);
}

void processBlockEightHeldNotes (benchmark::State& state)
{
    // The processor's parameter tree wants JUCE's message manager to exist.
    juce::ScopedJuceInitialiser_GUI juce;

    auto processor = std::make_unique<HalvorinProcessor>();
    processor->setRateAndBufferSizeDetails (kSampleRate, kBlockSize);
    processor->prepareToPlay (kSampleRate, kBlockSize);

    const int engine = (int) state.range (0);
    auto* engineParameter = processor->apvts.getParameter ("engine");
    engineParameter->setValueNotifyingHost (engineParameter->convertTo0to1 ((float) engine));

    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    for (const int note : kChord)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    processor->processBlock (buffer, midi);

    juce::MidiBuffer noEvents;
    for (auto _ : state)
    {
        noEvents.clear();
        processor->processBlock (buffer, noEvents);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    if (buffer.getMagnitude (0, kBlockSize) == 0.0f)
        state.SkipWithError ("the held notes fell silent");
    reportRealtime (state, kBlockSize);
    state.SetLabel (kEngineInfo[engine].name);
}
} // namespace

BENCHMARK (eightVoices)->DenseRange (0, kNumEngines - 1)->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlockEightHeldNotes)->Arg (0)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
