#pragma once

// How the sound engine reads parameter value cells. A misbehaving host can put NaN there
// (the framework passes a host's non-finite value straight into the parameter): no cell
// value may reach an int cast, or the voices, without being made sound first.

#include <cmath>

// A float cell as the sound uses it: a non-finite value reads as the fallback, the parameter's
// default.
inline float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// Choice and integer parameters reach the engine as floats in their value cells.

// Truncated toward zero; a value that no int can hold (NaN, infinity, beyond +-2^31) gives 0.
inline int truncatedIndex (float raw) noexcept
{
    return (raw > -2147483648.0f && raw < 2147483648.0f) ? (int) raw : 0;
}

// Truncated and clamped into 0..count - 1; NaN gives 0.
inline int clampedIndex (float raw, int count) noexcept
{
    if (! (raw >= 0.0f))
        return 0;
    if (raw >= (float) (count - 1))
        return count - 1;
    return (int) raw;
}
