// The SCI-FI engines: ROBOT VOICE, ALIEN COMMS and BIO MACHINE.

#include "../Voice.h"

using namespace engine;

namespace
{
// Vowel rows of three formant frequencies (Hz); VOWEL sweeps from row 0 to row 4.
constexpr float kFormants[5][3] = {
    { 800.0f, 1150.0f, 2900.0f },
    { 400.0f, 1600.0f, 2700.0f },
    { 270.0f, 2140.0f, 2950.0f },
    { 450.0f, 800.0f, 2830.0f },
    { 325.0f, 700.0f, 2530.0f },
};
constexpr float kFormantResonance[3] = { 0.88f, 0.88f, 0.85f };

constexpr int kMinorScale[7] = { 0, 2, 3, 5, 7, 8, 10 };
constexpr float kFmRatios[7] = { 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 5.07f };

namespace RobotSlot
{
enum : int { saw = 0, babbleCountdown = 8, babbleTarget = 9, babbleValue = 10, heldSample = 11 };
}

namespace AlienSlot
{
enum : int { carrier = 0, modulator = 1, beat = 12, noteTarget = 13, modRatio = 14, gate = 15, glidingNote = 16 };
}

namespace BioSlot
{
enum : int
{
    vibrato = 3,
    wanderTimer = 17,
    wanderTarget = 18,
    wanderValue = 19,
    creakTimer = 20,
    creakAmount = 21,
    loopLowPass = 22,
    offsetTracker = 23
};
}
} // namespace

// One draw per sample, one more at each babble step.
float Voice::renderRobotVoice (float f, const float* m) noexcept
{
    float vowel = 4.0f * m[0];

    // Below a sliver of BABBLE the babble state stands still and makes no draws.
    if (m[1] > 0.02f)
    {
        float& countdown = engineState[RobotSlot::babbleCountdown];
        countdown -= (2.0f + 14.0f * m[1]) * inverseSampleRate;
        if (countdown <= 0.0f)
        {
            countdown = 1.0f;
            engineState[RobotSlot::babbleTarget] = 4.0f * rand01 (rngState);
        }
        float& babble = engineState[RobotSlot::babbleValue];
        babble += (engineState[RobotSlot::babbleTarget] - babble) * std::min (60.0f * inverseSampleRate, 1.0f);
        vowel += (babble - vowel) * std::min (3.0f * m[1], 1.0f);
    }

    const int row = (int) dsp::clamp (vowel, 0.0f, 3.0f);
    const float blend = dsp::clamp (vowel - (float) row, 0.0f, 1.0f);

    if (updateFilter)
        for (int n = 0; n < 3; ++n)
            engineFilters[n].setCoefficients ((1.0f - blend) * kFormants[row][n] + blend * kFormants[row + 1][n],
                                              kFormantResonance[n], sampleRate);

    const float increment = f * inverseSampleRate;
    const float phase = advance (engineState[RobotSlot::saw], increment);
    const float noise = randBipolar (rngState);
    const float saw = polyBlepSaw (phase, increment);

    // CRUSH holds each sample for up to 31 samples and quantises harder.
    if (++holdCounter >= 1 + (int) (30.0f * (m[2] * m[2])))
    {
        holdCounter = 0;
        engineState[RobotSlot::heldSample] = saw * (1.0f - 0.7f * m[3]) + 0.9f * m[3] * noise;
    }
    const float q = crush (engineState[RobotSlot::heldSample], std::exp2 (10.0f - 7.0f * m[2]));

    const float band0 = engineFilters[0].band (q);
    const float band1 = engineFilters[1].band (q);
    const float band2 = engineFilters[2].band (q);
    return 0.5f * band0 + 0.35f * band1 + 0.2f * band2;
}

