#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>
#include <vector>

class gaFrontendScreenController;

// Screen 21, the network game browser: lists the games other machines host
// (their hosts' names on the join buttons 3 to 6), and makes this machine a
// host (button 2: its own address is the game token) or a client of a listed
// game (the host's address is the token), then opens the lobby. A fifth and
// later hosting machine is counted but gets no button. A join whose game
// went away in the same update is refused and the browser stays.
class gaFEScreenNetworkGamesAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenNetworkGamesAI";
    static constexpr std::int32_t kScreen = 21;
    static constexpr std::int32_t kHostButton = 2;
    static constexpr std::int32_t kFirstJoinButton = 3;
    static constexpr std::int32_t kJoinButtons = 4;

    gaFEScreenNetworkGamesAI();
    ~gaFEScreenNetworkGamesAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The game tokens, game count and join captions from the peer list.
    void rebuildGameList();
    // Visibility and navigation of the buttons from the game count.
    void updateNavigation();
    // Joins the game of the active join button, or refuses a vanished one.
    void joinSelectedGame();

    std::int32_t getGameCount() const { return static_cast<std::int32_t>(m_gameTokens.size()); }
    const std::vector<std::int32_t>& getGameTokens() const { return m_gameTokens; }
    bool isJoinPending() const { return m_joinPending; }

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
    bool m_joinPending = false;
    std::vector<std::int32_t> m_gameTokens; // in list order
};
