/*
 * Builds the pool on the first call and returns it thereafter.
 */
#include "collision/primitives/moVertexPool.h"

moVertexPool& moVertexPool::instance()
{
    static moVertexPool pool;
    return pool;
}
