// The parameter snapshot: HalvorinProcessor::updateEngineParams and its XY axes.

#include "HalvorinProcessor.h"
#include "NamedCells.h"

#include <cmath>

static_assert (HalvorinProcessor::numNamedCells == Cell::count);
static_assert (XyTarget::count == kNumXyTargets);

void HalvorinProcessor::updateEngineParams() noexcept
{
    auto raw = [this] (int cell) { return rawParameterValues[cell]->load (std::memory_order_relaxed); };
    auto& p = engineParams;

    p.engine = engineIndexFromRaw (raw (Cell::engine));
    for (int i = 0; i < 4; ++i)
        p.macros[i] = raw (Cell::m1 + i);
    p.fxTime = raw (Cell::fxtime);
    p.tune = raw (Cell::tune);
    p.filterType = truncatedIndex (raw (Cell::ftype));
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
    p.lfoShape = truncatedIndex (raw (Cell::lfoshape));
    p.lfoDest = truncatedIndex (raw (Cell::lfodest));
    p.glide = raw (Cell::glide);
    p.mono = raw (Cell::mono) > 0.5f;
    p.velocitySensitivity = raw (Cell::velsens);
    p.spread = raw (Cell::spread);
    p.chaos = raw (Cell::chaos);
    p.wheel = modWheel;
    p.wheelDest = truncatedIndex (raw (Cell::wheeldst));
    p.bendSemitones = raw (Cell::bend) * pitchBend;
    p.lfo2Rate = raw (Cell::lfo2rate);
    p.randomRate = raw (Cell::rndrate);
    p.lfo2Shape = truncatedIndex (raw (Cell::lfo2shape));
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
    applyXyAxis (truncatedIndex (raw (Cell::xyx)), raw (Cell::padx), raw (Cell::xyxamt), volumeDecibels);
    applyXyAxis (truncatedIndex (raw (Cell::xyy)), raw (Cell::pady), raw (Cell::xyyamt), volumeDecibels);
    masterGain = std::pow (10.0f, volumeDecibels / 20.0f);
}

// An axis offsets its target on the parameter's normalised scale, so skewed ranges move
// along their skew and amount 1 spans the whole range. Only the snapshot changes.
void HalvorinProcessor::applyXyAxis (int target, float pad, float amount, float& volumeDecibels) noexcept
{
    if (target <= XyTarget::off || target >= XyTarget::count)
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
        case XyTarget::macro1:
        case XyTarget::macro2:
        case XyTarget::macro3:
        case XyTarget::macro4: p.macros[target - XyTarget::macro1] = x; break;
        case XyTarget::cutoff: p.cutoff = x; break;
        case XyTarget::reso: p.resonance = x; break;
        case XyTarget::drive: p.drive = x; break;
        case XyTarget::tune: p.tune = x; break;
        case XyTarget::fxTime: p.fxTime = x; break;
        case XyTarget::envAmount: p.filterEnvAmount = x; break;
        case XyTarget::pitchEnvAmount: p.pitchEnvAmount = x; break;
        case XyTarget::pitchEnvTime: p.pitchEnvTime = x; break;
        case XyTarget::lfoRate: p.lfoRate = x; break;
        case XyTarget::lfoDepth: p.lfoDepth = x; break;
        case XyTarget::spread: p.spread = x; break;
        case XyTarget::chaos: p.chaos = x; break;
        case XyTarget::volume: volumeDecibels = x; break;
        default: break;
    }
}
