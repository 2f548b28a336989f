/*
 * Copies two key presses, Escape and F8, into the game controller's command slots on each update,
 * overwriting what the previous step left there.
 */
#include "media/input/wsInputGameKeysHandler.h"

#include "core/services/enInputDevices.h"
#include "framework/control/enController_Game.h"

namespace
{
constexpr int kF8 = 8;
}

void wsInputGameKeysHandler::update()
{
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    m_controller.commands[enController_Game::kEscapePressed] = keyboard.isEscapePressed();
    m_controller.commands[enController_Game::kF8Pressed] = keyboard.isFunctionKeyPressed(kF8);
}
