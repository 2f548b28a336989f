/*
 * Makes the entity through the base holder, points the cursor back at it and attaches a 2d part
 * that is visible and interpolated.
 */
#include "editor/cursor/wsEggCursorHolder.h"

#include "framework/entities/en2d.h"

void wsEggCursorHolder::open()
{
    if (!make(kEntityName, std::make_unique<enCursorEgg>()))
        return;
    cursor()->setCursorEntity(entity());

    auto part = std::make_unique<en2d>();
    part->appendCode(0);
    part->drawMode = en2d::kDrawOnView;
    part->flags = en2d::kVisible | en2d::kInterpolated;
    part->raiseAppearanceRevision();
    entity()->set2d(std::move(part));
}
