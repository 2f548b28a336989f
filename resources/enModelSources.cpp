/*
 * Provides one shared enModelSources, created on the first call.
 */
#include "resources/enModelSources.h"

enModelSources& enModelSources::installed()
{
    static enModelSources sources;
    return sources;
}
