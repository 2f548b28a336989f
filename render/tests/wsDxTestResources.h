#pragma once
// A resource holder for renderer tests: models put in by name, textures by
// plain name when the test gives them, the model generation the test sets;
// everything else is absent. Installed
// as the graphics root's resources for the life of the object.

#include "render/frame/wsDxGraphics.h"
#include "render/model/wsDxModel.h"
#include "render/frame/wsDxResources.h"
#include "render/buffers/wsDxTexture.h"

#include <map>
#include <memory>
#include <vector>

class wsDxTestResources : public wsDxResources
{
public:
    wsDxModel* getModel(enName name) override
    {
        const auto found = models.find(name.getId());
        return found != models.end() ? found->second : nullptr;
    }
    const enImageBankData* getImageBank(enName) override { return nullptr; }
    wsDxTexture* getTexture(std::uint32_t handle) override
    {
        return handle >= 1 && handle <= textures.size() ? textures[handle - 1] : nullptr;
    }
    std::uint32_t getPlainTextureHandle(enName name) override
    {
        askedTextures.push_back(name);
        const auto found = textureHandles.find(name.getId());
        return found != textureHandles.end() ? found->second : 0;
    }
    // The pin is the model's name id.
    std::uint32_t pinModel(enName name) override
    {
        ++pins[name.getId()];
        return static_cast<std::uint32_t>(name.getId());
    }
    void unpinModel(std::uint32_t pin) override { --pins[static_cast<std::int32_t>(pin)]; }
    std::uint64_t modelGeneration() const override { return generation; }
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override {}

    // The texture answers to the name from now on.
    void addTexture(enName name, wsDxTexture* texture)
    {
        textures.push_back(texture);
        textureHandles[name.getId()] = static_cast<std::uint32_t>(textures.size());
    }

    std::map<std::int32_t, wsDxModel*> models; // not owned
    std::vector<wsDxTexture*> textures;        // not owned; handle = index + 1
    std::map<std::int32_t, std::uint32_t> textureHandles;
    std::vector<enName> askedTextures;
    std::map<std::int32_t, int> pins; // by model name id
    std::uint64_t generation = kUncountedModels; // as the test sets it
};

// Makes the root's resources a wsDxTestResources while it lives.
class wsDxTestResourcesInstalled
{
public:
    wsDxTestResourcesInstalled()
    {
        m_previous = wsDxResources::installMaker([] { return std::make_unique<wsDxTestResources>(); });
        wsDxGraphics::instance().remakeResources();
    }
    ~wsDxTestResourcesInstalled()
    {
        wsDxResources::installMaker(m_previous);
        wsDxGraphics::instance().remakeResources();
    }
    wsDxTestResourcesInstalled(const wsDxTestResourcesInstalled&) = delete;
    wsDxTestResourcesInstalled& operator=(const wsDxTestResourcesInstalled&) = delete;

    wsDxTestResources& operator*() const { return static_cast<wsDxTestResources&>(*wsDxGraphics::instance().resources()); }
    wsDxTestResources* operator->() const { return &**this; }

private:
    wsDxResources::Maker m_previous;
};
