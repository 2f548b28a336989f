// The name entry on a display of its own: the keys B, O and B, pushed as
// SDL's key events to the render window, reach the screen through the
// input layer's keyboard, as the headless keys do, and type "BOB"; Escape
// then ends the entry with the name stored.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/services/enInputDevices.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/gameselect/gaFEScreenNameAI.h"
#include "media/input/wsInputManager.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/dinput/headless/diHeadlessMachine.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/win32/Message.h"
#include "program/tests/display/GameDisplay.h"
#include "program/tests/display/PushedEvents.h"
#include "render/frame/wsDxGraphics.h"
#include "render/tests/wsDxGraphicsFixture.h"

namespace
{
namespace fs = std::filesystem;

// A real gaFEScreenNameAI is run against SDL input, with data folders, graphics and broker set up
// for the test alone. A pushed event passes through the display's key hook into SdlInput, is
// picked up by the input manager's update and then read by the screen. Devices must be started
// before the screen, and each game step has to keep that order. The typed name stays in the screen
// until the screen is destroyed, when it goes to the broker.
constexpr const char* kNameDisplayKey = "Settings/Player1Name";

class NameDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("korlan-name-" + std::to_string(getpid()));
        fs::create_directories(m_root / "DataGame");
        // The temporary folders replace the global ones. The previous pointer is kept so that
        // TearDown can put it back before m_folders is destroyed.
        m_folders = std::make_unique<enDataFolders>(m_root.string().c_str());
        m_previousFolders = enDataFolders::replaceInstance(m_folders.get());
        d3dHeadlessMachine::restoreStandard();
        d3dSetBackend(&m_backend);
        diHeadlessMachine::current().reset();
        enInputDevices::instance().reset();
    }
    void TearDown() override
    {
        // Destroying the screen stores its name, so this comes while the broker and the devices
        // are still up.
        m_entry.reset();
        fileTest::drainFileQueue();
        enEntityManager::instance().clear();
        // The hook captures this fixture and the display is not owned by it, so the hook must go
        // before the fixture does.
        if (m_display)
            m_display->setKeyHook(nullptr);
        m_devices.shutdown();
        m_input.uninstall();
        m_root3d.stop();
        d3dSetBackend(nullptr);
        enInputDevices::instance().reset();
        enBroker::instance().clear();
        enDataFolders::replaceInstance(m_previousFolders);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    void startDevices()
    {
        ASSERT_NO_FATAL_FAILURE(m_root3d.start(true));
        ASSERT_TRUE(m_input.start()) << m_input.whyNot();
        // Installed before m_devices.init, so that the input manager finds the SDL input when it
        // sets up its devices.
        m_input.install();
        m_display = sdl::SdlDisplay::installed();
        ASSERT_NE(m_display, nullptr);
        m_display->setKeyHook([this](int scancode, bool down) { m_input.keyEvent(scancode, down); });
        ASSERT_TRUE(m_devices.init(win32::WindowHandle::None));
        // This fixture sets no focus hook, so the focus is reported by hand.
        m_input.focusChanged(true);
    }

    void pushKey(SDL_Scancode scancode, bool down)
    {
        // The event names the render window by its SDL id, as a real key press there would.
        SDL_Event e = pushedKey(down, SDL_GetKeyFromScancode(scancode), scancode,
                                SDL_GetWindowID(m_display->sdlWindow(m_root3d.window.handle())));
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // One game step in the loop's order: input, then the screen.
    void gameStep()
    {
        dispatchPushedEvents();
        m_devices.update();
        m_entry->update(*m_screen);
    }
    void tapKey(SDL_Scancode scancode)
    {
        // Down and up get a step each, so the screen sees the key held and then released before
        // the next letter.
        ASSERT_NO_FATAL_FAILURE(pushKey(scancode, true));
        gameStep();
        ASSERT_NO_FATAL_FAILURE(pushKey(scancode, false));
        gameStep();
    }

    // Members are destroyed in reverse order, so the folders and the backend outlast the graphics,
    // the input and the screen.
    fs::path m_root;
    std::unique_ptr<enDataFolders> m_folders;
    enDataFolders* m_previousFolders = nullptr;
    d3dGlBackend m_backend;
    wsDxStartedRoot m_root3d;
    sdl::SdlInput m_input;
    wsInputManager m_devices;
    sdl::SdlDisplay* m_display = nullptr;
    enEntity* m_screen = nullptr;
    std::unique_ptr<gaFEScreenNameAI> m_entry;
};

TEST_F(NameDisplay, KeysPushedToTheWindowTypeTheNameAndEscapeEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(startDevices());
    enBroker& broker = enBroker::instance();
    // The value is itself a key: it tells the screen under which broker entry the name is kept.
    broker.setStringText("Frontend/Name", kNameDisplayKey);
    m_screen = new enEntity;
    m_screen->setName(enName("Screen"));
    m_entry = std::make_unique<gaFEScreenNameAI>();
    m_entry->start(*m_screen);
    gameStep(); // the screen loads the empty name

    for (const SDL_Scancode key : {SDL_SCANCODE_B, SDL_SCANCODE_O, SDL_SCANCODE_B})
        ASSERT_NO_FATAL_FAILURE(tapKey(key));
    EXPECT_EQ(m_entry->getName(), "BOB");
    EXPECT_TRUE(m_entry->isKeyboardMode());

    ASSERT_NO_FATAL_FAILURE(pushKey(SDL_SCANCODE_ESCAPE, true));
    gameStep();
    EXPECT_TRUE(m_entry->isFinished());
    m_entry.reset(); // leaving the screen stores the name
    // A null text becomes an empty one, so a name that was not stored shows as a plain mismatch
    // with "BOB".
    const char* stored = broker.getStringText(kNameDisplayKey).getText();
    EXPECT_STREQ(stored ? stored : "", "BOB");
}
} // namespace
