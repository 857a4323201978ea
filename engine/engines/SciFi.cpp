// Placeholder generators until these engines are written.

#include "../Voice.h"

float Voice::renderRobotVoice (float, const float*) noexcept { return 0.0f; }
float Voice::renderAlienComms (float, const float*) noexcept { return 0.0f; }
float Voice::renderBioMachine (float, const float*) noexcept { return 0.0f; }
