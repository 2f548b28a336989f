// The marker editor's graphic view and the invisible entity "enGfxView"
// that carries it, opened when editing starts and closed when it stops.
#pragma once

#include "editor/cursor/wsEntityHolder.h"
#include "editor/markers/wsMarkerGfxView.h"

class wsMarkerGfxViewHolder : public wsEntityHolder<wsMarkerGfxView>
{
public:
    static constexpr const char* kEntityName = "enGfxView";

    // Nothing when open already.
    void open();
    wsMarkerGfxView* view() const { return behaviour(); }
};
