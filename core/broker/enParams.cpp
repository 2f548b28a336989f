/*
 * Supplies the defaults for parameter sets that have nothing to write or read.
 */
#include "core/broker/enParams.h"

#include "core/xml/enXmlElement.h"

enParams::~enParams() = default;

std::unique_ptr<enXmlElement> enParams::writeParams() const
{
    return nullptr;
}

void enParams::readParams(const enXmlElement*)
{
}
