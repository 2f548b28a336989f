#pragma once
// The device data of one surface drawn on the shader path: a vertex slot
// per pass of its shader, one 16-bit index slot, the texture handle of each
// texture slot (0 base, 1 reflection, 2 detail, 3 water; 0 for none), the
// two material words and the surface's own animator. The mesh draw node
// owns the slots and gives them back to the buffer pool.
#include <cstdint>
#include <memory>
#include <vector>

#include "render/shaders/wsDxSurfaceProcessor.h"

struct wsDxShader;

struct wsDxSurfaceRenderData
{
    static constexpr int kTextureSlots = 4;
    // Bits of material word 0.
    static constexpr std::uint32_t kClampU = 1u << 1;
    static constexpr std::uint32_t kClampV = 1u << 2;

    std::vector<int> vertexSlots; // by pass; 0 for none
    int indexSlot = 0;
    std::vector<std::uint32_t> textures;
    const wsDxShader* shader = nullptr; // the library's
    std::uint32_t materialWords[2] = {0, 0};
    std::unique_ptr<wsDxSurfaceProcessor> animator;
};
