#pragma once
// A material of a source model: three texture layers and the settings that
// the name's tags give ("$alphatest(", "$clamp(...)", "$mip(...)").

#include "resources/source/moMaterialLayer.h"

#include <cstdint>
#include <string>

struct moMaterial
{
    static constexpr int kLayerCount = 3;
    // Clamp modes.
    static constexpr std::int32_t kClampUV = 0;
    static constexpr std::int32_t kClampNone = 1;
    static constexpr std::int32_t kClampU = 2;
    static constexpr std::int32_t kClampV = 4;

    // Alpha test, clamp mode and mip value from the name's tags.
    void parseTags();

    moMaterialLayer layers[kLayerCount];
    bool layerUsed[kLayerCount] = {false, false, false};
    bool alphaTest = false;
    std::int32_t clampMode = kClampNone;
    float mipValue = 1.0f;
    std::string name;
};
