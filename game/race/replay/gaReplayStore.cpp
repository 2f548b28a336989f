#include "game/race/replay/gaReplayStore.h"

#include <new>

gaReplayStore& gaReplayStore::instance()
{
    static gaReplayStore* store = new gaReplayStore;
    return *store;
}

void gaReplayStore::clear()
{
    m_cars.reset();
}

gaReplayStore::Sequences* gaReplayStore::allocCars(std::size_t count)
{
    m_cars.reset();
    try
    {
        m_cars = std::make_unique<Sequences>(count);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return m_cars.get();
}
