// Placeholder generators until these engines are written.

#include "../Voice.h"

float Voice::renderGlitch (float, const float*) noexcept { return 0.0f; }
float Voice::renderStorm (float, const float*) noexcept { return 0.0f; }
float Voice::renderFireAndWater (float, const float*) noexcept { return 0.0f; }
