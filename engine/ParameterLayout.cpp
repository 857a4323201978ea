/*
 * Defines the full parameter set and the text each float parameter shows. createParameterLayout
 * adds the 45 named parameters, in the Cell order followed by xyspring, and then one integer pin
 * for every matrix source and destination pair, with identifiers from pinParameterId. Each float
 * parameter carries a valueToText formatter, whose kind selects its units. The helpers in the
 * anonymous namespace produce locale-independent text that is rounded ties-to-even.
 */
#include "HalvorinProcessor.h"

#include <charconv>
#include <cmath>

namespace
{
// Fixed-point text with exactly `decimals` digits, exactly rounded (ties to even)
// and independent of the user's locale.
juce::String fixed (double value, int decimals)
{
    // Large enough for any finite float in fixed notation with two decimals, which is about 39
    // integer digits at most.
    char text[64];
    auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed, decimals);
    // std::to_chars writes no terminator, so the length comes from result.ptr.
    return juce::String (text, (size_t) (result.ptr - text));
}

// The nearest integer of a single-precision value, ties to even.
juce::String nearestInteger (float value)
{
    // Converting a non-finite value to long long is undefined, so those values go through to_chars
    // instead.
    if (! std::isfinite (value))
        return fixed (value, 0);   // "nan" or "inf" rather than an undefined conversion
    // nearbyint follows the current rounding mode, by default to nearest with ties to even, so 2.5
    // gives 2 and 3.5 gives 4.
    return juce::String ((long long) std::nearbyint ((double) value));
}
} // namespace

juce::String valueToText::operator() (float v, int) const
{
    switch (kind)
    {
        case ValueTextKind::time:
            // Under one second the text shows whole milliseconds, so 0.005 becomes "5 ms"; from
            // one second on it shows two decimals, so 1.5 becomes "1.50 s".
            return v < 1.0f ? nearestInteger (v * 1000.0f) + " ms" : fixed (v, 2) + " s";
        case ValueTextKind::frequency:
            // 12000 becomes "12.00 kHz" and 440 becomes "440 Hz"; below 100 one decimal is kept,
            // so 4 becomes "4.0 Hz".
            if (v >= 1000.0f)
                return fixed (v / 1000.0f, 2) + " kHz";
            return v < 100.0f ? fixed (v, 1) + " Hz" : nearestInteger (v) + " Hz";
        case ValueTextKind::semitones:
            return fixed (v, 1) + " st";
        case ValueTextKind::decibels:
            return fixed (v, 1) + " dB";
        case ValueTextKind::percent:
            // The value is a 0..1 fraction, so 0.3 shows as "30%".
            return nearestInteger (v * 100.0f) + "%";
        case ValueTextKind::plain:
        default:
            // Any kind not handled above falls back to two decimals, so 0.5 shows as "0.50".
            return fixed (v, 2);
    }
}

juce::String pinParameterId (int source, int destination)
{
    // Source 3 and destination 7 give "mx3_7"; there is no padding, so identifiers differ in
    // length.
    return "mx" + juce::String (source) + "_" + juce::String (destination);
}

