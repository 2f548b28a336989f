// The egg editor's egg cursor and the entity that carries it, made when
// the editor opens and killed when it closes.
#pragma once

#include "editor/cursor/enCursorEgg.h"
#include "editor/cursor/wsEntityHolder.h"

class wsEggCursorHolder : public wsEntityHolder<enCursorEgg>
{
public:
    static constexpr const char* kEntityName = "enCursorEgg";

    // Nothing when open already.
    void open();
    enCursorEgg* cursor() const { return behaviour(); }
};
