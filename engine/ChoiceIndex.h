#pragma once

// Choice and integer parameters reach the engine as floats in their value cells.
// A misbehaving host can put NaN or infinity there, which must never reach an int cast.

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
