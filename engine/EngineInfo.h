/*
 * A constant table of twelve engine records, each with a display name, a group label, a one-line
 * description and four macro captions. Rows are indexed by the engine parameter's value, and
 * engineIndexFromRaw turns a raw cell value into a row index that always falls inside the table.
 */
#pragma once

#include "CellValues.h"

// The twelve engines: names, groups, French one-liners and macro captions.
// The row index is the value of the "engine" parameter; the group is index / 3.
struct EngineInfo
{
    const char* name;
    const char* category;
    const char* description;
    // Four captions, one for each macro slot of the engine.
    const char* macroNames[4];
};

// Sizes both this table and the per-engine output gains, so a new engine needs a row in each.
inline constexpr int kNumEngines = 12;

inline constexpr EngineInfo kEngineInfo[kNumEngines] = {
    { "LASER ZAP", "LASERS", "Tirs a chute de hauteur exponentielle, FM, rafales repetees.", { "DROP", "DECAY", "FM", "REPEAT" } },
    { "SIREN", "LASERS", "Sirenes qui balaient la hauteur, effet Doppler de passage.", { "RATE", "RANGE", "SHAPE", "DOPPLER" } },
    { "TELEPORT", "LASERS", "Escalier de hauteurs pentatonique, ring-mod, etincelles.", { "SPEED", "RANGE", "RING", "SPARKLE" } },
    { "RISER", "RISERS+IMPACTS", "Montee de tension : essaim de dents de scie, souffle, tremolo qui accelere.", { "RANGE", "NOISE", "SPREAD", "TENSION" } },
    { "IMPACT", "RISERS+IMPACTS", "Boom sub, claquement, queue de rumeur sombre.", { "BOOM", "DECAY", "CRACK", "AIR" } },
    { "REVERSE SWELL", "RISERS+IMPACTS", "Gonflement a l'envers, coupe net, suivi d'un coup final.", { "TONE", "SWEEP", "CURVE", "SMACK" } },
    { "ROBOT VOICE", "SCI-FI", "Voix de machine a formants, babillage aleatoire, bit-crush.", { "VOWEL", "BABBLE", "CRUSH", "BREATH" } },
    { "ALIEN COMMS", "SCI-FI", "Communications spatiales : bips FM aleatoires sur gamme mineure.", { "RATE", "RANGE", "FM", "DENSITY" } },
    { "BIO MACHINE", "SCI-FI", "Corde-machine vivante : grincements, tension, grognement.", { "TENSION", "RESON", "CREAK", "GROWL" } },
    { "GLITCH", "GLITCH+NATURE", "Tranches begayees, plongeons de bande, degradation du son.", { "RATE", "CRUSH", "CHAOS", "TONE" } },
    { "STORM", "GLITCH+NATURE", "Vent hurlant, tonnerre qui roule, rafales.", { "WIND", "THUNDER", "HOWL", "GUST" } },
    { "FIRE & WATER", "GLITCH+NATURE", "Crepitements de feu, bulles d'eau, grondement.", { "CRACKLE", "BUBBLES", "ROAR", "SIZE" } },
};

// Every reader of the raw "engine" value truncates it and clamps it into the table.
inline int engineIndexFromRaw (float raw) noexcept
{
    // Examples: 3.7 gives 3, 12.0 gives 11, and -1 or NaN gives 0.
    return clampedIndex (raw, kNumEngines);
}
