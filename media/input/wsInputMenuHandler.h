#pragma once

#include "framework/control/enControllerHandler.h"

class enController_Menu;

// A menu controller's handler: select, the four directions and back from
// the keyboard as held, every step. Opposite directions held together
// cancel. Game controllers do not drive menus.
class wsInputMenuHandler : public enControllerHandler
{
public:
    explicit wsInputMenuHandler(enController_Menu& controller) : m_controller(controller) {}
    void update() override;

private:
    enController_Menu& m_controller;
};
