#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

// Holds a network race's start until every machine has loaded it, over the
// sync state each machine sends ("Network/SyncState": 7 loaded and waiting,
// 8 racing). The host (whose "Network/IpAddress" is the game token) waits
// until every peer of its game reports 7 or 8 and a grace of 30 has run out
// (lowered once per such peer and update), then switches to 8 and ends on
// its next update; a client waits for the host's 8, then switches to 8,
// restarts the race clock (stopwatch B) and ends at once. A waiting machine
// declares 7 from its 18th update. It ends by clearing
// "Race/NetworkSyncActive", which holds the countdown, and removing its
// entity ("NetworkSyncEnforcer", made by the race starter).
class gaRaceNetworkStarterAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaRaceNetworkStarterAI";
    static constexpr std::int32_t kWaiting = 7;
    static constexpr std::int32_t kRacing = 8;

    gaRaceNetworkStarterAI() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaRaceNetworkStarterAI>(); }
    void update(enEntity& entity) override;

    std::int32_t grace() const { return m_grace; }

private:
    static constexpr std::int32_t kNotStarted = -10;

    bool hostReady(std::int32_t token);
    static bool clientReady(std::int32_t token);
    static void finish(enEntity& entity);

    std::int32_t m_grace = kNotStarted;
    std::int32_t m_delay = 17; // updates before this machine declares 7
    std::uint8_t m_hostDone = 0;
};
