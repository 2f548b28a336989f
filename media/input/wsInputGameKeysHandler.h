#pragma once

#include "framework/control/enControllerHandler.h"

class enController_Game;

// The in-race game keys' handler: Escape pressed and F8 pressed, each step.
class wsInputGameKeysHandler : public enControllerHandler
{
public:
    explicit wsInputGameKeysHandler(enController_Game& controller) : m_controller(controller) {}
    void update() override;

private:
    enController_Game& m_controller;
};
