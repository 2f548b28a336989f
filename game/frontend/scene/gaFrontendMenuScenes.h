#pragma once

#include <cstdint>

class enEggList;

// The eggs of the first screens' scenes, "FrontendScreens/" + the screen's
// name, written by KorlanDemoData: the title (its two prompt texts bound to
// the broker), the main menu (buttons 1 to 4 and 6, the quit button and beside it
// its popup and question), the credits and the demo end. Screens tick at 5, popups at 4,
// buttons and texts at 3, all in group 0, which a change of screen kills.
class gaFrontendMenuScenes
{
public:
    static constexpr std::int8_t kScreenTickPriority = 5;
    static constexpr std::int8_t kPopupTickPriority = 4;
    static constexpr std::int32_t kQuitButton = 5;
    // The quit button's egg; the popup "SureChooser" stands right of it.
    static constexpr const char* kQuitButtonEgg = "QuitButton";
    // The width of the main menu's button frames, which the popup stands clear of.
    static constexpr int kButtonWidth = 128;
    // The title's picture: frame 0 of this bank, shown a texel a unit,
    // centred under the game's name.
    static constexpr const char* kTitlePictureBank = "Frontend/Title/Picture";
    static constexpr int kTitlePictureWidth = 512;
    static constexpr int kTitlePictureHeight = 224;

    static void addTitleEggs(enEggList& list);
    static void addMainMenuEggs(enEggList& list);
    static void addCreditsEggs(enEggList& list);
    static void addDemoEndEggs(enEggList& list);
};
