#pragma once
// The collision world's view of the compiled models that the resource
// manager holds: the BSP tree, hull set and cylinder template of the model
// of that name, and the pin that keeps the scenery model loaded while the
// world points into its tree. Its generation is the holder's: a new holder
// gives a new one.

#include "collision/world/moModelCollisionSource.h"

#include <cstdint>
#include <functional>
#include <map>

class wsDxResources;

class wsDxModelCollisionSource : public moModelCollisionSource
{
public:
    // Asked each time: the root may replace its resource object.
    using Resources = std::function<wsDxResources*()>;

    explicit wsDxModelCollisionSource(Resources resources) : m_resources(std::move(resources)) {}

    bool find(enName model, moModelCollision& out) override;
    void pin(enName model) override;
    void unpin(enName model) override;
    std::uint64_t generation() override;

private:
    Resources m_resources;
    std::map<std::int32_t, std::uint32_t> m_pins; // model name id -> the holder's pin
};
