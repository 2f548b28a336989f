#pragma once
// The line hit test's view of the compiled models that the resource
// manager holds: the collision tree, triangle list, positions and bounds
// of the model of that name. The grid follows once the compiled model
// carries the cell grid.

#include "render/queries/wsDxHitModel.h"

#include <functional>

class wsDxResources;

class wsDxModelHitSource : public wsDxHitModelSource
{
public:
    // Asked each time: the root may replace its resource object.
    using Resources = std::function<wsDxResources*()>;

    explicit wsDxModelHitSource(Resources resources) : m_resources(std::move(resources)) {}
    bool find(enName model, wsDxHitModel& out) override;

private:
    Resources m_resources;
};
