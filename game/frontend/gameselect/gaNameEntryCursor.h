#pragma once

#include "framework/entities/enEntityRef.h"

// The name entry's cursor, "_" behind the name, pulsing between 0 and 1.
struct gaNameEntryCursor
{
    enEntityRef entity;
    float pulse = 0.0f;
    bool rising = true;
};
