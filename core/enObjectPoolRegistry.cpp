/*
 * Keeps one process-wide list of pools, which the two free functions at the end add to and remove
 * from. It holds bare pointers and deletes no pool.
 */
#include "core/enObjectPoolRegistry.h"

#include <algorithm>

enObjectPoolRegistry& enObjectPoolRegistry::instance() {
  static enObjectPoolRegistry* registry = new enObjectPoolRegistry;
  return *registry;
}

void enObjectPoolRegistry::add(enObjectPool* pool) {
  if (pools_.size() == pools_.capacity()) pools_.reserve(pools_.capacity() + kGrowth);
  pools_.push_back(pool);
}

void enObjectPoolRegistry::remove(enObjectPool* pool) {
  const auto found = std::find(pools_.begin(), pools_.end(), pool);
  // A pool that is not listed is ignored.
  if (found != pools_.end()) pools_.erase(found);
}

void registerObjectPool(enObjectPool* pool) { enObjectPoolRegistry::instance().add(pool); }

void unregisterObjectPool(enObjectPool* pool) { enObjectPoolRegistry::instance().remove(pool); }
