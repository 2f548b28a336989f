#pragma once
// Keeps each car's output record in the broker under the car entity's name,
// for the physics manager, and finds it again for readers.

#include "core/text/enName.h"

class gaCar;
class gaVehicleOutputData;
class gaVehicleSampleRegistry;

class gaVehicleOutputBroker
{
public:
    // A fresh record at level 0; nothing when the car entity is gone.
    void publish(gaCar& car) const;
    void reset(gaCar& car, gaVehicleSampleRegistry& samples) const;
    void write(gaCar& car, gaVehicleSampleRegistry& samples) const;
    void writeContact(gaCar& car) const;
    // The record under the name; null when absent or of another class. The
    // record class is final and always carries its own class name, so this
    // is what the broker's class-name look-up and a cast to it give.
    static gaVehicleOutputData* find(enName carEntity);
    // The car's record; null while its entity or record is missing.
    static gaVehicleOutputData* recordOf(gaCar& car);
};
