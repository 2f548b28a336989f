/*
 * Draws a compiled model for an entity, loads its textures and frees its parts. draw sets the
 * depth key, culls, records the model in the item and the context, and then draws one tree: the
 * item's own if it has one, else the model's. Trees are entered at the children of their root, so
 * the root itself gets no draw or touch call.
 */
#include "render/model/wsDxModel.h"

#include "core/graphics/enCamera.h"
#include "render/frame/wsDxDrawList.h"
#include "render/frame/wsDxGraphics.h"
#include "render/queries/moLandDatabase.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxModelWalk.h"
#include "render/model/wsDxRenderItem.h"

namespace
{
void drawChildren(const wsDxNode* root, wsDxHardware& context)
{
    if (root == nullptr)
        return;
    for (wsDxNode* child = root->getFirstChild(); child != nullptr; child = child->getNextSibling())
        child->draw(context);
}

void touchChildren(const wsDxNode* root)
{
    if (root == nullptr)
        return;
    for (wsDxNode* child = root->getFirstChild(); child != nullptr; child = child->getNextSibling())
        child->touchTextures();
}
} // namespace

wsDxModel::~wsDxModel()
{
    destroy();
}

void wsDxModel::destroy()
{
    // The mesh takes the source tree with it, before the draw tree is destroyed. Each part is null
    // afterwards, so a second call finds nothing to free.
    animation.reset();
    collision.reset();
    bounds.reset();
    mesh.reset();
    if (drawTree != nullptr)
        drawTree->destroyNode();
    drawTree.reset();
    landDatabase.reset();
    boinds.reset();
    switches.reset();
}

// Reads bounds unchecked, so the caller must test for null first, as draw does. Only the position
// in world counts here; a rotation or scale changes neither centre nor radius.
bool wsDxModel::isCulled(const geF44m& world, const enCamera& camera, int cullMode, float farDistance) const
{
    if (cullMode != kCullSphere && cullMode != kCullAroundCamera)
        return false;
    const geF3v eye = camera.current.position();
    geF3v place = world.position();
    if (cullMode == kCullAroundCamera)
    {
        // Height is left alone, so the model still has its own y.
        place.x = eye.x;
        place.z = eye.z;
    }
    const geF3v centre = place + bounds->centre;
    if (!camera.isSphereVisible(centre, bounds->radius))
        return true;
    // The camera looks along -row 2.
    const geF3v forward = -camera.current.row(2);
    // Compares the near side of the sphere: a centre 120 ahead with radius 30 gives 90, which is
    // kept at a far distance of 100 and culled at 80.
    return dot(centre - eye, forward) - bounds->radius > farDistance;
}

void wsDxModel::draw(wsDxRenderItem& item, const geF44m& world, const enCamera* camera, int cullMode,
                     float farDistance, wsDxHardware& context)
{
    if (mesh == nullptr)
        return;
    if (camera != nullptr)
    {
        // Mended: a model without bounds is keyed by where it stands, not
        // with the depth of whichever model was drawn before it.
        wsDxModelBounds placement;
        placement.centre = world.position();
        if (wsDxDrawList* list = wsDxGraphics::instance().drawList())
            list->setItemDepth(*camera, bounds != nullptr ? *bounds : placement, farDistance);
        if (bounds != nullptr && isCulled(world, *camera, cullMode, farDistance))
            return;
    }
    item.model = this;
    // Must precede the tree, because wsDxBoindNode asks the context for the current model while it
    // draws.
    context.setCurrentModel(this, context.currentEn3d());
    if (item.drawTree != nullptr)
        drawChildren(item.drawTree->get(), context);
    else if (drawTree != nullptr)
        drawChildren(drawTree->get(), context);
}

void wsDxModel::touchTextures()
{
    // Mended: a model without a mesh has nothing to load.
    if (mesh == nullptr)
        return;
    touchChildren(mesh->root.get());
    if (drawTree != nullptr)
        touchChildren(drawTree->get());
}

void wsDxModel::prepareDrawTree()
{
    wsDxModelWalk walk;
    walk.setModel(this);
    walk.prepare();
    walk.finish();
}