juce::AudioProcessorValueTreeState::ParameterLayout HalvorinProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> params;

    // An interval of 0 makes the range continuous; a skew below 1 gives more of the control's
    // travel to low values. Cutoff's 0.3, for example, spreads 20 Hz to 20 kHz more evenly by ear.
    // Each identifier carries version hint 1.
    auto addFloatParameter = [&params] (const char* id, const char* name, float min, float max,
                                        float defaultValue, float skew, float interval, ValueTextKind kind) {
        params.push_back (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { id, 1 }, name, juce::NormalisableRange<float> (min, max, interval, skew), defaultValue,
            juce::AudioParameterFloatAttributes().withStringFromValueFunction (valueToText { kind })));
    };

    auto addChoiceParameter = [&params] (const char* id, const char* name, juce::StringArray choices, int defaultIndex) {
        params.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, defaultIndex));
    };

    // Boolean parameters always default to off.
    auto addBoolParameter = [&params] (const char* id, const char* name) {
        params.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, false));
    };

    // Engine choices follow kEngineInfo's order, so the choice index is the index into that table.
    juce::StringArray engineNames;
    for (const auto& info : kEngineInfo)
        engineNames.add (info.name);

    using K = ValueTextKind;
    // The order of these calls sets the host's parameter order; the first 44 match the Cell enum.
    addChoiceParameter ("engine", "Engine", engineNames, 0);
    addFloatParameter ("m1", "Macro 1", 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("m2", "Macro 2", 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("m3", "Macro 3", 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("m4", "Macro 4", 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("fxtime", "FX Time", 0.1f, 20.0f, 4.0f, 0.4f, 0.0f, K::time);
    // A step of 0.01 snaps tune to hundredths of a semitone.
    addFloatParameter ("tune", "Tune", -24.0f, 24.0f, 0.0f, 1.0f, 0.01f, K::semitones);
    addChoiceParameter ("ftype", "Filter Type", toStringArray (kFilterTypeNames), 1);
    addFloatParameter ("cutoff", "Cutoff", 20.0f, 20000.0f, 12000.0f, 0.3f, 0.0f, K::frequency);
    addFloatParameter ("reso", "Resonance", 0.0f, 1.0f, 0.2f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("fenvamt", "Filter Env Amount", -1.0f, 1.0f, 0.0f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("fkey", "Filter Key Track", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("drive", "Drive", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("aa", "Amp Attack", 0.001f, 10.0f, 0.005f, 0.3f, 0.0f, K::time);
    addFloatParameter ("ad", "Amp Decay", 0.001f, 10.0f, 0.4f, 0.3f, 0.0f, K::time);
    addFloatParameter ("as", "Amp Sustain", 0.0f, 1.0f, 0.8f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("ar", "Amp Release", 0.001f, 10.0f, 0.4f, 0.3f, 0.0f, K::time);
    addFloatParameter ("fa", "Filter Attack", 0.001f, 10.0f, 0.005f, 0.3f, 0.0f, K::time);
    addFloatParameter ("fd", "Filter Decay", 0.001f, 10.0f, 0.4f, 0.3f, 0.0f, K::time);
    addFloatParameter ("fs", "Filter Sustain", 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("fr", "Filter Release", 0.001f, 10.0f, 0.4f, 0.3f, 0.0f, K::time);
    addFloatParameter ("penvamt", "Pitch Env Amount", -48.0f, 48.0f, 0.0f, 1.0f, 0.1f, K::semitones);
    addFloatParameter ("penvtime", "Pitch Env Time", 0.005f, 4.0f, 0.2f, 0.4f, 0.0f, K::time);
    addFloatParameter ("lforate", "LFO Rate", 0.05f, 40.0f, 4.0f, 0.4f, 0.0f, K::frequency);
    addFloatParameter ("lfodepth", "LFO Depth", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, K::plain);
    addChoiceParameter ("lfoshape", "LFO Shape", toStringArray (kLfoShapeNames), 0);
    addChoiceParameter ("lfodest", "LFO Dest", toStringArray (kLfoDestNames), 0);
    addFloatParameter ("glide", "Glide", 0.0f, 2.0f, 0.0f, 0.5f, 0.0f, K::time);
    addBoolParameter ("mono", "Mono");
    // A step of 1 limits the bend range to whole semitones.
    addFloatParameter ("bend", "Bend Range", 1.0f, 24.0f, 12.0f, 1.0f, 1.0f, K::semitones);
    addChoiceParameter ("wheeldst", "Wheel Dest", toStringArray (kWheelDestNames), 0);
    addFloatParameter ("velsens", "Velocity", 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, K::percent);
    addFloatParameter ("spread", "Stereo Spread", 0.0f, 1.0f, 0.3f, 1.0f, 0.0f, K::percent);
    addFloatParameter ("chaos", "Chaos", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, K::percent);
    addFloatParameter ("volume", "Volume", -36.0f, 6.0f, -6.0f, 1.0f, 0.1f, K::decibels);
    addFloatParameter ("lfo2rate", "LFO2 Rate", 0.05f, 40.0f, 0.7f, 0.4f, 0.0f, K::frequency);
    addChoiceParameter ("lfo2shape", "LFO2 Shape", toStringArray (kLfoShapeNames), 1);
    addFloatParameter ("rndrate", "Random Rate", 0.1f, 30.0f, 2.0f, 0.4f, 0.0f, K::frequency);
    // XY targets index kXyTargetNames and kXyTargetIds; the defaults are MACRO 1 for X and MACRO 2
    // for Y.
    addChoiceParameter ("xyx", "XY X Target", toStringArray (kXyTargetNames), 1);
    addChoiceParameter ("xyy", "XY Y Target", toStringArray (kXyTargetNames), 2);
    addFloatParameter ("padx", "Pad X", 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("pady", "Pad Y", 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, K::plain);
    addFloatParameter ("xyxamt", "XY X Range", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, K::percent);
    addFloatParameter ("xyyamt", "XY Y Range", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, K::percent);
    // xyspring is the 45th named parameter and lies outside the Cell table's 44.
    addBoolParameter ("xyspring", "XY Spring");

    // The matrix pins are edited in the editor's grid only; hosts may not automate them.
    for (int s = 0; s < kNumMatrixSources; ++s)
        for (int d = 0; d < kNumMatrixDestinations; ++d)
            params.push_back (std::make_unique<juce::AudioParameterInt> (
                juce::ParameterID { pinParameterId (s, d), 1 },
                juce::String ("Pin ") + kMatrixSourceNames[s] + " > " + kMatrixDestNames[d], -3, 3, 0,
                juce::AudioParameterIntAttributes().withAutomatable (false)));

    // The named parameters come first and the pins follow source by source, each running from -3
    // to 3 with a default of 0, for 165 parameters in all.
    return { params.begin(), params.end() };
}
