// The parameter snapshot: HalvorinProcessor::updateEngineParams and its XY axes.

#include "HalvorinProcessor.h"
#include "NamedCells.h"

#include <cmath>

// These checks fail the build if the layout's cell or target counts drift from the enums used
// here.
static_assert (HalvorinProcessor::numNamedCells == Cell::count);
static_assert (XyTarget::count == kNumXyTargets);

void HalvorinProcessor::updateEngineParams() noexcept
{
    // Relaxed loads are enough, because each cell is read on its own and no ordering between cells
    // is needed.
    auto raw = [this] (int cell) { return rawParameterValues[cell]->load (std::memory_order_relaxed); };
    // Float cells: a non-finite value, which a host can send, reads as the parameter's default.
    // Choice and switch cells are read raw: their conversions below handle any value.
    auto value = [this, &raw] (int cell) { return finiteOr (raw (cell), cellDefaults[cell]); };
    auto& p = engineParams;

    // Clamped here, so every later index into per-engine tables stays in range.
    p.engine = engineIndexFromRaw (raw (Cell::engine));
    for (int i = 0; i < 4; ++i)
        p.macros[i] = value (Cell::m1 + i);
    p.fxTime = value (Cell::fxtime);
    p.tune = value (Cell::tune);
    // Truncated only, not clamped; a NaN reads as 0.
    p.filterType = truncatedIndex (raw (Cell::ftype));
    p.cutoff = value (Cell::cutoff);
    p.resonance = value (Cell::reso);
    p.filterEnvAmount = value (Cell::fenvamt);
    p.keyTrack = value (Cell::fkey);
    p.drive = value (Cell::drive);
    p.ampAttack = value (Cell::aa);
    p.ampDecay = value (Cell::ad);
    p.ampSustain = value (Cell::as);
    p.ampRelease = value (Cell::ar);
    p.filterAttack = value (Cell::fa);
    p.filterDecay = value (Cell::fd);
    p.filterSustain = value (Cell::fs);
    p.filterRelease = value (Cell::fr);
    p.pitchEnvAmount = value (Cell::penvamt);
    p.pitchEnvTime = value (Cell::penvtime);
    p.lfoRate = value (Cell::lforate);
    p.lfoDepth = value (Cell::lfodepth);
    p.lfoShape = truncatedIndex (raw (Cell::lfoshape));
    p.lfoDest = truncatedIndex (raw (Cell::lfodest));
    p.glide = value (Cell::glide);
    // A switch above 0.5 means mono, and NaN compares false, so it gives poly.
    p.mono = raw (Cell::mono) > 0.5f;
    p.velocitySensitivity = value (Cell::velsens);
    p.spread = value (Cell::spread);
    p.chaos = value (Cell::chaos);
    p.wheel = modWheel;
    p.wheelDest = truncatedIndex (raw (Cell::wheeldst));
    // The bend cell scales the -1..1 wheel position; for example, 2 with the wheel fully down
    // gives -2 semitones.
    p.bendSemitones = value (Cell::bend) * pitchBend;
    p.lfo2Rate = value (Cell::lfo2rate);
    p.randomRate = value (Cell::rndrate);
    p.lfo2Shape = truncatedIndex (raw (Cell::lfo2shape));
    // Maps 0..1 to -1..1, so 0.75 becomes 0.5 and the centre becomes 0.
    p.joyX = (value (Cell::padx) - 0.5f) * 2.0f;
    p.joyY = (value (Cell::pady) - 0.5f) * 2.0f;

    // Compile the pins into the short list that each voice walks per sample.
    p.numRoutes = 0;
    for (int s = 0; s < kNumMatrixSources; ++s)
    {
        for (int d = 0; d < kNumMatrixDestinations; ++d)
        {
            const float pin = pinValues[s][d]->load (std::memory_order_relaxed);
            // Pins are rounded to whole steps, so 1.4 counts as 1 and a non-finite pin as 0.
            const long amount = std::isfinite (pin) ? std::lround (pin) : 0;
            // Nonzero pins are appended in source-major order; pin 3 gives amount 1.0 and pin -2
            // gives about -0.667. The array holds one entry per pin, so the size check never drops
            // one.
            if (amount != 0 && p.numRoutes < (int) std::size (p.routes))
                p.routes[p.numRoutes++] = { s, d, (float) amount / 3.0f };
        }
    }

    // Kept in decibels and passed by reference, so an axis aimed at volume can replace it before
    // the gain conversion; -6 dB gives about 0.501.
    float volumeDecibels = value (Cell::volume);
    // Each axis starts from the parameter's own value, not from the other axis's result, so when
    // both aim at the same target the Y axis, applied second, wins.
    applyXyAxis (truncatedIndex (raw (Cell::xyx)), value (Cell::padx), value (Cell::xyxamt), volumeDecibels);
    applyXyAxis (truncatedIndex (raw (Cell::xyy)), value (Cell::pady), value (Cell::xyyamt), volumeDecibels);
    masterGain = std::pow (10.0f, volumeDecibels / 20.0f);
}

// An axis offsets its target on the parameter's normalised scale, so skewed ranges move
// along their skew and amount 1 spans the whole range. Only the snapshot changes.
void HalvorinProcessor::applyXyAxis (int target, float pad, float amount, float& volumeDecibels) noexcept
{
    // Off (0) and any index past the table change nothing.
    if (target <= XyTarget::off || target >= XyTarget::count)
        return;
    auto* parameter = xyTargetParameters[target];
    if (parameter == nullptr)
        return;

    const float current = finiteOr (parameter->getValue(), parameter->getDefaultValue());
    // Example: current 0.4, pad 0.75 and amount 0.5 give 0.4 + 0.5 * 0.5 = 0.65; a centred pad
    // adds nothing.
    const float v = dsp::clamp (current + (pad - 0.5f) * 2.0f * amount, 0.0f, 1.0f);
    const auto& range = parameter->getNormalisableRange();
    // Converted back to real units and snapped to a legal value, so stepped ranges stay on their
    // steps.
    const float x = range.snapToLegalValue (range.convertFrom0to1 (v));

    auto& p = engineParams;
    switch (target)
    {
        case XyTarget::macro1:
        case XyTarget::macro2:
        case XyTarget::macro3:
        // target - macro1 gives macro slot 0..3.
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
