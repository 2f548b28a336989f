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
    void pinModelByName(enName name) override { pins.push_back(name.getId()); }
    void unpinModelByName(enName name) override { pins.push_back(-name.getId()); }
    std::map<std::int32_t, wsDxModel*> models;
    std::vector<std::int32_t> pins; // pinned model ids, unpinned ones negated
};
