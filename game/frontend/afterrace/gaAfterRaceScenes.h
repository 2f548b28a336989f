#pragma once

class enEggList;

// The scenes of the screens after a race, "FrontendScreens/" + the screen's
// name, as the demo data writes them: the screen behaviour (group 0, tick
// priority 5, below the frontend root) and what it shows. The results lists
// and the trophy texts are texts bound to the broker values the screens
// write; the buttons are standard buttons with the ids the screens act on.
class gaAfterRaceScenes
{
public:
    static constexpr const char* kScreenEntity = "Screen";

    // Screen 11: the page title, the five result lists and eight car pictures.
    static void addRaceResults(enEggList& list);
    // Screen 25: race again (1), replay (2), another race (3), main menu (4).
    static void addRaceRetry(enEggList& list);
    // Screen 5: continue (1), replay (2).
    static void addReplayTheatre(enEggList& list);
    // Screen 43: the trophy text and the three unlock texts.
    static void addTrophy(enEggList& list);
};
