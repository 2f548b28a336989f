#include "game/network/lobby/gaConnectionIconAi.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"

#include <algorithm>

namespace
{
constexpr const char* kTroubleKey = "Internet/NetworkTrouble";
constexpr float kFadeIn = 0.04f;   // per step
constexpr float kFadeOut = 0.025f; // per step
constexpr float kShownFrom = 0.01f;
constexpr std::int8_t kDrawPriority = 0;

void paint(enEntity& entity, float alpha)
{
    if (en2d* part = entity.get2d())
        part->colour = {1.0f, 1.0f, 1.0f, alpha};
}
} // namespace

void gaConnectionIconAi::start(enEntity& entity)
{
    entity.setDrawPriority(kDrawPriority);
    paint(entity, 0.0f);
}

void gaConnectionIconAi::update(enEntity& entity)
{
    static const enName troubleKey(kTroubleKey); // interned once: asked for every tick
    const bool trouble = enBroker::instance().getBool(troubleKey);
    m_alpha = std::clamp(m_alpha + (trouble ? kFadeIn : -kFadeOut), 0.0f, 1.0f);
    en3d& model = entity.get3d();
    en2d* picture = entity.get2d();
    // The icon is the entity's model or its 2D picture: both show and hide alike.
    if (m_alpha >= kShownFrom)
    {
        model.flags |= en3d::kVisible;
        if (picture != nullptr)
            picture->flags |= en2d::kVisible;
        paint(entity, m_alpha);
    }
    else
    {
        model.flags &= ~en3d::kVisible;
        if (picture != nullptr)
            picture->flags &= static_cast<std::uint8_t>(~en2d::kVisible);
    }
}
