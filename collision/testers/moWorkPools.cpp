/*
 * Makes the single pool set on first use, publishing its address in s_made, and recycles all seven
 * pools together.
 */
#include "collision/testers/moWorkPools.h"

moWorkPools& moWorkPools::make()
{
    static moWorkPools pools;
    s_made = &pools;
    return pools;
}

void moWorkPools::recycleAll()
{
    points.recycleAll();
    segments.recycleAll();
    clipPolygons.recycleAll();
    vertices.recycleAll();
    edges.recycleAll();
    faces.recycleAll();
    planes.recycleAll();
}
