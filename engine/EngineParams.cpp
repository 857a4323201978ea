// The parameter snapshot: HalvorinProcessor::updateEngineParams and its XY axes.

#include "HalvorinProcessor.h"

#include <cmath>

namespace
{
// Indices into rawParameterValues.
namespace Cell
{
enum : int
{
    engine, m1, m2, m3, m4, fxtime, tune, ftype, cutoff, reso, fenvamt, fkey, drive,
    aa, ad, as, ar, fa, fd, fs, fr, penvamt, penvtime, lforate, lfodepth, lfoshape, lfodest,
    glide, mono, bend, wheeldst, velsens, spread, chaos, volume, lfo2rate, lfo2shape, rndrate,
    xyx, xyy, padx, pady, xyxamt, xyyamt
};
}

// Choice values arrive as floats; the engine takes them truncated toward zero.
inline int truncated (float value) noexcept { return (int) value; }
} // namespace

void HalvorinProcessor::updateEngineParams() noexcept
{
    auto raw = [this] (int cell) { return rawParameterValues[cell]->load (std::memory_order_relaxed); };
    auto& p = engineParams;

    p.engine = engineIndexFromRaw (raw (Cell::engine));
    for (int i = 0; i < 4; ++i)
        p.macros[i] = raw (Cell::m1 + i);
    p.fxTime = raw (Cell::fxtime);
    p.tune = raw (Cell::tune);
    p.filterType = truncated (raw (Cell::ftype));
    p.cutoff = raw (Cell::cutoff);
    p.resonance = raw (Cell::reso);
    p.filterEnvAmount = raw (Cell::fenvamt);
    p.keyTrack = raw (Cell::fkey);
    p.drive = raw (Cell::drive);
    p.ampAttack = raw (Cell::aa);
    p.ampDecay = raw (Cell::ad);
    p.ampSustain = raw (Cell::as);
    p.ampRelease = raw (Cell::ar);
    p.filterAttack = raw (Cell::fa);
    p.filterDecay = raw (Cell::fd);
    p.filterSustain = raw (Cell::fs);
    p.filterRelease = raw (Cell::fr);
    p.pitchEnvAmount = raw (Cell::penvamt);
    p.pitchEnvTime = raw (Cell::penvtime);
    p.lfoRate = raw (Cell::lforate);
    p.lfoDepth = raw (Cell::lfodepth);
    p.lfoShape = truncated (raw (Cell::lfoshape));
    p.lfoDest = truncated (raw (Cell::lfodest));
    p.glide = raw (Cell::glide);
    p.mono = raw (Cell::mono) > 0.5f;
    p.velocitySensitivity = raw (Cell::velsens);
    p.spread = raw (Cell::spread);
    p.chaos = raw (Cell::chaos);
    p.wheel = modWheel;
    p.wheelDest = truncated (raw (Cell::wheeldst));
    p.bendSemitones = raw (Cell::bend) * pitchBend;
    p.lfo2Rate = raw (Cell::lfo2rate);
    p.randomRate = raw (Cell::rndrate);
    p.lfo2Shape = truncated (raw (Cell::lfo2shape));
    p.joyX = (raw (Cell::padx) - 0.5f) * 2.0f;
    p.joyY = (raw (Cell::pady) - 0.5f) * 2.0f;

    // Compile the pins into the short list that each voice walks per sample.
    p.numRoutes = 0;
    for (int s = 0; s < kNumMatrixSources; ++s)
    {
        for (int d = 0; d < kNumMatrixDestinations; ++d)
        {
            const long amount = std::lround (pinValues[s][d]->load (std::memory_order_relaxed));
            if (amount != 0 && p.numRoutes < (int) std::size (p.routes))
                p.routes[p.numRoutes++] = { s, d, (float) amount / 3.0f };
        }
    }

    float volumeDecibels = raw (Cell::volume);
    applyXyAxis (truncated (raw (Cell::xyx)), raw (Cell::padx), raw (Cell::xyxamt), volumeDecibels);
    applyXyAxis (truncated (raw (Cell::xyy)), raw (Cell::pady), raw (Cell::xyyamt), volumeDecibels);
    masterGain = std::pow (10.0f, volumeDecibels / 20.0f);
}

// An axis offsets its target on the parameter's normalised scale, so skewed ranges move
// along their skew and amount 1 spans the whole range. Only the snapshot changes.
void HalvorinProcessor::applyXyAxis (int target, float pad, float amount, float& volumeDecibels) noexcept
{
    if (target < 1 || target >= kNumXyTargets)
        return;
    auto* parameter = xyTargetParameters[target];
    if (parameter == nullptr)
        return;

    float v = parameter->getValue() + (pad - 0.5f) * 2.0f * amount;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    const auto& range = parameter->getNormalisableRange();
    const float x = range.snapToLegalValue (range.convertFrom0to1 (v));

    auto& p = engineParams;
    switch (target)
    {
        case 1: case 2: case 3: case 4: p.macros[target - 1] = x; break;
        case 5: p.cutoff = x; break;
        case 6: p.resonance = x; break;
        case 7: p.drive = x; break;
        case 8: p.tune = x; break;
        case 9: p.fxTime = x; break;
        case 10: p.filterEnvAmount = x; break;
        case 11: p.pitchEnvAmount = x; break;
        case 12: p.pitchEnvTime = x; break;
        case 13: p.lfoRate = x; break;
        case 14: p.lfoDepth = x; break;
        case 15: p.spread = x; break;
        case 16: p.chaos = x; break;
        case 17: volumeDecibels = x; break;
        default: break;
    }
}
