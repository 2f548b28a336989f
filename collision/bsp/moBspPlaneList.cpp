/*
 * Appends each plane as its own heap copy, so records keep their address when the vector grows.
 */
#include "collision/bsp/moBspPlaneList.h"

void moBspPlaneList::append(const moBspPlane& plane)
{
    m_planes.push_back(std::make_unique<moBspPlane>(plane));
}
