#pragma once

#include "framework/entities/enEntityRef.h"

// A place of the name entry's row: the character shown there, its picture,
// and the wheel position and size it flies from (being added) or to (being
// deleted). Travel d is 1 at the wheel and 0 in the row.
struct gaNameEntrySlot
{
    enEntityRef entity;
    float fromX = 0.0f;
    float fromY = 0.0f;
    float fromZ = 0.0f;
    float fromSize = 0.0f;
    float travel = 1.0f;
    bool flyingIn = false;
    char character = '0';
};
