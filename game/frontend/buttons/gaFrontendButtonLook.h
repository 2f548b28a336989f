#pragma once

#include <cstdint>

class enEntity;
class enParamNode;
class enUITextButtonAI;
struct enUINavigation;

// What the frontend's buttons share: the focus step on the arrows, the pulse
// of the active button, and the face a button shows for its state (frame of
// the text button, caption colour, alpha of the 2D part, the pulser's place).
// Stateless; every call reads and writes the broker. Main thread only.
class gaFrontendButtonLook
{
public:
    static constexpr std::int32_t kImageNormal = 0;
    static constexpr std::int32_t kImageActive = 1;
    static constexpr std::int32_t kImageDisabled = 2;
    static constexpr std::int32_t kImageDisabledActive = 3;
    static constexpr std::int32_t kPulseSteps = 360; // the counter passes this and starts again

    // The paths as parameters: "Up Path", "Down Path", and with sideways
    // "Right Path" and "Left Path"; without, left and right stay 0.
    static void readPaths(const enParamNode& node, enUINavigation& navigation, bool sideways);
    static void writePaths(enParamNode& node, const enUINavigation& navigation, bool sideways);
    // Down, left, right and up move "UI/Active" along the path (with a
    // click) when it is not 0; any event is then consumed into "UI/LastControl".
    static void navigate(const enUINavigation& navigation);
    // Advances the counter by one step (0 once it passes kPulseSteps) and
    // gives the alpha of that step, at most 1.
    static float pulse(std::int32_t& counter);
    // "Frontend/ButtonPulser/Visible".
    static void setPulserVisible(bool visible);
    // The text button's frame and caption colour for the state; when enabled,
    // active and pulsing the pulser is shown at the 2D part; then the part's
    // colour becomes white with the alpha.
    static void show(enEntity& entity, bool enabled, bool active, bool pulsing, float alpha);
    // The frame and caption colour alone, when slot 0 holds a text button.
    static void showFace(enEntity& entity, std::int32_t image, bool enabled);
    // "UI/Enabled", read by the screen's controller on select.
    static void setEnabled(bool enabled);
    // The entity's text button (slot 0), or none.
    static enUITextButtonAI* textButton(const enEntity& entity);
    static void playSound(const char* sound);
};
