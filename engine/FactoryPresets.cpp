#include "FactoryPresets.h"

namespace
{
std::vector<FactoryPreset> buildFactoryPresets()
{
    std::vector<FactoryPreset> presets {
        { "INIT", "INIT", { { "engine", 0 } } },
    };
    presets.shrink_to_fit();
    return presets;
}
} // namespace

const std::vector<FactoryPreset>& getFactoryPresets()
{
    static const std::vector<FactoryPreset> presets = buildFactoryPresets();
    return presets;
}
