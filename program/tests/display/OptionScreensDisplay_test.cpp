// The controller set-up and the graphics card set-up on a display of their
// own, on the scenes the demo data writes. Keys pushed as SDL's events to
// the render window, an SDL virtual joystick's axis and a virtual standard
// pad's button are caught and bound as the headless devices' are. "APPLY"
// on the card page rebuilds the OpenGL device in the same window: its client
// size stays, its title shows the frame rate again, and the page's rows are
// drawn again from textures made anew on the new device; full screen and
// back leaves the window as it was.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUILocalTexts.h"
#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "core/graphics/enCamera.h"
#include "core/services/enInputDevices.h"
#include "core/graphics/enImage.h"
#include "core/graphics/enImageBankData.h"
#include "core/graphics/enImageFrameList.h"
#include "core/tests/enTestPatience.h"
#include "framework/app/wsSubsystems.h"
#include "framework/entities/enAIList.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/controllers/gaFEScreenPCControllerSetupAI.h"
#include "game/frontend/options/gaFEScreenPCGraphicsCardSetupAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/scene/gaFrontendOptionScenes.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/race/text/gaLocal.h"
#include "media/input/wsInputManager.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/dinput/headless/diHeadlessMachine.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/sdl/d3dGlDevice.h"
#include "platform/sdl/tests/VirtualJoystick.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/display/DisplayTestSteps.h"
#include "program/tests/display/GameDisplay.h"
#include "program/tests/display/PushedEvents.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxGraphicsDevice.h"
#include "render/frame/wsDxHardware.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/buffers/wsDxTexture.h"
#include "render/frame/wsDxResources.h"

namespace
{
namespace fs = std::filesystem;
using Events = gaFrontendScreenController;

constexpr int kOptionsScreenWidth = 640;
constexpr int kOptionsScreenHeight = 480;
constexpr int kOptionsTolerance = 8;
// The mask drops the top byte, because the captured pixels are compared as 0xRRGGBB.
constexpr std::uint32_t kOptionsBackground = wsDxHardware::kClearColour & 0xFFFFFF;
constexpr std::int32_t kSetupScreen = 38;
constexpr std::int32_t kCardScreen = 46;
// The P key's DirectInput scan code, which is what the binding must hold, not SDL's scancode of
// the pushed event.
constexpr std::int32_t kScanP = 0x19;
// Key names and captions of the language table.
constexpr int kKeyNames = 600;
constexpr int kSetupTexts = 87;
constexpr int kOrVariant = 17;
constexpr int kBindingTexts = 88;

// The rows' button bank: frame 0 (normal) and 1 (active), flat colours.
constexpr const char* kRowBank = gaFrontendSceneEggs::kButtonBank; // the option scenes' buttons
constexpr std::int32_t kRowFrameWidth = 64;
constexpr std::int32_t kRowFrameHeight = 24;
// Indexed by frame, 0 normal and 1 active. The two are far enough apart that kOptionsTolerance
// cannot take one for the other.
constexpr std::uint32_t kRowColours[2] = {0xC03020, 0x20B060};
constexpr std::uint32_t kRowFirstTexture = 50;
constexpr float kCardRowX = 20.0f;
// Height of the first row's top, with y counted up from the bottom of the screen. Row k lies k *
// kCardRowStep lower, so the five rows are at 300, 240, 180, 120 and 60.
constexpr float kCardTopY = 300.0f;
constexpr float kCardRowStep = 60.0f;
const auto kTitleWait = enTestPatience(10);

// Resources of the test whose textures go with the device, as the game's
// resource manager's do, and are made again from their images on the next
// device when next asked for.
class RebuiltSceneResources final : public wsDxResources
{
public:
    wsDxModel* getModel(enName) override { return nullptr; }
    const enImageBankData* getImageBank(enName name) override
    {
        // A name without a bank gives null, as does a handle without a texture in getTexture.
        const auto found = banks.find(name.getId());
        return found == banks.end() ? nullptr : found->second;
    }
    wsDxTexture* getTexture(std::uint32_t handle) override
    {
        const auto found = textures.find(handle);
        if (found == textures.end())
            return nullptr;
        // After flush() the wsDxTexture is still in the map but has no device texture, so it is
        // made again here, on whatever device is current. The first draw after "APPLY" depends on
        // this. The returned pointer stays owned by the map.
        if (!found->second->deviceTexture())
            found->second->create(false);
        return found->second.get();
    }
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override
    {
        // Only the device side is let go. The entries keep their handles, so a frame that names
        // texture 50 finds the same one on the next device.
        for (auto& entry : textures)
            entry.second->releaseDeviceTexture();
    }

