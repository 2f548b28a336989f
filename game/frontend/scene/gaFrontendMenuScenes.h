#pragma once

#include <cstdint>

class enEggList;

// The eggs of the first screens' scenes, "FrontendScreens/" + the screen's
// name, written by KorlanDemoData: the title (its two prompt texts bound to
// the broker), the main menu (buttons 1 to 4 and 6 and the quit popup with
// its question), the credits and the demo end. Screens tick at 5, popups at 4,
// buttons and texts at 3, all in group 0, which a change of screen kills.
class gaFrontendMenuScenes
{
public:
    static constexpr std::int8_t kScreenTickPriority = 5;
    static constexpr std::int8_t kPopupTickPriority = 4;
    static constexpr std::int32_t kQuitButton = 5;

    static void addTitleEggs(enEggList& list);
    static void addMainMenuEggs(enEggList& list);
    static void addCreditsEggs(enEggList& list);
    static void addDemoEndEggs(enEggList& list);
};
