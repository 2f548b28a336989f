#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class enController_Game;

// The in-race game keys: pause opens the pause menu ("Race/PauseMenu/Enabled"),
// a quit request ("Controller/QuitRace", from the pause menu) goes back to
// the frontend by the race's type, or ends the program when no frontend
// runs, and the chat key raises "Network/ChatRequest". In attract mode and
// in a network game there is no pause menu: pause quits at once. Once a quit
// is under way it does nothing more. Placed in race scenes.
class gaGameController : public enAI
{
public:
    static constexpr const char* kClassName = "gaGameController";

    gaGameController();
    ~gaGameController() override;

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaGameController>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The frontend screen a quit returns to; -1 when none is written (a replay).
    static std::int32_t returnScreen(bool attract);

    enController_Game* keys() const { return m_keys.get(); }
    bool done() const { return m_done; }

private:
    void quit();

    std::unique_ptr<enController_Game> m_keys;
    enName m_chatRequest;
    enName m_quitRace;
    enName m_pause;
    enName m_pauseMenu;
    bool m_attract = false;
    bool m_noPauseMenu = false;
    bool m_done = false;
};
