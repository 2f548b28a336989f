#include "collision/testers/moWorkPools.h"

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
