/*
 * Describes one surface of a compiled model and derives the name of its shader from the layer
 * flags, the transparency and two broker options. The options are read on each call and nothing is
 * cached, so the same node can give another name once an option changes.
 */
#include "render/wsDxNodeProcessor.h"

#include "core/enBroker.h"
#include "render/wsDxGraphics.h"
#include "render/wsDxResources.h"

std::unique_ptr<wsDxNode> wsDxNodeProcessor::create() const
{
    auto copy = std::make_unique<wsDxNodeProcessor>();
    copy->firstIndex = firstIndex;
    copy->firstVertex = firstVertex;
    copy->indexCount = indexCount;
    copy->vertexColours = vertexColours;
    copy->hasMaterial = hasMaterial;
    copy->transparent = transparent;
    copy->alphaTest = alphaTest;
    copy->clampMode = clampMode;
    copy->mipBias = mipBias;
    copy->largestLocalIndex = largestLocalIndex;
    copy->flags = flags;
    for (int i = 0; i < kTextureCount; ++i)
        copy->textures[i] = textures[i];
    // The effect is cloned rather than shared, so the copy has one of its own.
    if (effect != nullptr)
        copy->effect = effect->clone();
    return copy;
}

void wsDxNodeProcessor::touchTextures()
{
    wsDxResources* resources = wsDxGraphics::instance().resources();
    for (const std::uint32_t handle : textures)
    {
        // The returned texture is dropped, as only the request matters here. Handle 0 means no
        // texture in that place.
        if (handle != 0 && resources != nullptr)
            resources->getTexture(handle);
    }
    wsDxNode::touchTextures();
}

namespace
{
constexpr const char* kReflectionsOption = "DirectX/Options/Reflections";
constexpr const char* kDetailOption = "DirectX/Options/DetailPasses";

// Undefined, 0 and below are off.
bool optionOn(const char* path)
{
    enBroker& broker = enBroker::instance();
    const enName name(path);
    return broker.isDefined(name) && broker.getInt(name) > 0;
}
} // namespace

bool wsDxNodeProcessor::reflectionsOn()
{
    return optionOn(kReflectionsOption);
}

bool wsDxNodeProcessor::detailPassesOn()
{
    return optionOn(kDetailOption);
}

// Joins the words in a fixed order. For example, kFirstLayer and kSecondLayer on a transparent
// surface without alphaTest give "shader/base_env_alpha" with reflections on and
// "shader/base_alpha" with them off. When no condition holds, the result is just "shader/".
std::string wsDxNodeProcessor::shaderName() const
{
    std::string words;
    auto add = [&words](const char* word) {
        if (!words.empty())
            words += '_';
        words += word;
    };
    if ((flags & (kFirstLayer | kVertexColours)) != 0)
        add("base");
    if ((flags & kSecondLayer) != 0 && reflectionsOn())
        add("env");
    if ((flags & kThirdLayer) != 0 && detailPassesOn())
        add("noise");
    if ((flags & kWater) != 0)
        add("water");
    // alphaTest counts only on a transparent surface; on an opaque one it leaves the name
    // unchanged.
    if (transparent)
        add(alphaTest ? "alphatest" : "alpha");
    return "shader/" + words;
}
