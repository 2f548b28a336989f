#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 27 (23 for two players): the quick-race summary. It shows the
// chosen cars, race, mode and options, leads to the mode, race, car and
// set-up screens, and on start writes the whole quick-race set-up into the
// race data. It puts the frontend in quick-race mode until back leaves it.
class gaFEScreenQuickRaceAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenQuickRaceAI";
    static constexpr std::int32_t kScreen = 27;

    gaFEScreenQuickRaceAI();
    ~gaFEScreenQuickRaceAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    static void refresh();
    static void writeRaceSetup();

    // The saved quick-race choices as the screens may use them: they come
    // from a save a player can edit. The mode is 1 (practice), 2 (race) or 3
    // (checkpoint), any other read as practice; one to three opponents; a
    // difficulty of 0 to 2.
    static std::int32_t savedMode();
    static std::int32_t savedOpponents();
    static std::int32_t savedDifficulty();
    static std::int32_t savedCountdownDifficulty();

    // The logo and flag pictures of a race number on the quick-race screens.
    static std::int32_t logoOfRace(std::int32_t race);
    static std::int32_t flagOfRace(std::int32_t race);

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
