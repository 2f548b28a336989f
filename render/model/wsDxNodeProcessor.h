#pragma once
// The compiled mesh node: one range of the model's index list with its
// material values and texture handles, as the model compiler fills them.
// How it is prepared and drawn is the renderer's mesh drawing.

#include "render/model/wsDxNode.h"
#include "render/shaders/wsDxSurfaceProcessor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wsDxNodeProcessor : public wsDxNode
{
public:
    static constexpr int kTextureCount = 3;
    // Flag bits.
    static constexpr std::uint32_t kFirstLayer = 1;
    static constexpr std::uint32_t kVertexColours = 2;
    static constexpr std::uint32_t kSecondLayer = 4;
    static constexpr std::uint32_t kThirdLayer = 8;
    static constexpr std::uint32_t kWater = 16;

    std::unique_ptr<wsDxNode> create() const override;
    wsDxNodeProcessor* asMesh() override { return this; }
    // Loads the textures of the set handles, then passes the call on.
    void touchTextures() override;
    // Draws the range at once from the current model's vertex data, with the
    // stages its layers ask for, then the children; it sets no transform or
    // shader and restores nothing, relying on what the caller left.
    void draw(wsDxHardware& context) override;
    // The shader of the material, as "shader/" and its layer words joined by
    // "_"; reflections and detail count only while their options are on.
    std::string shaderName() const;
    // The quality options, read at each call: undefined, 0 and below are off.
    static bool reflectionsOn();
    static bool detailPassesOn();
    // The largest of the node's indices into the model's index list, each
    // read as a signed 16-bit number; -1 when the node has none.
    std::int32_t largestOfIndices(const std::vector<std::uint16_t>& indices) const;

    std::int32_t firstIndex = 0;
    std::int32_t firstVertex = 0;
    std::int32_t indexCount = 0;
    bool vertexColours = false;
    bool hasMaterial = false;
    bool transparent = false;
    bool alphaTest = false;
    std::int32_t clampMode = 1; // as the source material: 1 none
    float mipBias = 1.0f;
    std::int32_t largestLocalIndex = -1; // none
    std::uint32_t flags = 0;
    std::uint32_t textures[kTextureCount] = {0, 0, 0}; // texture handles, 0 for none
    std::unique_ptr<wsDxSurfaceProcessor> effect;       // water or texture scroll; null for none

private:
    // Texture, colour, both, with reflection, all three: the rest set nothing.
    void setStages() const;
    std::int32_t largestIndex(const std::vector<std::uint16_t>& indices);
};
