/*
 * Copies and prints object nodes.
 */
#include "resources/source/moObject.h"

#include "core/text/enLog.h"

std::unique_ptr<moNode> moObject::clone() const
{
    auto copy = std::unique_ptr<moObject>(new moObject(*this));
    // Replaces the copied value, so it cannot lag behind radius; kNoRadius (-1) gives 1, the
    // default.
    copy->radiusSquared = radius * radius;
    return copy;
}

void moObject::dumpLine(const moDumpOptions&) const
{
    logPrintf("moObject(Name [%s]) with centre (%f, %f, %f) and radius %f is optimisable(%s)\n",
              getName().c_str(), centre.x, centre.y, centre.z, radius, moFlagText(optimisable));
}
