/*
 * Registers each pool when constructed; teardown purges and unregisters it once.
 */
#include "core/enObjectPool.h"

enObjectPool::enObjectPool() { registerObjectPool(this); }

void enObjectPool::teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  purgeFree();
  purgeInUse();
  unregisterObjectPool(this);
}
