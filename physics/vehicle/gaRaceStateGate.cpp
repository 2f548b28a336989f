/*
 * Keeps the process's one gate maker in a function-local static; make falls back to the
 * pass-through base when no maker is set or the maker returns null.
 */
#include "physics/vehicle/gaRaceStateGate.h"

#include <utility>

namespace
{
gaRaceStateGate::Maker& installedMaker()
{
    static gaRaceStateGate::Maker maker;
    return maker;
}
} // namespace

gaRaceStateGate::Maker gaRaceStateGate::installMaker(Maker maker)
{
    return std::exchange(installedMaker(), std::move(maker));
}

std::unique_ptr<gaRaceStateGate> gaRaceStateGate::make(enName carEntity)
{
    if (const Maker& maker = installedMaker())
        if (auto made = maker(carEntity))
            return made;
    return std::make_unique<gaRaceStateGate>(carEntity);
}
