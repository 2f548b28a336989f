/*
 * Sorts a signed distance into front, behind or on-plane, with both limits inclusive.
 */
#include "collision/primitives/moPlaneThickness.h"

int moPlaneThickness::side(float signedDistance)
{
    if (signedDistance >= s_value)
        return 1;
    if (signedDistance <= -s_value)
        return -1;
    return 0;
}
