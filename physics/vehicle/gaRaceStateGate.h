#pragma once
// Applies the race state of one car to its controls (a car held on the grid
// or past the finish gets no throttle). Until the race rules exist the gate
// lets every input through unchanged.

#include "core/text/enName.h"

class gaVehicleControls;

class gaRaceStateGate
{
public:
    explicit gaRaceStateGate(enName carEntity) : m_carEntity(carEntity) {}

    void apply(gaVehicleControls&) {}
    enName carEntity() const { return m_carEntity; }

private:
    enName m_carEntity;
};
