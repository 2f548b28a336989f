#pragma once

#include "render/wsDxModel.h"
#include "render/wsDxResources.h"

#include <map>
#include <vector>

// Models by name id, filled by hand; nothing else is held. Pins are noted.
class wsDxFakeResources : public wsDxResources
{
public:
    wsDxModel* getModel(enName name) override
    {
        const auto found = models.find(name.getId());
        return found == models.end() ? nullptr : found->second;
    }
    const enImageBankData* getImageBank(enName) override { return nullptr; }
    wsDxTexture* getTexture(std::uint32_t) override { return nullptr; }
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override {}
    // The pin is the model's name id.
    std::uint32_t pinModel(enName name) override
    {
        pins.push_back(name.getId());
        return static_cast<std::uint32_t>(name.getId());
    }
    void unpinModel(std::uint32_t pin) override { pins.push_back(-static_cast<std::int32_t>(pin)); }
    std::map<std::int32_t, wsDxModel*> models;
    std::vector<std::int32_t> pins; // pinned model ids, unpinned ones negated
};
