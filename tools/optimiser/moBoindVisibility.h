#pragma once
// Seeds each boind's visible list with the boind itself, so a camera inside
// a boind always draws that boind's own geometry.

#include "collision/world/wsDxBoind.h"

#include <vector>

class moBoindVisibility
{
public:
    explicit moBoindVisibility(std::vector<wsDxBoind>& volumes);
};
