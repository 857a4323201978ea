#pragma once

// The parameter snapshot that every voice reads. The processor fills it at the
// start of each block and after each MIDI event; voices never read parameters.

// Matrix sources and destinations, in the order of the parameter layout.
namespace ModSource
{
enum : int { lfo1, lfo2, random, ampEnv, filterEnv, velocity, key, wheel, joyX, joyY, count };
}

namespace ModDest
{
enum : int { macro1, macro2, macro3, macro4, cutoff, reso, drive, pitch, amp, pan, lfo1Rate, lfo2Rate, count };
}

// Choice indices, in the order of their choice lists.
namespace FilterType
{
enum : int { lp12, lp24, band, high, notch };
}

namespace LfoShape
{
enum : int { sine, triangle, saw, square, random };
}

// LFO 1's fixed destination.
namespace LfoDest
{
enum : int { pitch, filter, amp, macro1, macro2, pan };
}

// What an XY axis offsets; 0 is "OFF".
namespace XyTarget
{
enum : int { off, macro1, macro2, macro3, macro4, cutoff, reso, drive, tune, fxTime, envAmount,
             pitchEnvAmount, pitchEnvTime, lfoRate, lfoDepth, spread, chaos, volume, count };
}

struct ModRoute
{
    int source = 0;
    int destination = 0;
    float amount = 0.0f;   // pin / 3
};

struct EngineParams
{
    int engine = 0;
    float macros[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
    float fxTime = 4.0f;
    float tune = 0.0f;
    int filterType = 1;
    float cutoff = 8000.0f;
    float resonance = 0.2f;
    float filterEnvAmount = 0.0f;
    float keyTrack = 0.0f;
    float drive = 0.0f;
    float ampAttack = 0.005f;
    float ampDecay = 0.3f;
    float ampSustain = 0.8f;
    float ampRelease = 0.3f;
    float filterAttack = 0.005f;
    float filterDecay = 0.3f;
    float filterSustain = 0.5f;
    float filterRelease = 0.3f;
    float pitchEnvAmount = 0.0f;
    float pitchEnvTime = 0.2f;
    float lfoRate = 4.0f;
    float lfoDepth = 0.0f;
    int lfoShape = 0;
    int lfoDest = 0;
    float glide = 0.0f;
    bool mono = false;
    float velocitySensitivity = 0.5f;
    float spread = 0.3f;
    float chaos = 0.0f;
    float wheel = 0.0f;
    int wheelDest = 0;
    float bendSemitones = 0.0f;
    float lfo2Rate = 0.7f;
    float randomRate = 2.0f;
    int lfo2Shape = 1;
    float joyX = 0.0f;
    float joyY = 0.0f;
    ModRoute routes[ModSource::count * ModDest::count] {};
    int numRoutes = 0;
};
