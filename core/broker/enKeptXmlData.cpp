/*
 * Answers a repeated look-up from memory while nothing it depends on has changed.
 */
#include "core/broker/enKeptXmlData.h"

#include "core/broker/enBroker.h"

enParams* enKeptXmlData::find(enBroker& broker, enName path)
{
    const std::uint64_t generation = enXmlData::ownedGeneration();
    if (&broker == m_broker && path.getId() == m_path && generation == m_generation &&
        (m_held == nullptr || m_held->getClassName().getId() == m_heldClass))
        return m_answer;
    m_held = broker.getXmlData(path);
    m_heldClass = m_held != nullptr ? m_held->getClassName().getId() : 0;
    m_answer = broker.getXmlData(path, m_className);
    m_broker = &broker;
    m_path = path.getId();
    // Read again after both look-ups, so a change they cause themselves does not void the new
    // answer on the next call.
    m_generation = enXmlData::ownedGeneration();
    m_castTo = nullptr;
    return m_answer;
}