    void addTexture(std::uint32_t handle, std::unique_ptr<enImage> image)
    {
        auto texture = std::make_unique<wsDxTexture>();
        texture->create(std::move(image), false);
        // A handle that is added twice keeps the later texture, and the earlier one is destroyed
        // here.
        textures[handle] = std::move(texture);
    }

    std::map<std::uint32_t, std::unique_ptr<wsDxTexture>> textures;
    std::map<std::int32_t, const enImageBankData*> banks; // not owned
};

// Fixture that joins the OpenGL backend, SDL input and the front end's entities. A test calls
// startDevices() first, then hatches a screen, directly or through beginCapture(), and moves it on
// with gameStep(). Much of the state it touches is in process-wide singletons, so TearDown has to
// put back what SetUp and startDevices changed, even when a start failed half way.
class OptionScreensDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders and captures.
        m_root = fs::temp_directory_path() / ("korlan-options-" + std::to_string(getpid()));
        fs::create_directories(m_root / "DataGame");
        m_folders = std::make_unique<enDataFolders>(m_root.string().c_str());
        m_previousFolders = enDataFolders::replaceInstance(m_folders.get());
        m_capture = m_root / "capture.ppm";
        // The "1:" in front of the path asks for a device's first present. Both this variable and
        // the backend are set before startDevices() makes a device.
        setenv(d3dGlDevice::kCaptureVariable, ("1:" + m_capture.string()).c_str(), 1);
        d3dHeadlessMachine::restoreStandard();
        d3dSetBackend(&m_backend);
        // Only this display's modes: the settings outlive a run's devices.
        wsDxGraphics::instance().displaySettings() = wsDxDisplaySettings();
        diHeadlessMachine::current().reset();
        enUILocalTexts::install(&gaLocal::instance());
        m_camera.viewportWidth = kOptionsScreenWidth;
        m_camera.viewportHeight = kOptionsScreenHeight;
    }
    void TearDown() override
    {
        // Entities go first, while the resources, the graphics device and the input they may use
        // are all still there.
        enEntityManager::instance().clear();
        enEggListManager::instance().clear();
        enAIList::instance().clear();
        // The cast gives the null pointer a type, so that the graphics device's install is the one
        // called.
        wsSubsystems::instance().install(static_cast<wsGraphicsDevice*>(nullptr));
        // The hook holds this fixture's address and must not outlive it. m_display is null when
        // startDevices() stopped before reaching the display.
        if (m_display)
            m_display->setKeyHook(nullptr);
        m_devices.shutdown();
        m_stick.reset(); // while SDL's joysticks run
        m_input.uninstall();
        if (m_resources)
            m_resources->textures.clear(); // while the device lives
        m_root3d.stop();
        // m_resources is set only after the maker was exchanged, so a start that failed earlier
        // has no maker to put back. Remaking the resources also drops the object that points at
        // m_rowBank, before that member is destroyed.
        if (m_resources)
        {
            wsDxResources::installMaker(m_previousMaker);
            wsDxGraphics::instance().remakeResources();
        }
        wsDxGraphics::instance().displaySettings() = wsDxDisplaySettings();
        d3dSetBackend(nullptr);
        unsetenv(d3dGlDevice::kCaptureVariable);
        enUILocalTexts::install(nullptr);
        enBroker::instance().clear();
        // The earlier folders are back in place before m_folders, which the singleton points to
        // until now, is destroyed with the fixture.
        enDataFolders::replaceInstance(m_previousFolders);
        // With an error code remove_all does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The render window on the display with the game's input devices; a
    // joystick, when given, is attached before they start, so they find it.
    void startDevices(std::unique_ptr<sdl::testing::VirtualJoystick> (*attach)() = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(m_root3d.start(true));
        wsDxGraphics& root = wsDxGraphics::instance();
        // The maker is exchanged first and the resources are remade after it, so the root builds
        // this test's kind. The one it replaces is kept for TearDown.
        m_previousMaker = wsDxResources::installMaker([] { return std::make_unique<RebuiltSceneResources>(); });
        root.remakeResources();
        // The cast holds because the maker installed just above built this object. The root keeps
        // ownership, so the pointer is only borrowed.
        m_resources = static_cast<RebuiltSceneResources*>(root.resources());
        wsSubsystems::instance().install(&m_graphicsDevice);

        ASSERT_TRUE(m_input.start()) << m_input.whyNot();
        m_input.install();
        // The stick is attached between two starts: SDL's input must already run for it to be
        // attached, and m_devices.init() further down looks for the devices.
        if (attach)
        {
            m_stick = attach();
            ASSERT_TRUE(m_stick->attached()) << SDL_GetError();
        }
        m_display = sdl::SdlDisplay::installed();
        ASSERT_NE(m_display, nullptr);
        // Keys reach m_input only through this hook, which runs when the window's events are
        // dispatched. That is why gameStep() dispatches before it updates the devices.
        m_display->setKeyHook([this](int scancode, bool down) { m_input.keyEvent(scancode, down); });
        ASSERT_TRUE(m_devices.init(win32::WindowHandle::None));
        // Focus is told to the input directly, so the tests do not wait for the window system to
        // give it to the window.
        m_input.focusChanged(true);
    }

    // The screen's scene as the demo data writes it, hatched as a change of
    // screen hatches it.
    static void hatchScreen(std::int32_t screen)
    {
        enAIList& prototypes = enAIList::instance();
        // Cleared first, so hatching a second time does not register the same prototypes again.
        // They must all be in the list before hatch(), which builds the scene's entities from it.
        prototypes.clear();
        prototypes.registerPrototype(std::make_unique<gaFEScreenPCControllerSetupAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenPCGraphicsCardSetupAI>());
        prototypes.registerPrototype(std::make_unique<gaFrontendStandardButtonAI>());
        prototypes.registerPrototype(std::make_unique<gaFrontendMultistateAI>());
        prototypes.registerPrototype(std::make_unique<gaFrontendPopupAI>());
        prototypes.registerPrototype(std::make_unique<enUIText>());
        prototypes.registerPrototype(std::make_unique<enUITextButtonAI>());
        enEggList& list = *enEggListManager::instance().createList(enName("OptionScreen"));
        gaFrontendOptionScenes::addScreen(list, screen);
        list.hatch();
    }

    // The game's window handle is turned into SDL's window and then into its id, which a pushed
    // event carries to be routed to that window.
    std::uint32_t windowId() { return SDL_GetWindowID(m_display->sdlWindow(m_root3d.window.handle())); }
    // SDL answers 1 only when the event was queued; 0 means a filter dropped it and a negative
    // number is an error. The event is taken by value because SDL wants a pointer it may write
    // through.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // One game step in the loop's order, with this menu event.
    void gameStep(std::int32_t event = Events::kEventNone)
    {
        // The order matters: dispatching runs the key hook, update() then reads the new key state,
        // and the tick comes last so the screens see both the devices and the menu event of this
        // step. The control is written on every step, so a select does not carry over into the
        // next one.
        dispatchPushedEvents();
        m_devices.update();
        enUIBrokerAccess::instance().setControl(event);
        enEntityManager::instance().tick();
    }

    // Select on the action's row starts its capture; the capture sees the
    // devices at rest once.
    void beginCapture(std::int32_t controller, std::int32_t row)
    {
        // The controller is chosen in the broker before the scene is hatched, so the page is built
        // for it. The tests pass -2 for the Keyboard1 bindings and 0 for Joystick0.
        enBroker::instance().setInt(enName("Frontend/ControllerSetup/Controller"), controller);
        hatchScreen(kSetupScreen);
        gameStep();
        // The row is made active only after one step has run on the new scene, and the select that
        // follows then goes to that row.
        enUIBrokerAccess::instance().setActive(row);
        gameStep(Events::kEventSelect);
        gameStep();
    }

    static std::int32_t bindingOf(const std::string& path) { return enBroker::instance().getInt(enName(path.c_str())); }
    static std::string textOf(const char* path)
    {
        // A missing text becomes an empty string, since building a std::string from null is
        // undefined.
        const char* text = enBroker::instance().getStringText(path).getText();
        return text ? text : "";
    }
    static std::string local(int group, int variant)
    {
        const char* text = gaLocal::instance().textVariant(group, variant);
        return text ? text : "";
    }

    // The rows' frames, normal and active.
    void addRowBank()
    {
        // Frame i is a flat block with texture kRowFirstTexture + i, and code i is mapped to
        // whatever index addFrame() gave it. Code 0 thus shows texture 50 and code 1 texture 51.
        for (int i = 0; i < 2; ++i)
        {
            auto image = std::make_unique<enImage>(2, 2);
            // The alpha byte is set to full, as kRowColours holds only 0xRRGGBB.
            image->fill(0xFF000000u | kRowColours[i]);
            m_resources->addTexture(kRowFirstTexture + static_cast<std::uint32_t>(i), std::move(image));
            const int frame = m_rowBank.addFrame(
                flatBlockFrame(kRowFirstTexture + static_cast<std::uint32_t>(i), kRowFrameWidth, kRowFrameHeight));
            m_rowBank.mapCode(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(frame));
        }
        // Only the address is stored. The bank belongs to the fixture, and startDevices() must
        // have set m_resources before this.
        m_resources->banks[enName(kRowBank).getId()] = &m_rowBank;
    }

    // One frame of the card page's row labels, captured at its present when
    // it is the device's first; each row's middle shows the normal frame.
    void drawCardRows()
    {
        std::vector<enEntity*> rows;
        // Listed from the top of the page down, because the index k below also gives each row's
        // height on the screen.
        for (const char* row : {"AdapterButton", "TNLButton", "ResButton", "DepthButton", "FullscreenButton"})
        {
            enEntity* entity = enEntityManager::instance().findEntity(enName(row));
            ASSERT_NE(entity, nullptr) << row;
            rows.push_back(entity);
        }
        std::error_code ignored;
        // Any earlier capture is deleted, so load() succeeds only if this very draw wrote one. A
        // second call on the same device would therefore fail.
        fs::remove(m_capture, ignored);
        wsDxStartedRoot::drawOneView(m_camera, rows);

        CapturedFrame frame;
        ASSERT_TRUE(frame.load(m_capture.string())) << "no capture of the device's first frame";
        for (std::size_t k = 0; k < rows.size(); ++k)
        {
            SCOPED_TRACE(k);
            const int left = static_cast<int>(kCardRowX);
            // Turns the height from the bottom into a pixel row from the top. Row 0 gives 480 -
            // 300 = 180 and row 4 gives 480 - 60 = 420, so the last block still ends inside the
            // picture.
            const int top = kOptionsScreenHeight - static_cast<int>(kCardTopY - kCardRowStep * static_cast<float>(k));
            // The middle of row 0 is pixel 20 + 32 = 52 across and 180 + 12 = 192 down.
            const std::uint32_t middle = frame.at(left + kRowFrameWidth / 2, top + kRowFrameHeight / 2);
            EXPECT_TRUE(CapturedFrame::near(middle, kRowColours[0], kOptionsTolerance)) << std::hex << middle;
            // Four pixels past the block's right edge, at column 88, the background must show.
            // This catches a frame drawn too wide, which the probe in the middle would miss.
            const std::uint32_t right = frame.at(left + kRowFrameWidth + 4, top + kRowFrameHeight / 2);
            EXPECT_TRUE(CapturedFrame::near(right, kOptionsBackground, kOptionsTolerance)) << std::hex << right;
        }
    }

    // Frames drawn until the render window's title shows the frame rate again.
    bool titleShowsTheRate()
    {
        const auto until = std::chrono::steady_clock::now() + kTitleWait;
        while (std::chrono::steady_clock::now() < until)
        {
            // The view is empty, as only the passing of frames matters here. The loop draws until
            // the title changes or the deadline passes.
            wsDxStartedRoot::drawOneView(m_camera, {});
            const std::string title = win32::getWindowText(m_root3d.window.handle());
            const std::string rate = " Hz)";
            // The title must be longer than the ending, which also keeps the subtraction from
            // wrapping round on a short title.
            if (title.size() > rate.size() && title.compare(title.size() - rate.size(), rate.size(), rate) == 0)
                return true;
        }
        return false;
    }

    // A choice in a row's popup: select opens it, the moves pick, select confirms.
    void choose(std::int32_t rowButton, std::int32_t downs)
    {
        enUIBrokerAccess::instance().setActive(rowButton);
        gameStep(Events::kEventSelect);
        // The sign of downs gives the direction and its size the number of moves: 1 is one step
        // down, -1 one step up, and 0 confirms the entry the popup opened on.
        for (int i = 0; i < std::abs(downs); ++i)
            gameStep(downs > 0 ? Events::kEventDown : Events::kEventUp);
        gameStep(Events::kEventSelect);
        gameStep();
    }
    void apply()
    {
        // Control 1 is the page's "APPLY". Choices made with choose() change the settings, but the
        // device is rebuilt only from here.
        enUIBrokerAccess::instance().setActive(1);
        gameStep(Events::kEventSelect);
        gameStep();
    }

    fs::path m_root;
    fs::path m_capture;
    std::unique_ptr<enDataFolders> m_folders;
    enDataFolders* m_previousFolders = nullptr;
    // Declared before m_root3d and so destroyed after it, which keeps the backend alive for as
    // long as the window and device that use it.
    d3dGlBackend m_backend;
    wsDxStartedRoot m_root3d;
    wsDxGraphicsDevice m_graphicsDevice;
    enCamera m_camera;
    wsDxResources::Maker m_previousMaker;
    // Owned by the graphics root. It is null until startDevices() has exchanged the maker, and
    // TearDown takes that as the sign of what to undo.
    RebuiltSceneResources* m_resources = nullptr;
    enImageBankData m_rowBank;
    sdl::SdlInput m_input;
    wsInputManager m_devices;
    sdl::SdlDisplay* m_display = nullptr;
    std::unique_ptr<sdl::testing::VirtualJoystick> m_stick;
};

