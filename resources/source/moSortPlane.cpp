/*
 * Prints a sort plane's dump line with its name, plane equation values and optimisable flag.
 */
#include "resources/source/moSortPlane.h"

#include "core/text/enLog.h"

void moSortPlane::dumpLine(const moDumpOptions&) const
{
    logPrintf("moSortPlane(Name [%s]) with normal (%f, %f, %f) and constant %f is optimisable(%s)\n",
              getName().c_str(), normal.x, normal.y, normal.z, constant, moFlagText(optimisable));
}
