/*
 * Looks up a compiled model's collision parts by name and keeps one pin per model name. The holder
 * is asked for anew in each call, and having none is an ordinary case that ends the call quietly.
 */
#include "render/queries/wsDxModelCollisionSource.h"

#include "collision/bsp/moBspSplitNode.h"
#include "render/model/wsDxModel.h"
#include "render/frame/wsDxResources.h"

bool wsDxModelCollisionSource::find(enName name, moModelCollision& out)
{
    // Cleared first, so a failed lookup leaves no pointers of an earlier model.
    out = moModelCollision();
    wsDxResources* resources = m_resources ? m_resources() : nullptr;
    wsDxModel* model = resources ? resources->getModel(name) : nullptr;
    if (!model || !model->collision)
        return false;
    const wsDxModelCollision& collision = *model->collision;
    out.bspTree = collision.bspTree ? collision.bspTree->asSplitNode() : nullptr;
    out.hulls = collision.hulls.get();
    out.cylinder = collision.cylinder.get();
    // True even with three null pointers, as for a model that has only a triangle list.
    return true;
}

// The holder's count is passed on as it is.
static_assert(wsDxResources::kUncountedModels == moModelCollisionSource::kUncounted);

std::uint64_t wsDxModelCollisionSource::generation()
{
    const wsDxResources* resources = m_resources ? m_resources() : nullptr;
    return resources ? resources->modelGeneration() : kUncounted;
}

void wsDxModelCollisionSource::pin(enName model)
{
    wsDxResources* resources = m_resources ? m_resources() : nullptr;
    // Pins are not counted: after two calls for one name, a single unpin releases it.
    if (!resources || m_pins.count(model.getId()))
        return;
    // Zero is not recorded, so a later call tries again.
    if (const std::uint32_t pin = resources->pinModel(model))
        m_pins[model.getId()] = pin;
}

void wsDxModelCollisionSource::unpin(enName model)
{
    const auto found = m_pins.find(model.getId());
    if (found == m_pins.end())
        return;
    if (wsDxResources* resources = m_resources ? m_resources() : nullptr)
        resources->unpinModel(found->second);
    // Forgotten even when there is no holder left to tell.
    m_pins.erase(found);
}
