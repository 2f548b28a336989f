/*
 * Prints a switch's dump line, showing node name and switch name separately.
 */
#include "resources/source/moSwitch.h"

#include "core/text/enLog.h"

void moSwitch::dumpLine(const moDumpOptions&) const
{
    logPrintf("moSwitch(Node Name [%s]) has switch name [%s] and is optimisable(%s)\n", getName().c_str(),
              switchName.c_str(), moFlagText(optimisable));
}
