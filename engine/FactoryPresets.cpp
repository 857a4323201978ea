/*
 * Builds the fixed list of factory programs once and returns it by reference to every caller. Each
 * record holds a name, a group label and a list of parameter-ID and value pairs. Values are given
 * in each parameter's own units, as cutoff 14000 and volume -8 show, not normalised. The list is
 * built on the first call to getFactoryPresets and lives until the program ends.
 */
#include "FactoryPresets.h"

namespace
{
// Settings are applied in the listed order on top of a full reset to defaults,
// so each program lists only what differs from (or must match) the defaults.
std::vector<FactoryPreset> buildFactoryPresets()
{
    // The engine values are rows of kEngineInfo, and each group label outside MATRIX matches that
    // row's category. The MATRIX programs also set XY target indices through xyx and xyy, the
    // xyspring switch, and mx pins with whole values of 1 to 3. Those pins are what
    // updateEngineParams rounds and divides by 3. The index comments give each program's position,
    // 0 to 56.
    std::vector<FactoryPreset> presets {
        // 0
        { "INIT", "INIT",
            { { "engine", 0.0f } } },
        // 1
        { "Classic Pew", "LASERS",
            { { "engine", 0.0f }, { "m1", 0.55f }, { "m2", 0.35f }, { "m3", 0.3f }, { "m4", 0.0f }, { "tune", 12.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.15f }, { "cutoff", 14000.0f }, { "volume", -8.0f } } },
        // 2
        { "Blaster Burst", "LASERS",
            { { "engine", 0.0f }, { "m1", 0.5f }, { "m2", 0.2f }, { "m3", 0.5f }, { "m4", 0.55f }, { "tune", 7.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.2f }, { "spread", 0.5f }, { "volume", -5.4f } } },
        // 3
        { "Death Ray", "LASERS",
            { { "engine", 0.0f }, { "m1", 0.9f }, { "m2", 0.8f }, { "m3", 0.8f }, { "m4", 0.0f }, { "tune", -12.0f },
              { "drive", 0.3f }, { "reso", 0.3f }, { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.6f },
              { "cutoff", 9000.0f }, { "volume", -13.7f } } },
        // 4
        { "Plasma Rapid", "LASERS",
            { { "engine", 0.0f }, { "m1", 0.4f }, { "m2", 0.15f }, { "m3", 0.6f }, { "m4", 0.95f }, { "tune", 14.0f },
              { "ftype", 1.0f }, { "cutoff", 5000.0f }, { "reso", 0.4f }, { "fenvamt", 0.5f }, { "fd", 0.1f },
              { "fs", 0.0f }, { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.2f }, { "volume", -3.0f } } },
        // 5
        { "Police Wail", "LASERS",
            { { "engine", 1.0f }, { "m1", 0.35f }, { "m2", 0.4f }, { "m3", 0.5f }, { "m4", 0.0f }, { "tune", 0.0f },
              { "aa", 0.02f }, { "as", 1.0f }, { "ar", 0.3f }, { "cutoff", 6000.0f }, { "reso", 0.25f },
              { "volume", -3.7f } } },
        // 6
        { "Air Raid", "LASERS",
            { { "engine", 1.0f }, { "m1", 0.2f }, { "m2", 0.35f }, { "m3", 0.2f }, { "m4", 0.2f }, { "tune", -12.0f },
              { "fxtime", 8.0f }, { "aa", 0.3f }, { "as", 1.0f }, { "ar", 1.2f }, { "cutoff", 3500.0f },
              { "reso", 0.3f }, { "drive", 0.2f }, { "volume", -8.0f } } },
        // 7
        { "Yelp Chase", "LASERS",
            { { "engine", 1.0f }, { "m1", 0.62f }, { "m2", 0.3f }, { "m3", 0.9f }, { "m4", 0.0f }, { "tune", 5.0f },
              { "aa", 0.01f }, { "as", 1.0f }, { "ar", 0.2f }, { "cutoff", 8000.0f }, { "spread", 0.7f },
              { "volume", -3.6f } } },
        // 8
        { "Doppler Pass", "LASERS",
            { { "engine", 1.0f }, { "m1", 0.25f }, { "m2", 0.2f }, { "m3", 0.0f }, { "m4", 1.0f }, { "tune", 0.0f },
              { "fxtime", 5.0f }, { "aa", 0.02f }, { "as", 1.0f }, { "ar", 0.8f }, { "cutoff", 7000.0f },
              { "spread", 0.1f }, { "volume", -0.7f } } },
        // 9
        { "Warp Gate", "LASERS",
            { { "engine", 2.0f }, { "m1", 0.5f }, { "m2", 0.6f }, { "m3", 0.5f }, { "m4", 0.3f }, { "tune", 0.0f },
              { "aa", 0.005f }, { "as", 1.0f }, { "ar", 0.5f }, { "cutoff", 9000.0f }, { "reso", 0.3f },
              { "volume", -4.7f } } },
        // 10
        { "Beam Me Up", "LASERS",
            { { "engine", 2.0f }, { "m1", 0.3f }, { "m2", 0.8f }, { "m3", 0.2f }, { "m4", 0.8f }, { "tune", 5.0f },
              { "aa", 0.005f }, { "as", 1.0f }, { "ar", 0.8f }, { "cutoff", 11000.0f }, { "volume", -4.1f } } },
        // 11
        { "Ring Hopper", "LASERS",
            { { "engine", 2.0f }, { "m1", 0.8f }, { "m2", 0.4f }, { "m3", 1.0f }, { "m4", 0.2f }, { "tune", -5.0f },
              { "aa", 0.005f }, { "as", 1.0f }, { "ar", 0.3f }, { "cutoff", 6000.0f }, { "reso", 0.35f },
              { "drive", 0.25f }, { "volume", -10.6f } } },
        // 12
        { "Sparkle Jump", "LASERS",
            { { "engine", 2.0f }, { "m1", 0.9f }, { "m2", 0.3f }, { "m3", 0.3f }, { "m4", 1.0f }, { "tune", 12.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.4f }, { "cutoff", 2500.0f }, { "ftype", 3.0f },
              { "spread", 0.8f }, { "volume", -6.3f } } },
        // 13
        { "Tension Rise 4s", "RISERS+IMPACTS",
            { { "engine", 3.0f }, { "m1", 0.6f }, { "m2", 0.4f }, { "m3", 0.5f }, { "m4", 0.5f }, { "fxtime", 4.0f },
              { "aa", 0.01f }, { "as", 1.0f }, { "ar", 0.4f }, { "cutoff", 16000.0f }, { "reso", 0.1f },
              { "volume", -6.0f } } },
        // 14
        { "Cinematic Climb", "RISERS+IMPACTS",
            { { "engine", 3.0f }, { "m1", 0.8f }, { "m2", 0.6f }, { "m3", 0.8f }, { "m4", 0.7f }, { "fxtime", 8.0f },
              { "aa", 0.01f }, { "as", 1.0f }, { "ar", 1.0f }, { "cutoff", 14000.0f }, { "spread", 0.6f },
              { "drive", 0.15f }, { "volume", -2.0f } } },
        // 15
        { "White Noise Build", "RISERS+IMPACTS",
            { { "engine", 3.0f }, { "m1", 0.1f }, { "m2", 1.0f }, { "m3", 0.2f }, { "m4", 0.6f }, { "fxtime", 6.0f },
              { "aa", 0.01f }, { "as", 1.0f }, { "ar", 0.3f }, { "cutoff", 18000.0f }, { "volume", 1.0f } } },
        // 16
        { "Shepard Dream", "RISERS+IMPACTS",
            { { "engine", 3.0f }, { "m1", 1.0f }, { "m2", 0.15f }, { "m3", 0.9f }, { "m4", 0.2f },
              { "fxtime", 12.0f }, { "tune", -12.0f }, { "aa", 0.05f }, { "as", 1.0f }, { "ar", 2.0f },
              { "cutoff", 10000.0f }, { "reso", 0.3f }, { "volume", 6.0f } } },
        // 17
        { "Sub Boom", "RISERS+IMPACTS",
            { { "engine", 4.0f }, { "m1", 1.0f }, { "m2", 0.5f }, { "m3", 0.3f }, { "m4", 0.2f }, { "tune", -12.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 1.5f }, { "cutoff", 12000.0f }, { "volume", -4.9f } } },
        // 18
        { "Trailer Hit", "RISERS+IMPACTS",
            { { "engine", 4.0f }, { "m1", 0.9f }, { "m2", 0.8f }, { "m3", 0.7f }, { "m4", 0.5f }, { "tune", -7.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 3.0f }, { "cutoff", 14000.0f }, { "drive", 0.2f },
              { "volume", -9.5f } } },
        // 19
        { "Deep Thud", "RISERS+IMPACTS",
            { { "engine", 4.0f }, { "m1", 0.7f }, { "m2", 0.25f }, { "m3", 0.2f }, { "m4", 0.1f }, { "tune", -17.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.5f }, { "cutoff", 3000.0f }, { "volume", -0.8f } } },
        // 20
        { "Glass Crack", "RISERS+IMPACTS",
            { { "engine", 4.0f }, { "m1", 0.3f }, { "m2", 0.4f }, { "m3", 1.0f }, { "m4", 0.9f }, { "tune", 7.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 1.0f }, { "cutoff", 3000.0f }, { "ftype", 3.0f },
              { "reso", 0.2f }, { "volume", -2.6f } } },
        // 21
        { "Reverse Cymbal", "RISERS+IMPACTS",
            { { "engine", 5.0f }, { "m1", 0.0f }, { "m2", 0.6f }, { "m3", 0.5f }, { "m4", 0.7f }, { "fxtime", 3.0f },
              { "aa", 0.005f }, { "as", 1.0f }, { "ar", 0.4f }, { "cutoff", 16000.0f }, { "volume", -16.7f } } },
        // 22
        { "Reverse Choir", "RISERS+IMPACTS",
            { { "engine", 5.0f }, { "m1", 0.8f }, { "m2", 0.4f }, { "m3", 0.4f }, { "m4", 0.5f }, { "fxtime", 4.0f },
              { "tune", 0.0f }, { "aa", 0.005f }, { "as", 1.0f }, { "ar", 1.0f }, { "cutoff", 9000.0f },
              { "volume", -10.4f } } },
        // 23
        { "Slow Inhale", "RISERS+IMPACTS",
            { { "engine", 5.0f }, { "m1", 0.3f }, { "m2", 0.3f }, { "m3", 0.8f }, { "m4", 0.0f }, { "fxtime", 6.0f },
              { "aa", 0.02f }, { "as", 1.0f }, { "ar", 1.5f }, { "cutoff", 3500.0f }, { "ftype", 0.0f },
              { "reso", 0.35f }, { "volume", 6.0f } } },
        // 24
        { "Whoosh Hit", "RISERS+IMPACTS",
            { { "engine", 5.0f }, { "m1", 0.1f }, { "m2", 0.8f }, { "m3", 0.3f }, { "m4", 1.0f }, { "fxtime", 1.5f },
              { "tune", -5.0f }, { "aa", 0.005f }, { "as", 1.0f }, { "ar", 0.8f }, { "cutoff", 16000.0f },
              { "volume", -18.4f } } },
        // 25
        { "Talking Droid", "SCI-FI",
            { { "engine", 6.0f }, { "m1", 0.4f }, { "m2", 0.6f }, { "m3", 0.2f }, { "m4", 0.1f }, { "tune", 0.0f },
              { "aa", 0.005f }, { "as", 1.0f }, { "ar", 0.2f }, { "cutoff", 9000.0f }, { "reso", 0.1f },
              { "volume", -1.0f } } },
        // 26
        { "Android Choir", "SCI-FI",
            { { "engine", 6.0f }, { "m1", 0.7f }, { "m2", 0.2f }, { "m3", 0.0f }, { "m4", 0.2f }, { "tune", -5.0f },
              { "aa", 0.15f }, { "as", 1.0f }, { "ar", 0.8f }, { "cutoff", 12000.0f }, { "spread", 0.8f },
              { "volume", 0.6f } } },
        // 27
        { "Broken Speech", "SCI-FI",
            { { "engine", 6.0f }, { "m1", 0.3f }, { "m2", 0.9f }, { "m3", 0.7f }, { "m4", 0.4f }, { "tune", 5.0f },
              { "aa", 0.002f }, { "as", 1.0f }, { "ar", 0.2f }, { "cutoff", 10000.0f }, { "chaos", 0.4f },
              { "volume", -1.2f } } },
        // 28
        { "Whisper Bot", "SCI-FI",
            { { "engine", 6.0f }, { "m1", 0.5f }, { "m2", 0.5f }, { "m3", 0.1f }, { "m4", 0.9f }, { "tune", 0.0f },
              { "aa", 0.02f }, { "as", 1.0f }, { "ar", 0.4f }, { "cutoff", 14000.0f }, { "volume", 2.4f } } },
        // 29
        { "Computer Chatter", "SCI-FI",
            { { "engine", 7.0f }, { "m1", 0.5f }, { "m2", 0.5f }, { "m3", 0.4f }, { "m4", 0.7f }, { "tune", 12.0f },
              { "aa", 0.002f }, { "as", 1.0f }, { "ar", 0.1f }, { "cutoff", 12000.0f }, { "spread", 0.6f },
              { "volume", -4.1f } } },
        // 30
        { "Mothership Comms", "SCI-FI",
            { { "engine", 7.0f }, { "m1", 0.2f }, { "m2", 0.7f }, { "m3", 0.8f }, { "m4", 0.5f }, { "tune", -5.0f },
              { "aa", 0.05f }, { "as", 1.0f }, { "ar", 1.0f }, { "cutoff", 8000.0f }, { "reso", 0.25f },
              { "spread", 0.9f }, { "volume", -4.7f } } },
        // 31
        { "R2 Beeps", "SCI-FI",
            { { "engine", 7.0f }, { "m1", 0.7f }, { "m2", 0.4f }, { "m3", 0.3f }, { "m4", 0.6f }, { "tune", 17.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.15f }, { "cutoff", 15000.0f }, { "chaos", 0.3f },
              { "volume", -2.4f } } },
        // 32
        { "Signal Lost", "SCI-FI",
            { { "engine", 7.0f }, { "m1", 0.3f }, { "m2", 0.9f }, { "m3", 0.9f }, { "m4", 0.2f }, { "tune", 0.0f },
              { "aa", 0.01f }, { "as", 1.0f }, { "ar", 1.5f }, { "cutoff", 5000.0f }, { "reso", 0.4f },
              { "lfodepth", 0.3f }, { "lforate", 0.4f }, { "volume", -3.9f } } },
        // 33
        { "Rusty Door", "SCI-FI",
            { { "engine", 8.0f }, { "m1", 0.5f }, { "m2", 0.7f }, { "m3", 0.9f }, { "m4", 0.1f }, { "tune", 0.0f },
              { "aa", 0.01f }, { "as", 1.0f }, { "ar", 0.6f }, { "cutoff", 6000.0f }, { "reso", 0.2f },
              { "volume", -3.9f } } },
        // 34
        { "Creature Drone", "SCI-FI",
            { { "engine", 8.0f }, { "m1", 0.3f }, { "m2", 0.95f }, { "m3", 0.3f }, { "m4", 0.7f }, { "tune", -12.0f },
              { "aa", 0.4f }, { "as", 1.0f }, { "ar", 1.8f }, { "cutoff", 3000.0f }, { "reso", 0.3f },
              { "drive", 0.3f }, { "volume", -7.3f } } },
        // 35
        { "Metal Whale", "SCI-FI",
            { { "engine", 8.0f }, { "m1", 0.8f }, { "m2", 0.9f }, { "m3", 0.2f }, { "m4", 0.3f }, { "tune", -7.0f },
              { "aa", 0.5f }, { "as", 1.0f }, { "ar", 2.5f }, { "cutoff", 4500.0f }, { "reso", 0.35f },
              { "spread", 0.8f }, { "volume", -4.2f } } },
        // 36
        { "Pulse Organism", "SCI-FI",
            { { "engine", 8.0f }, { "m1", 0.2f }, { "m2", 0.8f }, { "m3", 0.6f }, { "m4", 0.9f }, { "tune", -5.0f },
              { "aa", 0.2f }, { "as", 1.0f }, { "ar", 1.0f }, { "cutoff", 2500.0f }, { "lfodepth", 0.5f },
              { "lforate", 1.2f }, { "lfodest", 2.0f }, { "lfoshape", 1.0f }, { "volume", 2.2f } } },
        // 37
        { "Stutter Gate", "GLITCH+NATURE",
            { { "engine", 9.0f }, { "m1", 0.35f }, { "m2", 0.2f }, { "m3", 0.3f }, { "m4", 0.1f }, { "tune", 0.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.1f }, { "cutoff", 12000.0f }, { "volume", -4.1f } } },
        // 38
        { "Data Corruption", "GLITCH+NATURE",
            { { "engine", 9.0f }, { "m1", 0.7f }, { "m2", 0.7f }, { "m3", 0.9f }, { "m4", 0.7f }, { "tune", 5.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.1f }, { "cutoff", 10000.0f }, { "chaos", 0.5f },
              { "volume", -4.7f } } },
        // 39
        { "Tape Dive", "GLITCH+NATURE",
            { { "engine", 9.0f }, { "m1", 0.2f }, { "m2", 0.1f }, { "m3", 0.7f }, { "m4", 0.4f }, { "tune", 0.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.3f }, { "cutoff", 9000.0f }, { "volume", -5.1f } } },
        // 40
        { "Bit Rain", "GLITCH+NATURE",
            { { "engine", 9.0f }, { "m1", 0.9f }, { "m2", 0.9f }, { "m3", 0.5f }, { "m4", 0.9f }, { "tune", 12.0f },
              { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.2f }, { "cutoff", 14000.0f }, { "spread", 0.9f },
              { "volume", -3.4f } } },
        // 41
        { "Desert Wind", "GLITCH+NATURE",
            { { "engine", 10.0f }, { "m1", 0.8f }, { "m2", 0.0f }, { "m3", 0.2f }, { "m4", 0.3f }, { "tune", 0.0f },
              { "aa", 1.0f }, { "as", 1.0f }, { "ar", 2.0f }, { "cutoff", 12000.0f }, { "spread", 0.6f },
              { "volume", -1.0f } } },
        // 42
        { "Thunder Roll", "GLITCH+NATURE",
            { { "engine", 10.0f }, { "m1", 0.2f }, { "m2", 1.0f }, { "m3", 0.0f }, { "m4", 0.2f }, { "tune", -12.0f },
              { "aa", 0.01f }, { "as", 1.0f }, { "ar", 3.0f }, { "cutoff", 8000.0f }, { "volume", -7.5f } } },
        // 43
        { "Banshee Gale", "GLITCH+NATURE",
            { { "engine", 10.0f }, { "m1", 0.9f }, { "m2", 0.2f }, { "m3", 0.9f }, { "m4", 0.7f }, { "tune", 7.0f },
              { "aa", 0.6f }, { "as", 1.0f }, { "ar", 2.0f }, { "cutoff", 14000.0f }, { "reso", 0.2f },
              { "spread", 0.9f }, { "volume", -7.9f } } },
        // 44
        { "Storm Front", "GLITCH+NATURE",
            { { "engine", 10.0f }, { "m1", 0.7f }, { "m2", 0.8f }, { "m3", 0.5f }, { "m4", 0.5f }, { "tune", 0.0f },
              { "aa", 1.5f }, { "as", 1.0f }, { "ar", 3.0f }, { "cutoff", 12000.0f }, { "spread", 0.7f },
              { "volume", -4.2f } } },
        // 45
        { "Campfire", "GLITCH+NATURE",
            { { "engine", 11.0f }, { "m1", 0.35f }, { "m2", 0.0f }, { "m3", 0.4f }, { "m4", 0.5f }, { "tune", 0.0f },
              { "aa", 0.3f }, { "as", 1.0f }, { "ar", 1.5f }, { "cutoff", 14000.0f }, { "volume", -3.7f } } },
        // 46
        { "Boiling Lava", "GLITCH+NATURE",
            { { "engine", 11.0f }, { "m1", 0.5f }, { "m2", 0.5f }, { "m3", 0.9f }, { "m4", 0.3f }, { "tune", -7.0f },
              { "aa", 0.5f }, { "as", 1.0f }, { "ar", 2.0f }, { "cutoff", 5000.0f }, { "spread", 0.6f },
              { "volume", -5.3f } } },
        // 47
        { "Underwater", "GLITCH+NATURE",
            { { "engine", 11.0f }, { "m1", 0.0f }, { "m2", 0.7f }, { "m3", 0.3f }, { "m4", 0.5f }, { "tune", 0.0f },
              { "aa", 0.2f }, { "as", 1.0f }, { "ar", 1.2f }, { "cutoff", 3500.0f }, { "ftype", 0.0f },
              { "spread", 0.8f }, { "volume", -4.2f } } },
        // 48
        { "Inferno", "GLITCH+NATURE",
            { { "engine", 11.0f }, { "m1", 1.0f }, { "m2", 0.0f }, { "m3", 1.0f }, { "m4", 0.5f }, { "tune", 0.0f },
              { "aa", 0.5f }, { "as", 1.0f }, { "ar", 2.5f }, { "cutoff", 15000.0f }, { "drive", 0.2f },
              { "volume", -11.5f } } },
        // 49
        { "Joystick Zap", "MATRIX",
            { { "engine", 0.0f }, { "m1", 0.5f }, { "m2", 0.35f }, { "m3", 0.3f }, { "m4", 0.0f }, { "xyx", 1.0f },
              { "xyy", 3.0f }, { "tune", 12.0f }, { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.2f }, { "mx8_7", 1.0f },
              { "spread", 0.4f }, { "volume", -8.1f } } },
        // 50
        { "Siren Pad", "MATRIX",
            { { "engine", 1.0f }, { "m1", 0.4f }, { "m2", 0.4f }, { "m3", 0.5f }, { "m4", 0.3f }, { "xyx", 1.0f },
              { "xyy", 2.0f }, { "aa", 0.02f }, { "as", 1.0f }, { "ar", 0.4f }, { "cutoff", 7000.0f },
              { "reso", 0.25f }, { "xyspring", 1.0f }, { "volume", -3.0f } } },
        // 51
        { "Wobble Riser", "MATRIX",
            { { "engine", 3.0f }, { "m1", 0.55f }, { "m2", 0.5f }, { "m3", 0.6f }, { "m4", 0.4f }, { "fxtime", 6.0f },
              { "xyx", 4.0f }, { "xyy", 5.0f }, { "aa", 0.01f }, { "as", 1.0f }, { "ar", 0.5f },
              { "cutoff", 9000.0f }, { "reso", 0.3f }, { "mx0_4", 2.0f }, { "mx1_3", 2.0f }, { "mx2_9", 3.0f },
              { "lfo2rate", 1.5f }, { "lforate", 3.0f }, { "volume", -1.3f } } },
        // 52
        { "Random Comms", "MATRIX",
            { { "engine", 7.0f }, { "m1", 0.45f }, { "m2", 0.5f }, { "m3", 0.5f }, { "m4", 0.7f }, { "xyx", 1.0f },
              { "xyy", 3.0f }, { "tune", 7.0f }, { "aa", 0.002f }, { "as", 1.0f }, { "ar", 0.2f },
              { "cutoff", 10000.0f }, { "mx2_0", 2.0f }, { "mx2_4", 2.0f }, { "mx1_9", 3.0f }, { "rndrate", 6.0f },
              { "spread", 0.5f }, { "volume", -4.7f } } },
        // 53
        { "Spooky Joystick", "MATRIX",
            { { "engine", 8.0f }, { "m1", 0.3f }, { "m2", 0.8f }, { "m3", 0.4f }, { "m4", 0.3f }, { "xyx", 1.0f },
              { "xyy", 2.0f }, { "tune", -7.0f }, { "aa", 0.3f }, { "as", 1.0f }, { "ar", 1.5f },
              { "cutoff", 3500.0f }, { "reso", 0.3f }, { "mx0_2", 1.0f }, { "mx4_4", 2.0f }, { "lforate", 0.3f },
              { "drive", 0.2f }, { "volume", -8.6f } } },
        // 54
        { "Glitch Machine", "MATRIX",
            { { "engine", 9.0f }, { "m1", 0.4f }, { "m2", 0.3f }, { "m3", 0.4f }, { "m4", 0.4f }, { "xyx", 2.0f },
              { "xyy", 1.0f }, { "aa", 0.001f }, { "as", 1.0f }, { "ar", 0.1f }, { "cutoff", 12000.0f },
              { "mx2_2", 2.0f }, { "mx0_0", 1.0f }, { "mx1_6", 1.0f }, { "rndrate", 4.0f }, { "lfo2rate", 2.5f },
              { "volume", -5.4f } } },
        // 55
        { "Storm Control", "MATRIX",
            { { "engine", 10.0f }, { "m1", 0.5f }, { "m2", 0.4f }, { "m3", 0.5f }, { "m4", 0.4f }, { "xyx", 1.0f },
              { "xyy", 2.0f }, { "aa", 1.0f }, { "as", 1.0f }, { "ar", 2.5f }, { "cutoff", 12000.0f },
              { "xyspring", 1.0f }, { "spread", 0.7f }, { "volume", -1.3f } } },
        // 56
        { "Velocity Robot", "MATRIX",
            { { "engine", 6.0f }, { "m1", 0.2f }, { "m2", 0.3f }, { "m3", 0.1f }, { "m4", 0.1f }, { "tune", 0.0f },
              { "aa", 0.005f }, { "as", 1.0f }, { "ar", 0.3f }, { "cutoff", 6000.0f }, { "reso", 0.2f },
              { "mx5_0", 3.0f }, { "mx5_4", 2.0f }, { "mx6_1", 2.0f }, { "spread", 0.4f }, { "volume", -1.2f } } },
    };

    return presets;   // the list constructor sizes it exactly: 57 records
}
} // namespace

const std::vector<FactoryPreset>& getFactoryPresets()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe; later calls return the same vector, so references to it stay
    // valid.
    static const std::vector<FactoryPreset> presets = buildFactoryPresets();
    return presets;
}
