#pragma once
// Reads and writes vehicle descriptions in the broker, under a car's branch
// ("Vehicles/Car" + index) or a named set's ("Vehicles/" + name), one group
// of keys per part of the description. Stateless. A read stops at the first
// key that is not defined, with one log line naming it; the values read
// until then stay in the description. Writing never fails.

#include "physics/vehicledata/gaVehicleDescription.h"

#include <cstdint>
#include <string>

class gaVehicleParamBroker
{
public:
    static std::string carBranch(std::int32_t carIndex);
    static std::string nameBranch(const char* name);

    // All eight groups; every group but the set-up sets its save flags.
    void writeCar(std::int32_t carIndex, const gaVehicleDescription& description) const;
    void writeNamed(const char* name, const gaVehicleDescription& description) const;
    // The set-up overrides alone.
    void writeCarSetup(std::int32_t carIndex, const gaVehicleDescription& description) const;
    void writeNamedSetup(const char* name, const gaVehicleDescription& description) const;

    bool readCar(std::int32_t carIndex, gaVehicleDescription& description) const;
    bool readNamed(const char* name, gaVehicleDescription& description) const;
    bool readCarSetup(std::int32_t carIndex, gaVehicleDescription& description) const;
    bool readNamedSetup(const char* name, gaVehicleDescription& description) const;

    // One group each, under the branch (which has no trailing slash).
    void writeDimensions(const std::string& branch, const gaVehicleDescription& description) const;
    void writeChassis(const std::string& branch, const gaVehicleDescription& description) const;
    void writeSteering(const std::string& branch, const gaVehicleDescription& description) const;
    void writeEngine(const std::string& branch, const gaVehicleDescription& description) const;
    void writeFrontAxle(const std::string& branch, const gaVehicleDescription& description) const;
    void writeRearAxle(const std::string& branch, const gaVehicleDescription& description) const;
    void writeDamage(const std::string& branch, const gaVehicleDescription& description) const;
    // No save flags; both ride-height entries are given level 0.
    void writeSetup(const std::string& branch, const gaVehicleDescription& description) const;

    bool readDimensions(const std::string& branch, gaVehicleDescription& description) const;
    bool readChassis(const std::string& branch, gaVehicleDescription& description) const;
    bool readSteering(const std::string& branch, gaVehicleDescription& description) const;
    // A negative "Gears" or "TorqueEntries" reads as 0. A list holds the
    // keys read before a missing one, whatever the count says. A missing
    // torque entry leaves the curve as it was (its count field already changed).
    bool readEngine(const std::string& branch, gaVehicleDescription& description) const;
    bool readFrontAxle(const std::string& branch, gaVehicleDescription& description) const;
    bool readRearAxle(const std::string& branch, gaVehicleDescription& description) const;
    bool readDamage(const std::string& branch, gaVehicleDescription& description) const;
    bool readModifications(const std::string& branch, gaVehicleDescription& description) const;

private:
    void writeAll(const std::string& branch, const gaVehicleDescription& description) const;
    bool readAll(const std::string& branch, gaVehicleDescription& description) const;
};
