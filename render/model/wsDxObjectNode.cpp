/*
 * Draws a culled unit's children with its sphere set as the draw list's current item, then puts
 * the previous bounds back so that an enclosing item keeps its depth.
 */
#include "render/model/wsDxObjectNode.h"

#include "core/graphics/enCamera.h"
#include "render/frame/wsDxDrawList.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"

std::unique_ptr<wsDxNode> wsDxObjectNode::create() const
{
    auto copy = std::make_unique<wsDxObjectNode>();
    static_cast<wsDxSphereBounds&>(*copy) = *this;
    return copy;
}

void wsDxObjectNode::draw(wsDxHardware& context)
{
    geF3v world;
    if (radius == kNoRadius || !isSeen(context, world))
        return;
    // Not null here, because isSeen is false without a camera.
    const enCamera& camera = *context.getCamera();
    wsDxDrawList* list = wsDxGraphics::instance().drawList();
    // Without a draw list there is nothing to sort with, so the children are drawn directly.
    if (list == nullptr)
    {
        drawChildren(context);
        return;
    }

    const float far = context.viewRange().farDistance;
    const wsDxModelBounds saved = list->bounds();
    wsDxModelBounds sphere;
    sphere.centre = world;
    sphere.radius = radius;
    sphere.radiusSquared = radiusSquared;
    list->setItemDepth(camera, sphere, far);
    list->setModelCounter(0);
    list->setCounting(true);
    drawChildren(context);
    list->setItemDepth(camera, saved, far);
    list->setCounting(false);
}
