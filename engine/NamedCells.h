#pragma once

// The value cells of the 44 named parameters that the snapshot reads: their indices into
// HalvorinProcessor::rawParameterValues and their identifiers, side by side.
namespace Cell
{
enum : int
{
    engine, m1, m2, m3, m4, fxtime, tune, ftype, cutoff, reso, fenvamt, fkey, drive,
    aa, ad, as, ar, fa, fd, fs, fr, penvamt, penvtime, lforate, lfodepth, lfoshape, lfodest,
    glide, mono, bend, wheeldst, velsens, spread, chaos, volume, lfo2rate, lfo2shape, rndrate,
    xyx, xyy, padx, pady, xyxamt, xyyamt,
    count
};

inline constexpr const char* kIds[count] = {
    "engine", "m1", "m2", "m3", "m4", "fxtime", "tune", "ftype", "cutoff", "reso", "fenvamt", "fkey", "drive",
    "aa", "ad", "as", "ar", "fa", "fd", "fs", "fr", "penvamt", "penvtime", "lforate", "lfodepth", "lfoshape", "lfodest",
    "glide", "mono", "bend", "wheeldst", "velsens", "spread", "chaos", "volume", "lfo2rate", "lfo2shape", "rndrate",
    "xyx", "xyy", "padx", "pady", "xyxamt", "xyyamt"
};
} // namespace Cell

static_assert (Cell::count == 44, "the snapshot reads 44 named parameters; \"xyspring\" is the editor's alone");
