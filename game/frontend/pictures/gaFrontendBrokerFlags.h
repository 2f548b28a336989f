#pragma once

#include "core/text/enName.h"

// Bool conditions of the picture widgets, named by parameters that may be
// "Null". Main thread only.
struct gaFrontendBrokerFlags
{
    // The key names a value that has been written (of any type).
    static bool isDefined(enName key);
    // The Bool of a defined key; false for "Null" or an unwritten key.
    static bool isSet(enName key);
};
