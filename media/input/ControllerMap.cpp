/*
 * Makes blank or copied maps of eight integers for code that knows them as enParams.
 */
#include "media/input/ControllerMap.h"

ControllerMap::ControllerMap() : enParams(enName(kClassName))
{
}

std::unique_ptr<enParams> ControllerMap::create() const
{
    return std::make_unique<ControllerMap>();
}

std::unique_ptr<enParams> ControllerMap::clone() const
{
    return std::make_unique<ControllerMap>(*this);
}
