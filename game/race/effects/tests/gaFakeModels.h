/*
 * Answers model queries from a map that tests fill through add(), so code that goes through
 * enHardwareServices gets fixed bounds and switch counts. One object serves both roles, renderer
 * and model information, and its queries all go through find(), keyed by the id of the model's
 * name. A model must be added before the code that asks for it runs, since an unknown name yields
 * null or -1.
 */
#pragma once
// A renderer and model information that know a few models by name: their
// bounding boxes and their switches with state counts. Installed while the
// object lives; the do-nothing ones come back after.

#include "core/graphics/enHardware.h"
#include "core/graphics/enHardwareServices.h"
#include "core/graphics/enModelInfo.h"
#include "framework/entities/en3d.h"
#include "render/model/wsDxModelBounds.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class gaFakeModels : public enHardware, public enModelInfo
{
public:
    struct Model
    {
        wsDxModelBounds bounds;
        std::vector<std::pair<std::string, int>> switches; // name, state count
    };

    gaFakeModels() { enHardwareServices::instance().install(this, this); }
    ~gaFakeModels() override { enHardwareServices::instance().restoreDefaults(); }
    // A copy would not be the installed object, yet its destructor would restore the defaults
    // while the first was still in use.
    gaFakeModels(const gaFakeModels&) = delete;
    gaFakeModels& operator=(const gaFakeModels&) = delete;

    // A box from the corners, and the switches.
    void add(const char* name, const geF3v& low, const geF3v& high,
             std::vector<std::pair<std::string, int>> switches = {})
    {
        Model model;
        model.bounds.boxMinimum = low;
        model.bounds.boxMaximum = high;
        model.switches = std::move(switches);
        // Adding a name again replaces its earlier bounds and switches.
        m_models[enName(name).getId()] = std::move(model);
    }

    const wsDxModelBounds* getModelBounds(en3d* part) override
    {
        const Model* model = find(part->getModelName());
        return model != nullptr ? &model->bounds : nullptr;
    }
    int switchCount(enName model) override
    {
        const Model* found = find(model);
        // An unknown model gives -1, one without switches 0.
        return found != nullptr ? static_cast<int>(found->switches.size()) : -1;
    }
    int switchStateCount(enName model, int index) override
    {
        const Model* found = find(model);
        if (found == nullptr || index < 0 || index >= static_cast<int>(found->switches.size()))
            return -1;
        return found->switches[static_cast<std::size_t>(index)].second;
    }
    int switchIndex(enName model, enName name) override
    {
        const Model* found = find(model);
        if (found == nullptr)
            return -1;
        for (std::size_t i = 0; i < found->switches.size(); ++i)
        {
            // The index is the position in the list given to add(), so that order fixes the
            // numbers tests use; of two equal names the first wins.
            if (enName(found->switches[i].first.c_str()) == name)
                return static_cast<int>(i);
        }
        return -1;
    }

private:
    const Model* find(enName name) const
    {
        const auto it = m_models.find(name.getId());
        return it != m_models.end() ? &it->second : nullptr;
    }

    std::map<std::int32_t, Model> m_models;
};
