/*
 * Opens the input devices, reads them each step and feeds the engine's controllers. init clears
 * out the earlier start, creates the interface, then opens game controllers and the keyboard and
 * lists the working ones in enInputDevices. update reads the devices before it runs any handler,
 * so handlers see this step's input. shutdown takes the devices out of the holder and drops the
 * interface last.
 */
#include "media/input/wsInputManager.h"

#include "core/services/enInputDevices.h"
#include "core/text/enLog.h"
#include "framework/control/enController.h"
#include "framework/control/enController_Car.h"
#include "framework/control/enController_Game.h"
#include "framework/control/enController_Menu.h"
#include "framework/shell/wsWindow.h"
#include "media/input/wsInputCarController.h"
#include "media/input/wsInputGameKeysHandler.h"
#include "media/input/wsInputMenuHandler.h"
#include "platform/dinput/diBackend.h"

wsInputManager& wsInputManager::instance()
{
    static wsInputManager* manager = new wsInputManager;
    return *manager;
}

wsInputManager::~wsInputManager()
{
    shutdown();
}

bool wsInputManager::init(wsWindow& window)
{
    return init(window.handle());
}

bool wsInputManager::init(win32::WindowHandle window)
{
    // Devices of an earlier start leave the holder but stay alive, released:
    // handlers made before may still ask them.
    shutdown();
    for (auto& controller : m_controllers)
        m_retired.push_back(std::move(controller));
    // The moved-from entries are null, and update and shutdown dereference each entry, so they
    // must go before the vector is used again.
    m_controllers.clear();
    if (diFailed(diCreateInput(kDiVersion, m_input)) || !m_input)
    {
        shutdown();
        return false;
    }

    const diResult enumerated = m_input->enumGameControllers([&](const diDeviceInstance& instance) {
        auto controller = std::make_unique<wsInputDeviceCtrl>();
        if (controller->create(*m_input, window, instance))
        {
            // The holder gets the raw pointer first, since the move below empties controller; the
            // device itself stays at the same address.
            enInputDevices::instance().addJoystick(controller.get());
            m_controllers.push_back(std::move(controller));
        }
        else
        {
            controller->release();
        }
        // Only opened devices count: the eighth makes this 8 < 8, false, which asks the
        // enumeration to stop.
        return getControllerCount() < kMaxControllers;
    });
    if (diFailed(enumerated))
        return false;

    // A keyboard that fails to open does not fail init; the holder keeps the do-nothing one from
    // the reset in shutdown.
    if (m_keyboard.create(*m_input, window))
        enInputDevices::instance().setKeyboard(&m_keyboard);
    return true;
}

void wsInputManager::update()
{
    m_keyboard.update();
    for (const auto& controller : m_controllers)
    {
        if (controller->isActive())
            controller->poll();
    }
    // By index: a handler may make controllers, which join at the end.
    const std::vector<enController*>& controllers = enController::list();
    for (std::size_t i = 0; i < controllers.size(); ++i)
    {
        enController& controller = *controllers[i];
        // A new handler is made and run in the same step. makeHandler sets one for every kind, so
        // the call below has a handler to use.
        if (!controller.getHandler())
            makeHandler(controller);
        controller.getHandler()->update();
    }
}

void wsInputManager::shutdown()
{
    m_keyboard.release();
    // No caller may reach a released device through the holder.
    enInputDevices::instance().reset();
    for (const auto& controller : m_controllers)
    {
        // Inactive controllers are left alone, as in update and dump.
        if (controller->isActive())
            controller->release();
    }
    m_input.reset();
}

void wsInputManager::dump() const
{
    logPrintf("\nwsInputManager: \n");
    for (const auto& controller : m_controllers)
    {
        if (controller->isActive())
            controller->dump();
    }
}

void wsInputManager::makeHandler(enController& controller)
{
    // A kind whose class does not match gets the handler that writes nothing.
    std::unique_ptr<enControllerHandler> handler;
    if (auto* car = dynamic_cast<enController_Car*>(&controller); car && controller.getKind() == enController::kCar)
        handler = std::make_unique<wsInputCarController>(*car);
    else if (auto* keys = dynamic_cast<enController_Game*>(&controller);
             keys && controller.getKind() == enController::kGameKeys)
        handler = std::make_unique<wsInputGameKeysHandler>(*keys);
    else if (auto* menu = dynamic_cast<enController_Menu*>(&controller);
             menu && controller.getKind() == enController::kMenu)
        handler = std::make_unique<wsInputMenuHandler>(*menu);
    else
        handler = std::make_unique<enControllerHandler>();
    controller.setHandler(std::move(handler));
}
