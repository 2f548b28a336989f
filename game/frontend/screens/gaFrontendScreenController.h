#pragma once

#include <cstdint>
#include <optional>

// What every screen behaviour owns: it turns the step's UI event ("UI/Control")
// into a result code, plays the button sounds, remembers per screen the
// control last selected ("Frontend/LastActive/<screen>", global so that it
// survives scene loads) and carries out a requested change of screen. A
// select or back held over from the previous screen does nothing until a
// step without either. Main thread only; made in the screen's start and
// deleted with it.
class gaFrontendScreenController
{
public:
    // UI events, the values of "UI/Control".
    static constexpr std::int32_t kEventNone = 0;
    static constexpr std::int32_t kEventDown = 1;
    static constexpr std::int32_t kEventLeft = 2;
    static constexpr std::int32_t kEventRight = 3;
    static constexpr std::int32_t kEventSelect = 4;
    static constexpr std::int32_t kEventBack = 5;
    static constexpr std::int32_t kEventThird = 6;
    static constexpr std::int32_t kEventUp = 7;
    static constexpr std::int32_t kEventLeftHeld = 8;
    static constexpr std::int32_t kEventRightHeld = 9;

    // Results of process; a positive result is the selected control's id.
    static constexpr std::int32_t kNothing = -1;
    static constexpr std::int32_t kSelectNoControl = -2;
    static constexpr std::int32_t kBack = -3;
    static constexpr std::int32_t kRight = -4;
    static constexpr std::int32_t kLeft = -5;
    static constexpr std::int32_t kDown = -6;
    static constexpr std::int32_t kUp = -7;
    static constexpr std::int32_t kRightHeld = -8;
    static constexpr std::int32_t kLeftHeld = -9;

    // Shows the menu effects and opens on the remembered control, or -1.
    explicit gaFrontendScreenController(std::int32_t screen);

    // Once per update of the owning screen: arms on a step without select
    // or back, then performs a pending change (the screen's group 0 dies and
    // the new screen loads while the "Frontend" root lives).
    void tick();
    // The step's result code; never changes "UI/Control".
    std::int32_t process(bool playSounds);
    // Carried out by the next tick; a later request replaces an earlier one.
    // Any id is a request: one outside the table loads nothing and is dropped.
    void requestChange(std::int32_t screen);
    bool changePending() const { return m_pending.has_value(); }
    // "UI/Active".
    void setActiveControl(std::int32_t control);

    std::int32_t getScreen() const { return m_screen; }
    bool isArmed() const { return m_armed; }

private:
    void performChange();

    std::int32_t m_screen;
    std::optional<std::int32_t> m_pending; // none: no change asked for
    bool m_armed = false;
};
