/*
 * Supplies defaults that do nothing, so that a derived behaviour overrides create() and only the
 * steps it needs.
 */
#include "framework/entities/enAI.h"

#include "core/xml/enXmlElement.h"

enAI::~enAI() = default;

std::unique_ptr<enAI> enAI::create() const
{
    return std::make_unique<enAI>(m_className);
}

std::unique_ptr<enXmlElement> enAI::writeParams() const
{
    return nullptr;
}

void enAI::readParams(enEntity*, const enXmlElement&) {}

void enAI::update(enEntity&) {}

void enAI::start(enEntity&) {}
