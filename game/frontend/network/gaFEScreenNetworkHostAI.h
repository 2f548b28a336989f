#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;
class gaNetworkLobbyRows;

// Screen 34, the lobby of a network game, for host and clients alike: the
// game's car, race and mode as texts, one row per machine of the game, and
// the buttons start race (1), change vehicle (2), change race (3, host
// only) and change mode (4, host only). The host starts once every client
// is ready; a client declares itself ready and waits until the game's host
// begins the race, or drops back when the host is gone.
class gaFEScreenNetworkHostAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenNetworkHostAI";
    static constexpr std::int32_t kScreen = 34;

    gaFEScreenNetworkHostAI();
    ~gaFEScreenNetworkHostAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The description texts and the race's pictures.
    static void writeTexts();
    // The rows of the machines of the game.
    void showRows();
    // One step of a ready client.
    void waitForHost();

    bool isWaiting() const { return m_waiting; }
    const gaNetworkLobbyRows* getRows() const { return m_rows.get(); }

private:
    void enableButtons(bool host);
    void act(std::int32_t result, bool host);

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::unique_ptr<gaNetworkLobbyRows> m_rows;
    bool m_waiting = false;
};
