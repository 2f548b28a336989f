#pragma once
// Reads and writes tyre sets under "Vehicles/Tyres/" + set name. Stateless.
// A read stops at the first key that is not defined, with one log line
// naming it; the values read until then stay.

#include "physics/vehicle/gaTyreParams.h"

#include <string>

class gaTyreParamBroker
{
public:
    // Twelve Float entries, no save flag, no level.
    void write(const char* setName, const gaTyreParams& params) const;
    bool read(const char* setName, gaTyreParams& params) const;

    static std::string key(const char* setName, const char* field);
};
