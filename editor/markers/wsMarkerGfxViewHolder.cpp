/*
 * Makes the view's entity and clears its visible flag.
 */
#include "editor/markers/wsMarkerGfxViewHolder.h"

void wsMarkerGfxViewHolder::open()
{
    if (make(kEntityName, std::make_unique<wsMarkerGfxView>()))
        entity()->get3d().flags &= ~en3d::kVisible;
}
