#pragma once
// A scene's own lobby exchange: starts a lobby connection, ticks it while
// Internet/Connect is false, and once the exchange is over (this one's or
// any other's) lets the connection go and removes its entity. No parameters.

#include "framework/entities/enAI.h"
#include "game/network/lobby/gaLobbyConnection.h"

#include <memory>

class gaAiInternet : public enAI
{
public:
    static constexpr const char* kClassName = "gaAiInternet";

    // Internet/Connect becomes false.
    gaAiInternet();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaAiInternet>(); }
    void update(enEntity& entity) override;

    bool hasConnection() const { return m_connection != nullptr; }

private:
    gaLobbyConnection::Handle m_connection;
};
