/*
 * Makes the entity and points its cursor behaviour back at it.
 */
#include "editor/cursor/wsMarkerCursorHolder.h"

void wsMarkerCursorHolder::open()
{
    if (make(kEntityName, std::make_unique<enCursor>()))
        cursor()->setCursorEntity(entity());
}