// Three draws at each beat, silent beats included.
float Voice::renderAlienComms (float f, const float* m) noexcept
{
    float& beat = engineState[AlienSlot::beat];
    beat += (3.0f + 27.0f * m[0]) * inverseSampleRate;
    if (beat >= 1.0f)
    {
        beat = wrap (beat);
        const int span = 3 + (int) (21.0f * m[1]);

        // The product can round up to span itself, hence the modulo.
        const int degree = (int) (rand01 (rngState) * (float) span) % span;
        engineState[AlienSlot::noteTarget] = (float) (kMinorScale[degree % 7] + 12 * (degree / 7));

        const int ratioIndex = (int) (7.0f * rand01 (rngState)) % 7;
        engineState[AlienSlot::modRatio] = kFmRatios[ratioIndex];

        engineState[AlienSlot::gate] = rand01 (rngState) < 0.25f + 0.75f * m[3] ? 1.0f : 0.0f;
    }

    float& glidingNote = engineState[AlienSlot::glidingNote];
    glidingNote += (engineState[AlienSlot::noteTarget] - glidingNote) * std::min (400.0f * inverseSampleRate, 1.0f);

    const float increment = std::exp2 (glidingNote / 12.0f) * f * inverseSampleRate;
    const float carrier = advance (engineState[AlienSlot::carrier], increment);
    const float modulator = advance (engineState[AlienSlot::modulator], increment * engineState[AlienSlot::modRatio]);

    // The FM index follows the beat envelope, so each blip starts bright and mellows.
    const float envelope = std::exp (-4.0f * beat) * engineState[AlienSlot::gate] * std::min (40.0f * beat, 1.0f);
    return std::sin (dsp::kTwoPi * carrier + sine (modulator) * 5.0f * m[2] * envelope) * envelope;
}

// One draw per sample, two more at each wander or creak timer expiry.
float Voice::renderBioMachine (float f, const float* m) noexcept
{
    const float vibrato = advance (engineState[BioSlot::vibrato], (0.3f + 2.0f * m[0]) * inverseSampleRate);

    float& wanderTimer = engineState[BioSlot::wanderTimer];
    wanderTimer -= inverseSampleRate;
    if (wanderTimer <= 0.0f)
    {
        wanderTimer = 0.2f + 0.4f * rand01 (rngState);
        engineState[BioSlot::wanderTarget] = randBipolar (rngState);
    }
    float& wander = engineState[BioSlot::wanderValue];
    wander += (engineState[BioSlot::wanderTarget] - wander) * std::min (8.0f * inverseSampleRate, 1.0f);

    const float pitchFactor = std::exp2 (m[0] * (0.2f * sine (vibrato) + 0.6f * wander));
    float loopLength = sampleRate / (pitchFactor * f);
    loopLength = dsp::clamp (loopLength, 8.0f, 8000.0f);

    float& creakTimer = engineState[BioSlot::creakTimer];
    creakTimer -= inverseSampleRate;
    if (creakTimer <= 0.0f)
    {
        creakTimer = (0.5f / (1.0f + 20.0f * m[2])) * (rand01 (rngState) + 0.3f);
        const float r = rand01 (rngState);
        engineState[BioSlot::creakAmount] = r * r * r;
    }
    const float excitation = (0.02f + 0.6f * m[2] * engineState[BioSlot::creakAmount]) * randBipolar (rngState);

    // Read before this sample's write, interpolating between the two neighbours.
    float readPosition = (float) delayWriteIndex - loopLength;
    if (readPosition < 0.0f)
        readPosition += (float) delayLength;
    const int j = (int) readPosition;
    const float frac = readPosition - (float) j;
    const float read = (1.0f - frac) * delayLine[j % delayLength] + frac * delayLine[(j + 1) % delayLength];

    float& loopLowPass = engineState[BioSlot::loopLowPass];
    loopLowPass += (read - loopLowPass) * 0.55f;

    // GROWL drives the saturator harder and scales its output down by about as much.
    const float x = (1.0f + 5.0f * m[3]) * loopLowPass * (0.9f + 0.0995f * m[1]);
    delayLine[delayWriteIndex] = softClip (x) / (1.0f + 1.5f * m[3]) + excitation;
    delayWriteIndex = (delayWriteIndex + 1) % delayLength;

    // Take the loop's slow average off the output.
    float& offset = engineState[BioSlot::offsetTracker];
    const float out = read - offset;
    offset += (read - offset) * 0.002f;
    return out;
}
