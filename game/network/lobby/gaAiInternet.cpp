/*
 * Waits for the first update to make and start its connection, then ticks it until the broker key
 * reads true; the key is read once per call, before the tick, so an end reached during a tick is
 * acted on one update later.
 */
#include "game/network/lobby/gaAiInternet.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kConnectKey = "Internet/Connect";
}

gaAiInternet::gaAiInternet() : enAI(enName(kClassName))
{
    enBroker::instance().setBool(enName(kConnectKey), false);
}

void gaAiInternet::update(enEntity& entity)
{
    const bool over = enBroker::instance().getBool(enName(kConnectKey));
    if (!m_connection)
    {
        m_connection = gaLobbyConnection::make();
        m_connection->start();
    }
    if (!over)
    {
        m_connection->update();
        return;
    }
    m_connection.reset();
    entity.kill();
}
