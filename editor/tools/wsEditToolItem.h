// What a tool's tree item carries as its value: the record of the item it was
// added under (null at the top), the tool class that made it and the tool's
// value. The Tree Editor whose tree shows the item owns the record.
#pragma once

#include "core/text/enName.h"

#include <cstdint>

struct wsEditToolItem
{
    const wsEditToolItem* parent = nullptr;
    enName className;
    std::int32_t param = 0;
};