TEST_F(OptionScreensDisplay, PPushedToTheWindowBindsPauseOnTheFirstLayout)
{
    ASSERT_NO_FATAL_FAILURE(startDevices());
    ASSERT_NO_FATAL_FAILURE(beginCapture(-2, 12));
    // While the capture waits, the row shows the prompt in place of its binding, which proves the
    // select reached the right row before any key is pushed.
    ASSERT_EQ(textOf("Frontend/ControllerSetup/Text/Pause"), local(kSetupTexts, 14));
    // A key press and its character are two separate SDL events. The first gives the DirectInput
    // scan code and the second the Ascii value, and the binding stores both.
    ASSERT_NO_FATAL_FAILURE(push(pushedKey(true, SDLK_p, SDL_SCANCODE_P, windowId())));
    ASSERT_NO_FATAL_FAILURE(push(pushedText('p', windowId())));
    for (int update = 0; update < 4; ++update)
        gameStep();
    EXPECT_EQ(bindingOf("Controller/Car/Keyboard1/Pause/DirectInput"), kScanP);
    EXPECT_EQ(bindingOf("Controller/Car/Keyboard1/Pause/Ascii"), 'p') << "the window's character";
    // The caption is the key table's entry 0, the joining text and then the new key's name.
    EXPECT_EQ(textOf("Frontend/ControllerSetup/Text/Pause"),
              local(kKeyNames, 0) + " " + local(kSetupTexts, kOrVariant) + " P");
    // The release is pushed and dispatched while the hook is still set, so the input sees the key
    // come up again.
    ASSERT_NO_FATAL_FAILURE(push(pushedKey(false, SDLK_p, SDL_SCANCODE_P, windowId())));
    gameStep();
}

