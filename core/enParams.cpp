/*
 * Supplies defaults for parameters: nothing is written, and reading ignores its input.
 */
#include "core/enParams.h"

#include "core/enXmlElement.h"

enParams::~enParams() = default;

std::unique_ptr<enXmlElement> enParams::writeParams() const
{
    return nullptr;
}

void enParams::readParams(const enXmlElement*)
{
}
