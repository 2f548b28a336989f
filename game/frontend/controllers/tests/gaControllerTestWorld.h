#pragma once

#include "core/services/enInputDevices.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/tests/gaFrontendWidgetTools.h"
#include "media/input/wsInputManager.h"
#include "platform/dinput/headless/diHeadlessMachine.h"

#include <filesystem>
#include <string>

// The controller screens' tests: the frontend's test world with the input
// layer started on the scripted headless machine, so the keyboard (its key
// names included) and joysticks are the ones the game would see.
class gaControllerTestWorld : public gaFrontendWidgetTest
{
protected:
    void SetUp() override
    {
        gaFrontendWidgetTest::SetUp();
        // The game-data folder is installed with the game.
        std::filesystem::create_directories(m_root / "DataGame");
        machine.reset();
        enInputDevices::instance().reset();
    }

    void TearDown() override
    {
        manager.shutdown();
        machine.reset();
        enInputDevices::instance().reset();
        gaFrontendWidgetTest::TearDown();
    }

    // Joysticks are added to the machine before this.
    void startInput()
    {
        ASSERT_TRUE(manager.init(win32::WindowHandle::None));
        manager.update();
    }

    // One input step; the menu events the input layer wrote are replaced.
    void inputStep(std::int32_t event = 0)
    {
        manager.update();
        setEvent(event);
    }

    void pressKey(int code, bool down) { machine.setKey(code, down); }

    static std::int32_t rawAxisOf(float position)
    {
        return static_cast<std::int32_t>(32768.0f + position * 32768.0f);
    }

    // A button entity of the scene, its standard button in slot 2.
    gaFrontendStandardButtonAI* makeButton(const char* name, int slot = 2)
    {
        enEntity* entity = makeWidgetEntity(name, false);
        auto widget = std::make_unique<gaFrontendStandardButtonAI>();
        gaFrontendStandardButtonAI* raw = widget.get();
        entity->setAI(slot, std::move(widget));
        return raw;
    }

    // The options file, wherever the folder's case put it.
    std::filesystem::path optionsFile() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_root))
        {
            std::string name = entry.path().filename().string();
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name == "datagame")
                return entry.path() / "options.xml";
        }
        return m_root / "DataGame" / "options.xml";
    }
    bool optionsWritten() const { return std::filesystem::exists(optionsFile()); }

    // Kills every entity (the screens' closing runs) and serves the writes.
    void closeScreens()
    {
        enEntityManager::instance().clear();
        fileTest::drainFileQueue();
    }

    diHeadlessMachine& machine = diHeadlessMachine::current();
    wsInputManager manager;
};
