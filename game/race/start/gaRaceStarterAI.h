#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class en2d;
class enMarkerList;

// Prepares a race when its scene hatches: fades the menu music out for the
// race's own, makes the behaviours that run beside the race (network start,
// countdown, replays, track limits), puts the cars on the grid of the
// "StartArea" markers and shows the loading picture. For 23 updates it then
// holds every car in set-up (1 to 10) and held (11 to 23), covers the screen
// with the block fade on update 6 and removes itself; without a countdown
// ("Race/Debug" or "Race/AttractMode") every car races from the first
// update. Lives on the race scene's egg entity.
class gaRaceStarterAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaRaceStarterAI";
    // Car counts from the broker are taken up to this many.
    static constexpr std::int32_t kMaxCars = 16;
    static constexpr std::int32_t kLastUpdate = 23;
    // The picture shown unscaled until the screen fade: a whole screen's
    // size, so nothing of the race shows before the fade has swept it.
    static constexpr const char* kLoadingPicture = "frontend/loadingscreens/loading_1";
    static constexpr int kLoadingPictureWidth = 640;
    static constexpr int kLoadingPictureHeight = 480;

    gaRaceStarterAI() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaRaceStarterAI>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Places the cars on the start grid; a racing ghost takes a slot of its own.
    void buildStartGrid(std::int32_t count);
    // Loads the ghost when one is raced: slot becomes its grid slot and
    // count grows by one; otherwise the recordings are emptied.
    void startGhost(std::int32_t& slot, std::int32_t& count);
    // Cars count - 1 down to 0 onto the slots of the grid behind the list's
    // first two markers, the ghost slot left empty; slotCount counts the ghost.
    static void placeCars(const enMarkerList& startArea, std::int32_t count, std::int32_t slotCount,
        std::int32_t ghostSlot);

    std::int32_t stepCount() const { return m_stepCount; }
    bool noCountdown() const { return m_noCountdown != 0; }
    const en2d* loadingPicture() const { return m_loadingPicture; }

private:
    std::int32_t m_stepCount = 0;
    std::int32_t m_carCount = 0;
    std::uint8_t m_noCountdown = 0;
    en2d* m_loadingPicture = nullptr; // the entity's own part
};
