/*
 * Maps the fields of a tyre set to broker entries, one per key. Reading and writing pair kKeys[i]
 * with fields()[i], so both lists must keep the same order.
 */
#include "physics/vehicledata/gaTyreParamBroker.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"

namespace
{
constexpr const char* kBranch = "Vehicles/Tyres/";
}

std::string gaTyreParamBroker::key(const char* setName, const char* field)
{
    // A null set name counts as empty, since appending a null pointer to a std::string is
    // undefined.
    return std::string(kBranch) + (setName != nullptr ? setName : "") + "/" + field;
}

void gaTyreParamBroker::write(const char* setName, const gaTyreParams& params) const
{
    // fields() is used here for pointers to mutable floats, so the const parameter is copied
    // first.
    gaTyreParams copy = params;
    const std::array<float*, gaTyreParams::kCount> fields = copy.fields();
    for (int i = 0; i < gaTyreParams::kCount; ++i)
        enBroker::instance().setFloat(enName(key(setName, gaTyreParams::kKeys[i]).c_str()), *fields[i]);
}

bool gaTyreParamBroker::read(const char* setName, gaTyreParams& params) const
{
    const std::array<float*, gaTyreParams::kCount> fields = params.fields();
    for (int i = 0; i < gaTyreParams::kCount; ++i)
    {
        const std::string text = key(setName, gaTyreParams::kKeys[i]);
        const enName name(text.c_str());
        // Tested before the value is fetched, so an undefined key leaves its field untouched and
        // ends the read with false.
        if (!enBroker::instance().isDefined(name))
        {
            logPrintf("Not defined:  %s \n", text.c_str());
            return false;
        }
        *fields[i] = enBroker::instance().getFloat(name);
    }
    return true;
}
