#pragma once
// Where a car's race state reaches its controls (a car held on the grid or
// past the finish gets no throttle). Each car's controls make their gate
// once, through the installed maker, and call apply after copying the
// controller's values in. This base lets every input through unchanged: the
// race game installs its rules above; physics alone, with no maker, races
// nothing and so has nothing to say about it.

#include "core/text/enName.h"

#include <functional>
#include <memory>

class gaVehicleControls;

class gaRaceStateGate
{
public:
    using Maker = std::function<std::unique_ptr<gaRaceStateGate>(enName carEntity)>;

    explicit gaRaceStateGate(enName carEntity) : m_carEntity(carEntity) {}
    virtual ~gaRaceStateGate() = default;
    gaRaceStateGate(const gaRaceStateGate&) = delete;
    gaRaceStateGate& operator=(const gaRaceStateGate&) = delete;

    virtual void apply(gaVehicleControls&) {}
    enName carEntity() const { return m_carEntity; }

    // The maker every later car's controls use; none puts back the base.
    // Returns the maker before.
    static Maker installMaker(Maker maker);
    // The car's gate from the installed maker, or the base one.
    static std::unique_ptr<gaRaceStateGate> make(enName carEntity);

private:
    enName m_carEntity;
};
