/*
 * Draws two children in back-to-front order across a plane that the current entity's matrix places
 * in the world; without an entity the plane is used as it stands.
 */
#include "render/model/wsDxSortPlaneNode.h"

#include "core/graphics/enCamera.h"
#include "framework/entities/en3d.h"
#include "render/frame/wsDxHardware.h"

std::unique_ptr<wsDxNode> wsDxSortPlaneNode::create() const
{
    auto copy = std::make_unique<wsDxSortPlaneNode>();
    copy->normal = normal;
    copy->constant = constant;
    return copy;
}

void wsDxSortPlaneNode::draw(wsDxHardware& context)
{
    const enCamera* camera = context.getCamera();
    if (camera == nullptr)
        return;
    geF3v worldNormal = normal;
    float worldConstant = constant;
    if (const en3d* part = context.currentEn3d())
    {
        const geF44m& m = part->getMatrix();
        worldNormal = m.row(0) * normal.x + m.row(1) * normal.y + m.row(2) * normal.z;
        // Moving the plane x = 2 (constant -2) by 10 along x gives -2 - 10 = -12, the plane x =
        // 12.
        worldConstant = constant - dot(worldNormal, m.position());
    }

    wsDxNode* first = getFirstChild();
    wsDxNode* second = first != nullptr ? first->getNextSibling() : nullptr;
    // A camera at x = 15 gives 15 - 12 = 3, so the first child goes last. A lone child may land in
    // either slot, hence both null checks.
    if (dot(worldNormal, camera->current.position()) + worldConstant > 0.0f)
        std::swap(first, second);
    if (first != nullptr)
        first->draw(context);
    if (second != nullptr)
        second->draw(context);
}
