/*
 * Copies the held keys of the installed keyboard into the menu controller's flags once per step;
 * each flag is written anew, so letting go of a key clears it.
 */
#include "media/input/wsInputMenuHandler.h"

#include "core/services/enInputDevices.h"
#include "framework/control/enController_Menu.h"

namespace
{
constexpr float kThreshold = 0.5f;

// -1 for the negative key alone, +1 for the positive one alone, else 0.
float direction(bool negative, bool positive)
{
    if (negative && !positive)
        return -1.0f;
    if (positive && !negative)
        return 1.0f;
    return 0.0f;
}
} // namespace

void wsInputMenuHandler::update()
{
    // Fetched every step because init and shutdown of the input manager change which keyboard is
    // installed.
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    const float x = direction(keyboard.isLeftHeld(), keyboard.isRightHeld());
    const float y = direction(keyboard.isUpHeld(), keyboard.isDownHeld());
    m_controller.select = keyboard.isReturnHeld() || keyboard.isSpaceHeld();
    m_controller.down = y > kThreshold;
    m_controller.up = y < -kThreshold;
    m_controller.back = keyboard.isEscapeHeld();
    m_controller.left = x < -kThreshold;
    m_controller.right = x > kThreshold;
}
