#pragma once

#include <vector>

// One setting of a factory program, in the parameter's own units.
struct PresetValue
{
    const char* paramId;
    float value;
};

struct FactoryPreset
{
    const char* name;
    const char* category;
    std::vector<PresetValue> values;
};

// The 57 factory programs, built on first use and shared by every instance.
const std::vector<FactoryPreset>& getFactoryPresets();
