// Placeholder generators until these engines are written.

#include "../Voice.h"

float Voice::renderRiser (float, const float*) noexcept { return 0.0f; }
float Voice::renderImpact (float, const float*) noexcept { return 0.0f; }
float Voice::renderReverseSwell (float, const float*) noexcept { return 0.0f; }
