/*
 * Enters each pool in the registry when made and removes it at teardown.
 */
#include "core/memory/enObjectPool.h"

enObjectPool::enObjectPool()
{
    registerObjectPool(this);
}

void enObjectPool::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    purgeFree();
    purgeInUse();
    unregisterObjectPool(this);
}
