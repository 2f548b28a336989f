#pragma once

#include "framework/entities/enEntityRef.h"

// A character of the name entry's wheel: its place on the wheel, its
// picture, and where and how large the last layout put it (x to the right,
// y down, in 640 x 480 screen units), which an added or deleted character
// flies from or to.
struct gaNameEntryLetter
{
    char character = ' ';
    float angle = 0.0f; // radians
    enEntityRef entity;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float size = 0.0f;
};