TEST_F(OptionScreensDisplay, AJoysticksXAxisPushedLeftSteersLeft)
{
    ASSERT_NO_FATAL_FAILURE(startDevices([] {
        return std::make_unique<sdl::testing::VirtualJoystick>(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4, 0,
                                                               "Options Stick");
    }));
    ASSERT_NO_FATAL_FAILURE(beginCapture(0, 3));
    // The axis at its lowest value, which is a full push to the left.
    m_stick->axis(0, -32768);
    gameStep();
    gameStep();
    // Type 1 stands for an axis, where the pad's button in the next test gives 0. The push to the
    // negative side of axis 0 is stored as 100, while the caption shows a minus sign and counts
    // axes from one.
    EXPECT_EQ(bindingOf("Controller/Car/Joystick0/TurnLeft/Type"), 1);
    EXPECT_EQ(bindingOf("Controller/Car/Joystick0/TurnLeft/Axis"), 100);
    EXPECT_EQ(bindingOf("Controller/Car/Joystick0/TurnRight/Axis"), 0);
    EXPECT_EQ(textOf("Frontend/ControllerSetup/Text/TurnLeft"), "- " + local(kBindingTexts, 1) + " 1");
    m_stick->axis(0, 0);
}

TEST_F(OptionScreensDisplay, AStandardPadsButtonIsBoundByItsNumberInTheCommonOrder)
{
    ASSERT_NO_FATAL_FAILURE(startDevices([] { return std::make_unique<sdl::testing::VirtualJoystick>("Options Pad"); }));
    // The pad must be seen as a standard one with 16 buttons, or the number checked below would
    // mean nothing.
    ASSERT_EQ(enInputDevices::instance().getJoystick(0).getButtonCount(), 16);
    ASSERT_NO_FATAL_FAILURE(beginCapture(0, 7));
    // The right shoulder is the eighth button of the common order (Y, B, A,
    // X, the two triggers, the left shoulder, the right shoulder, ...).
    constexpr std::int32_t kRightShoulder = 7;
    // SDL's own number for this button is 10, so a binding of 7 shows that the common order was
    // used and not SDL's.
    m_stick->button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    gameStep();
    gameStep();
    EXPECT_EQ(bindingOf("Controller/Car/Joystick0/Handbrake/Type"), 0);
    EXPECT_EQ(bindingOf("Controller/Car/Joystick0/Handbrake/Button"), kRightShoulder);
    // The binding counts buttons from zero and the caption from one, so button 7 is shown as 8.
    EXPECT_EQ(textOf("Frontend/ControllerSetup/Text/Handbrake"),
              local(kBindingTexts, 0) + " " + std::to_string(kRightShoulder + 1));
    m_stick->button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
}

