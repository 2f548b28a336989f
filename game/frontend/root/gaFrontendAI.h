#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <string>

// The behaviour that holds the frontend together, on the entity "Frontend" of
// the scene "Frontend" (loaded at program start and after every race). Its
// start reads the command line, starts the menu music and opens the first
// screen: the return screen after a race, else the title (or the main menu
// when titles are skipped). While screens come and go it watches
// "Frontend/OutputRaceData": a screen sets it once a race is chosen, and the
// root writes the whole race set-up, the screen to come back to, and loads
// the race scene (one of six demonstration scenes in attract mode). A race
// that could not be loaded returns to the main menu, which names it.
// Main thread only.
class gaFrontendAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendAI";

    // Creates the broker values the screens and races rely on, as false or 0.
    gaFrontendAI();
    ~gaFrontendAI() override;

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // The screen's name in the screen table; empty outside 0 to 53.
    static std::string screenName(std::int32_t screen);

    void launchRace();
    void prepareRaceData();
    void prepareRaceKind();
    void prepareLocalCars();
    void prepareNetworkCars(bool isHost);
    void prepareRaceMusic();

    // The demonstration scene for a value of the attract counter, one of
    // kAttractSceneCount in turn.
    static constexpr std::int32_t kAttractSceneCount = 6;
    static const char* attractScene(std::int32_t counter);

private:
    void readCommandLine();
    // The String under the path (the failed race's file or why it failed),
    // in capitals, emptied in the broker; empty when the race loaded.
    static std::string takeLoadFailure(const char* path);
    void openScreen(std::int32_t screen);
    void setOwnCar(std::int32_t car);
    void setCompetitorCar(std::int32_t car);
    // Local players of the race: 2 split screen, 1, or 0 for races without players.
    std::int32_t m_localPlayers = 0;
};
