#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 36 (53 after the second player's choice): the last screen before a
// championship or cup race. It shows the cars, race, logo and mode, leads to
// the set-up pages, and leaves the mode only when its confirmation popup
// (the first behaviour of the entity "SureChooser") is open on "YES". A
// championship's leg starts through its country's details (screen 31),
// every other race on the loading screen.
class gaFEScreenRaceDetailsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenRaceDetailsAI";
    static constexpr std::int32_t kScreen = 36;

    gaFEScreenRaceDetailsAI();
    ~gaFEScreenRaceDetailsAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    static void refresh();
    void leaveToModeMenu();
    void startRace();
    void checkLeave();

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
