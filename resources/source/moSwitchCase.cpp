/*
 * Prints a switch case's dump line; a number never set shows as -1.
 */
#include "resources/source/moSwitchCase.h"

#include "core/text/enLog.h"

void moSwitchCase::dumpLine(const moDumpOptions&) const
{
    logPrintf("moSwitchCase(Name [%s]) has case number %d and is optimisable(%s)\n", getName().c_str(), caseNumber,
              moFlagText(optimisable));
}