TEST_F(OptionScreensDisplay, ApplyRebuildsTheDeviceInTheSameWindowAndThePageIsDrawnAgain)
{
    ASSERT_NO_FATAL_FAILURE(startDevices());
    // The bank is in place before the page is hatched, because its text buttons look up their
    // frames during the first steps.
    addRowBank();
    hatchScreen(kCardScreen);
    wsDxGraphics& root = wsDxGraphics::instance();
    // Taken before "APPLY", to be compared with the size after the device was rebuilt.
    const win32::Size client = m_root3d.window.getClientSize();
    for (int step = 0; step < 3; ++step)
        gameStep(); // laid out; the text buttons ask for their frames
    ASSERT_NO_FATAL_FAILURE(drawCardRows());
    ASSERT_TRUE(titleShowsTheRate());
    // Without its rate: the rebuilt renderer must write it again.
    win32::setWindowText(m_root3d.window.handle(), "Korlan");

    apply();
    // Compares addresses: the root must still use the fixture's window object and not one it made
    // for the new device.
    EXPECT_EQ(root.window(), &m_root3d.window) << "the same render window";
    ASSERT_NE(root.renderer(), nullptr);
    EXPECT_NE(root.getDevice(), nullptr);
    EXPECT_FALSE(enBroker::instance().getBool(enName("DirectX/Mode/Fullscreen")));
    const win32::Size after = m_root3d.window.getClientSize();
    EXPECT_EQ(after.width, client.width);
    EXPECT_EQ(after.height, client.height);
    // Only a device's first present is captured: the rows are on a new device.
    ASSERT_NO_FATAL_FAILURE(drawCardRows());
    EXPECT_TRUE(titleShowsTheRate());
    EXPECT_FALSE(enBroker::instance().getBool(enName("Frontend/GraphicsCardOptions/ResFlash")))
        << "nothing the settings moved";
}

