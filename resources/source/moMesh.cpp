/*
 * Prints a mesh's dump line with its name, triangle run and optimisable flag.
 */
#include "resources/source/moMesh.h"

#include "core/text/enLog.h"

void moMesh::dumpLine(const moDumpOptions&) const
{
    logPrintf("moMesh(Name [%s] Index %d Size %d) is optimisable(%s)\n", getName().c_str(), Index, Size,
              moFlagText(optimisable));
}
