#pragma once

#include "game/frontend/vehiclesetup/gaVehicleSetupPageAI.h"

// Screen 47, the gearbox page, where the pages open: the gear ratio and the
// gearbox type, and a reset of the whole set-up behind a confirmation popup
// (the first behaviour of the entity "SureChooser"). Chooser 1 opens the
// front page.
class gaFEScreenVehicleSetup4AI : public gaVehicleSetupPageAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenVehicleSetup4AI";
    static constexpr std::int32_t kScreen = 47;

    gaFEScreenVehicleSetup4AI();

    std::unique_ptr<enAI> create() const override;

    // Back closes an open popup rather than leaving.
    void backOrStay();
    // The reset, when the popup is open on "YES".
    void confirmReset();
    // Every override 0 and stored, the pages refilled, saved, this page again.
    void resetSetup();

protected:
    void writeTexts() override;
    void startLists() override;
    void startMore() override;
    void act(std::int32_t result) override;
    void followChooser() override;
    void highlight() override;
};
