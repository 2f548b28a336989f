#pragma once
// Models' collision parts by name, filled by hand, standing in for the
// compiled models a collision world finds through its source.

#include "collision/world/moModelCollisionSource.h"

#include <utility>
#include <vector>

class moHandModels : public moModelCollisionSource
{
public:
    bool find(enName model, moModelCollision& out) override
    {
        for (const auto& [name, parts] : models)
        {
            if (name == model)
            {
                out = parts;
                return true;
            }
        }
        return false;
    }

    std::vector<std::pair<enName, moModelCollision>> models;
};
