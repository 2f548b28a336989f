#pragma once
// One pass of a shader: the fixed-function states that draw one kind of
// surface, set through the state cache. The vertex format a surface builds
// for the pass follows from its coordinate sets and components, and each
// stage takes the drawn mesh's texture of its slot. Passes are shared by
// the copies of a shader, so validation is remembered once.
#include <cstdint>

class wsDxStateCache;

class wsDxShaderPass
{
public:
    // Vertex components.
    static constexpr std::uint32_t kDiffuse = 1;
    static constexpr std::uint32_t kNormal = 2;
    // Texture slots of the drawn mesh.
    static constexpr std::uint8_t kBaseSlot = 0;
    static constexpr std::uint8_t kReflectionSlot = 1;
    static constexpr std::uint8_t kDetailSlot = 2;
    static constexpr std::uint8_t kWaterSlot = 3;

    virtual ~wsDxShaderPass() = default;
    virtual void apply(wsDxStateCache& cache) const = 0;

    int stages = 1;          // 1 or 2
    int coordinateSets = 1;  // 1 or 2
    std::uint32_t components = kDiffuse;
    std::uint8_t coordinateIndex[2] = {0, 0};
    std::uint8_t textureSlot[2] = {kBaseSlot, kBaseSlot};
    bool validated = false;

protected:
    // Linear magnification and minification, point mip filter.
    static void setFilters(wsDxStateCache& cache, std::uint32_t stage);
    // Lighting off; depth test on and depth writes as asked; blending as
    // asked, source alpha over inverse source alpha.
    static void setDepthAndBlend(wsDxStateCache& cache, bool depthWrites, bool blend);
    // Cut-out transparency: alpha above 128 passes, blending off.
    static void setAlphaTest(wsDxStateCache& cache);
    static void setColourOp(wsDxStateCache& cache, std::uint32_t stage, std::uint32_t op, std::uint32_t arg1,
                            std::uint32_t arg2);
    static void setAlphaOp(wsDxStateCache& cache, std::uint32_t stage, std::uint32_t op, std::uint32_t arg1,
                           std::uint32_t arg2);
    // Texture times vertex colour, colour and alpha, on the given coordinates.
    static void setModulatedStage(wsDxStateCache& cache, std::uint32_t stage, std::uint32_t coordinates);
    static void disableStage(wsDxStateCache& cache, std::uint32_t stage);
};
