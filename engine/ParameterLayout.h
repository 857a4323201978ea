#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// How a float parameter shows its value to the host and in the editor.
enum class ValueTextKind : int
{
    plain = 0,
    time = 1,
    frequency = 2,
    semitones = 3,
    decibels = 4,
    percent = 5
};

// The string-from-value function of a float parameter. The maximum length is
// ignored on purpose: a host that asks for a short text still gets all of it.
struct valueToText
{
    ValueTextKind kind = ValueTextKind::plain;
    juce::String operator() (float value, int maximumStringLength) const;
};

inline constexpr int kNumNamedParameters = 45;
inline constexpr int kNumMatrixSources = 10;
inline constexpr int kNumMatrixDestinations = 12;
inline constexpr int kNumParameters = kNumNamedParameters + kNumMatrixSources * kNumMatrixDestinations;
inline constexpr int kNumXyTargets = 18;

inline constexpr const char* kXyTargetNames[kNumXyTargets] = {
    "OFF", "MACRO 1", "MACRO 2", "MACRO 3", "MACRO 4", "CUTOFF", "RESO", "DRIVE", "TUNE",
    "FX TIME", "ENV AMT", "P.ENV AMT", "P.ENV TIME", "LFO RATE", "LFO DEPTH", "SPREAD", "CHAOS", "VOLUME"
};

inline constexpr const char* kXyTargetIds[kNumXyTargets] = {
    "", "m1", "m2", "m3", "m4", "cutoff", "reso", "drive", "tune",
    "fxtime", "fenvamt", "penvamt", "penvtime", "lforate", "lfodepth", "spread", "chaos", "volume"
};

inline constexpr const char* kMatrixSourceNames[kNumMatrixSources] = {
    "LFO 1", "LFO 2", "RANDOM", "AMP ENV", "FILT ENV", "VELOCITY", "KEY", "WHEEL", "JOY X", "JOY Y"
};

inline constexpr const char* kMatrixDestNames[kNumMatrixDestinations] = {
    "MACRO 1", "MACRO 2", "MACRO 3", "MACRO 4", "CUTOFF", "RESO", "DRIVE", "PITCH", "AMP", "PAN", "L1 RATE", "L2 RATE"
};

inline constexpr const char* kFilterTypeNames[] = { "LP 12", "LP 24", "BAND", "HIGH", "NOTCH" };
inline constexpr const char* kLfoShapeNames[] = { "SINE", "TRI", "SAW", "SQUARE", "RANDOM" };
inline constexpr const char* kLfoDestNames[] = { "PITCH", "FILTER", "AMP", "MACRO 1", "MACRO 2", "PAN" };
inline constexpr const char* kWheelDestNames[] = { "MACRO 1", "MACRO 2", "MACRO 3", "MACRO 4" };

// A value in the parameter's own units, limited and snapped to its range, as 0..1 for
// setValueNotifyingHost.
inline float toNormalised (const juce::RangedAudioParameter& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();
    return range.convertTo0to1 (range.snapToLegalValue (value));
}

// The identifier of the matrix pin from source s to destination d: "mx<s>_<d>".
juce::String pinParameterId (int source, int destination);

// Builds a StringArray from a constant table of C strings.
template <size_t N>
juce::StringArray toStringArray (const char* const (&texts)[N])
{
    return juce::StringArray (texts, (int) N);
}
