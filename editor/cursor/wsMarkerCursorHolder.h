// The marker editor's cursor and the entity "enCursor" that carries it,
// opened when editing starts and closed when it stops.
#pragma once

#include "editor/cursor/enCursor.h"
#include "editor/cursor/wsEntityHolder.h"

class wsMarkerCursorHolder : public wsEntityHolder<enCursor>
{
public:
    static constexpr const char* kEntityName = "enCursor";

    // Nothing when open already.
    void open();
    enCursor* cursor() const { return behaviour(); }
};
