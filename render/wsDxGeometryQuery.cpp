/*
 * Resets by assigning a fresh query, so polygon and surface return to -1.
 */
#include "render/wsDxGeometryQuery.h"

void wsDxGeometryQuery::reset()
{
    *this = wsDxGeometryQuery();
}
