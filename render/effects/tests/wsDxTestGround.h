#pragma once
// Flat ground for renderer tests: 10-unit squares over -50 <= x, z <= 50 at
// one height and of one material, wound so the stored normals point up. The
// caller resets the land database before and compacts it after.

#include "render/queries/moLandDatabase.h"

inline void wsDxAddFlatGround(moLandDatabase& land, float height, enName material)
{
    for (float x = -50; x < 50; x += 10)
        for (float z = -50; z < 50; z += 10)
        {
            land.addTriangle({x, height, z}, {x + 10, height, z + 10}, {x, height, z + 10}, material);
            land.addTriangle({x, height, z}, {x + 10, height, z}, {x + 10, height, z + 10}, material);
        }
}
