#pragma once

#include <cstdint>
#include <vector>

class enEggList;

// The scenes of the options screens and the controller screens, as the demo
// data writes them: each holds its screen behaviour (tick priority 5) and
// the widgets its screen reaches by name, every one in group 0 so a change
// of screen kills them. Sliders and popups tick at 4, and the standard
// button of their id (on the slider's row), which reports them enabled and
// moves between controls, ticks after them at 3.
class gaFrontendOptionScenes
{
public:
    static constexpr std::int8_t kScreenTickPriority = 5;
    static constexpr std::int8_t kWidgetTickPriority = 4;
    static constexpr std::int8_t kButtonTickPriority = 3;
    // Where a screen finds the button of an entity, and of the slider rows.
    static constexpr int kButtonSlot = 2;
    static constexpr int kSliderButtonSlot = 1;
    static constexpr int kPopupSlot = 1;
    // The controller set-up's rows: as wide as the menus' buttons, low
    // enough for rows 25 apart.
    static constexpr const char* kRowBank = "Frontend/buttons/RowButton";
    static constexpr int kRowBankHeight = 22;
    // The game options' browsing arrows: the left arrow's three frames
    // (idle, usable, just used), then the right arrow's.
    static constexpr const char* kArrowBank = "Frontend/buttons/LeftRightArrows";
    static constexpr std::int32_t kLeftArrow = 0;
    static constexpr std::int32_t kRightArrow = 1;

    // The screens that have a scene here.
    static const std::vector<std::int32_t>& screens();
    // Adds the screen's eggs to the list; a screen not listed adds none.
    static void addScreen(enEggList& list, std::int32_t screen);
};
