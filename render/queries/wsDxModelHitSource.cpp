/*
 * Fills the line test's view with pointers into the named compiled model, which stays the owner.
 */
#include "render/queries/wsDxModelHitSource.h"

#include "collision/bsp/moBspSplitNode.h"
#include "render/model/wsDxModel.h"
#include "render/frame/wsDxResources.h"

bool wsDxModelHitSource::find(enName name, wsDxHitModel& out)
{
    wsDxResources* resources = m_resources ? m_resources() : nullptr;
    wsDxModel* model = resources ? resources->getModel(name) : nullptr;
    if (!model || !model->collision)
        return false;
    const wsDxModelCollision& collision = *model->collision;
    // Reset only here: a model not found leaves the caller's view unchanged.
    out = wsDxHitModel();
    out.bspTree = collision.bspTree ? collision.bspTree->asSplitNode() : nullptr;
    out.triangles = collision.triangles.get();
    out.grid = collision.triangleGrid.get();
    if (model->mesh)
    {
        out.positions = model->mesh->positions.data();
        out.positionCount = model->mesh->vertexCount();
    }
    out.bounds = model->bounds.get();
    // Hulls or a cylinder alone do not count, although out is already filled by then.
    return out.bspTree || out.triangles || out.grid;
}
