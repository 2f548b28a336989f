/*
 * Stores the four numbers of an area unchecked, negative sizes included, and logs them.
 */
#include "framework/shell/enArea2d.h"

#include "core/text/enLog.h"

enArea2d& enArea2d::set(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    X = x;
    Y = y;
    W = w;
    H = h;
    return *this;
}

void enArea2d::dump() const
{
    logPrintf("AREA 2D: X=%d, Y=%d, W=%d, H=%d\n", X, Y, W, H);
}