TEST_F(OptionScreensDisplay, FullScreenAndBackThroughThePageLeavesTheWindowAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(startDevices());
    hatchScreen(kCardScreen);
    SDL_Window* shown = m_display->sdlWindow(m_root3d.window.handle());
    ASSERT_NE(shown, nullptr);
    const win32::Size client = m_root3d.window.getClientSize();
    gameStep();
    // A reference to the live settings, so the later checks see each change the page makes without
    // fetching them again.
    const wsDxDisplaySettings& settings = wsDxGraphics::instance().displaySettings();
    const enStringList* modes = enBroker::instance().getStringList(enName("Frontend/GraphicsCardOptions/FullscreenList"));
    ASSERT_NE(modes, nullptr);
    ASSERT_EQ(modes->size(), 2u) << "windowed and full screen";
    // The list's order is not assumed. The index the page starts on is the windowed entry, as the
    // settings are not full screen here, and the other of the two entries must be full screen.
    const std::int32_t windowed = enBroker::instance().getInt(enName("Frontend/GraphicsCardOptions/FullscreenIndex"));
    ASSERT_GE(windowed, 0);
    ASSERT_FALSE(settings.isFullscreen());

    // From entry 0 the other entry is one down, and from entry 1 it is one up. The way back below
    // uses the opposite sign.
    choose(6, windowed == 0 ? 1 : -1);
    // The choice alone changes the settings; the window and the broker's flag are checked only
    // after apply().
    ASSERT_TRUE(settings.isFullscreen());
    apply();
    EXPECT_TRUE(enBroker::instance().getBool(enName("DirectX/Mode/Fullscreen")));
    EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN, 0u);

    choose(6, windowed == 0 ? -1 : 1);
    ASSERT_FALSE(settings.isFullscreen());
    apply();
    EXPECT_FALSE(enBroker::instance().getBool(enName("DirectX/Mode/Fullscreen")));
    // Both flags must be gone: a window left borderless would no longer be full screen, yet would
    // have lost its frame.
    EXPECT_EQ(SDL_GetWindowFlags(shown) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS), 0u);
    const win32::Size after = m_root3d.window.getClientSize();
    EXPECT_EQ(after.width, client.width);
    EXPECT_EQ(after.height, client.height);
    ASSERT_NE(wsDxGraphics::instance().renderer(), nullptr);
}
} // namespace
