#pragma once

#include "framework/control/enController.h"

// A menu's controller: six flags that its handler rewrites every step from
// the keys as held. Edges, repeat and timing are the menu's own business.
class enController_Menu : public enController
{
public:
    explicit enController_Menu(int index) : enController(index, kMenu) {}

    bool select = false;
    bool down = false;
    bool up = false;
    bool back = false;
    bool left = false;
    bool right = false;
};
