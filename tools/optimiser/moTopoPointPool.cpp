/*
 * Holds the one pool, built on the first instance() call.
 */
#include "tools/optimiser/moTopoPointPool.h"

namespace optimiserTopology
{
moTopoPointPool& moTopoPointPool::instance()
{
    static moTopoPointPool pool;
    return pool;
}
}
