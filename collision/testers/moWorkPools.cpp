#include "collision/testers/moWorkPools.h"

moWorkPools& moWorkPools::instance()
{
    static moWorkPools pools;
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
