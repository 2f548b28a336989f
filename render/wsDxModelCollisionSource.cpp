/*
 * Answers collision lookups by model name, asking m_resources for the holder on each call, so a
 * replaced holder is picked up. With no callback or no holder, find fails and the pins do nothing.
 */
#include "render/wsDxModelCollisionSource.h"

#include "collision/moBspSplitNode.h"
#include "render/wsDxModel.h"
#include "render/wsDxResources.h"

bool wsDxModelCollisionSource::find(enName name, moModelCollision& out)
{
    // Cleared first, so a failed find leaves no parts of an earlier model in out.
    out = moModelCollision();
    wsDxResources* resources = m_resources ? m_resources() : nullptr;
    wsDxModel* model = resources ? resources->getModel(name) : nullptr;
    if (!model || !model->collision)
        return false;
    const wsDxModelCollision& collision = *model->collision;
    // The cast gives null when the tree is absent or its root is not a split node; find still
    // returns true then.
    out.bspTree = dynamic_cast<moBspSplitNode*>(collision.bspTree);
    // Borrowed: the model keeps ownership of the hulls and the cylinder.
    out.hulls = collision.hulls.get();
    out.cylinder = collision.cylinder.get();
    return true;
}

void wsDxModelCollisionSource::pin(enName model)
{
    if (wsDxResources* resources = m_resources ? m_resources() : nullptr)
        resources->pinModelByName(model);
}

void wsDxModelCollisionSource::unpin(enName model)
{
    if (wsDxResources* resources = m_resources ? m_resources() : nullptr)
        resources->unpinModelByName(model);
}
