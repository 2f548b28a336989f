#pragma once

#include "framework/app/wsInputDevice.h"
#include "media/input/wsInputDeviceCtrl.h"
#include "media/input/wsInputKeyboard.h"
#include "platform/dinput/diInput.h"

#include <memory>
#include <vector>

class enController;

// The owner of the input interface: opens the keyboard and up to eight game
// controllers at start-up and installs them in enInputDevices (which lists
// seven at most), reads them first in every step, then runs the input
// handler of every engine controller, making it on first sight. After
// shutdown the holder has the do-nothing devices again. Main thread only.
class wsInputManager : public wsInputDevice
{
public:
    static constexpr int kMaxControllers = 8;

    // The game's manager, made on first use and never destroyed.
    static wsInputManager& instance();

    wsInputManager() = default;
    ~wsInputManager() override;
    wsInputManager(const wsInputManager&) = delete;
    wsInputManager& operator=(const wsInputManager&) = delete;

    bool init(wsWindow& window) override;
    bool init(win32::WindowHandle window);
    void update() override;
    void shutdown() override;
    void dump() const;

    // Gives the controller the handler of its kind.
    static void makeHandler(enController& controller);

    wsInputKeyboard& keyboard() { return m_keyboard; }
    int getControllerCount() const { return static_cast<int>(m_controllers.size()); }
    wsInputDeviceCtrl& controller(int index) { return *m_controllers[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<wsInputDeviceCtrl>> m_controllers;
    std::vector<std::unique_ptr<wsInputDeviceCtrl>> m_retired; // of earlier starts
    std::unique_ptr<diInput> m_input;
    wsInputKeyboard m_keyboard;
};
