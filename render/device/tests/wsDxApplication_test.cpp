/*
 * Runs the Direct3D application framework against a simulated display machine and window system,
 * from start-up through lost devices, resizing and window messages to the error boxes. The fixture
 * puts the process-wide machine, hooks and broker back to a known state around each test. A test
 * makes the application, binds the settings to its device list, gives it a window and then creates
 * the device, in that order, either through start() or step by step when it has to change a
 * setting in between. Results are read back from the recorded device creations, the present
 * parameters, the broker and the recorded message boxes.
 */
#include "render/device/wsDxApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

#include "core/broker/enBroker.h"
#include "framework/shell/wsWindow.h"
#include "platform/d3d8/headless/d3dHeadlessDevice.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/d3d8/headless/d3dHeadlessSystem.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/PerformanceCounter.h"
#include "platform/win32/Window.h"
#include "render/device/wsDxAppError.h"
#include "render/state/wsDxDeviceState.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/device/wsDxRendererHooks.h"

namespace
{
// Stands for the game's own message handler: it notes the messages that reach it, so tests can
// tell what the framework passes on while attached and after it is gone.
struct Handler : wsMessageHandler
{
    std::vector<win32::MessageId> seen;
    void handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam, win32::LParam) override
    {
        seen.push_back(message);
    }
};

// A render window of 640 by 480, the standard headless machine, an empty
// broker and a message-box recorder; start() makes the framework and the
// device as the graphics root does.
class Framework : public ::testing::Test
{
protected:
    // The machine, the hooks and the broker are shared by the whole process, so what an earlier
    // test left there is cleared first. The client size matters later: a windowed back buffer
    // takes its 640 by 480 from it.
    void SetUp() override
    {
        d3dHeadlessMachine::restoreStandard();
        wsDxRendererHooks::instance() = {};
        enBroker::instance().clear();
        ASSERT_TRUE(window.create(&handler, nullptr, win32::style::overlappedWindow));
        window.setClientSize(640, 480);
    }

    void TearDown() override
    {
        // The application goes before the hooks and the machine are put back, so its device is
        // torn down on the machine it was made on.
        app.reset();
        wsDxRendererHooks::instance() = {};
        d3dHeadlessMachine::restoreStandard();
        win32::Message m;
        // Messages left in the queue, such as a quit message, would otherwise be read by the next
        // test.
        while (win32::peekMessage(m, win32::Peek::Remove))
        {
            if (m.id == win32::message::paint)
            {
                // A paint message stays pending until the window's update region is validated;
                // without this call the loop would be handed the same message for ever.
                win32::beginPaint(m.window);
            }
        }
    }

    // The settings point into the application's device list, so each new application needs a new
    // bind. Passing false for defaults keeps the choices the settings already hold, among them the
    // last working one.
    void makeFramework(bool defaults = true)
    {
        app = std::make_unique<wsDxApplication>(true);
        settings.bind(app->deviceList(), defaults);
    }

    // Returns the first failure: when createWindow fails, no device is attempted and its code is
    // the result.
    d3dResult start()
    {
        makeFramework();
        const d3dResult made = app->createWindow(window.handle());
        return d3dFailed(made) ? made : app->createDevice(settings);
    }

    d3dHeadlessDevice* device() { return d3dHeadlessDevice::from(app->device()); }
    d3dHeadlessMachine& machine() { return d3dHeadlessMachine::current(); }
    // Sending, unlike posting, runs the window procedure before it returns, so a test can check
    // the effects on the next line.
    win32::Result send(win32::MessageId message, win32::WParam wParam = 0, win32::LParam lParam = 0)
    {
        return win32::sendMessage(window.handle(), message, wParam, lParam);
    }

    enBroker& broker() { return enBroker::instance(); }

    Handler handler;
    wsWindow window;
    win32::MessageBoxRecorder boxes;
    // Kept apart from the application, so a test can drop one application and bind the same
    // settings to the next.
    wsDxDisplaySettings settings;
    std::unique_ptr<wsDxApplication> app;
};

TEST_F(Framework, StartsWindowedOnTheHardwareDeviceInTheChosenMode)
{
    ASSERT_EQ(start(), d3dError::Ok);
    ASSERT_NE(device(), nullptr);
    EXPECT_TRUE(app->isDeviceCreated());
    EXPECT_TRUE(app->isReady());
    EXPECT_TRUE(app->windowed());
    EXPECT_TRUE(boxes.requests().empty());

    const d3dHeadlessCreation& made = device()->creation();
    EXPECT_EQ(made.type, d3dDeviceType::Hardware);
    EXPECT_EQ(made.behaviourFlags,
              d3dCreate::HardwareVertexProcessing | d3dCreate::PureDevice | d3dCreate::Multithreaded);
    // The multithreaded flag is present in the creation call but not in the flags the application
    // reports about itself.
    EXPECT_EQ(app->behaviourFlags(), d3dCreate::HardwareVertexProcessing | d3dCreate::PureDevice);
    const d3dPresentParameters& p = made.parameters;
    EXPECT_TRUE(p.windowed);
    EXPECT_EQ(p.backBufferWidth, 640u); // the window's client area
    EXPECT_EQ(p.backBufferHeight, 480u);
    EXPECT_EQ(p.backBufferFormat, d3dFormat::X8R8G8B8); // the desktop's
    EXPECT_EQ(p.backBufferCount, 1u);
    EXPECT_EQ(p.swapEffect, d3dSwapEffect::Copy);
    EXPECT_TRUE(p.enableAutoDepthStencil);
    EXPECT_EQ(p.autoDepthStencilFormat, d3dFormat::D16);
    EXPECT_EQ(p.deviceWindow, static_cast<d3dWindow>(window.handle()));
    EXPECT_EQ(device()->focusWindow(), static_cast<d3dWindow>(window.handle()));
    EXPECT_EQ(app->backBufferDesc().width, 640u);

    // The working choice is kept and written to the broker.
    EXPECT_TRUE(settings.hasLastWorking());
    EXPECT_EQ(broker().getInt(enName("DirectX/Mode/Width")), 640);
    // The broker gets 16 here although the windowed back buffer above has the desktop's 32-bit
    // format.
    EXPECT_EQ(broker().getInt(enName("DirectX/Mode/Depth")), 16);
    EXPECT_FALSE(broker().getBool(enName("DirectX/Mode/Fullscreen")));
    EXPECT_EQ(broker().getString(enName("DirectX/Mode/Adapter")), enName("Headless Display Adapter"));

    // The video overlay got its surface.
    EXPECT_NE(app->overlaySurface(), nullptr);
}

TEST_F(Framework, SoftwareVertexProcessingWhenHardwareIsNotPreferred)
{
    // Done step by step instead of through start(), because the preference must be set after the
    // bind and before the device is created.
    makeFramework();
    settings.setPreferHardware(false);
    app->createWindow(window.handle());
    ASSERT_EQ(app->createDevice(settings), d3dError::Ok);
    EXPECT_EQ(device()->creation().behaviourFlags, d3dCreate::SoftwareVertexProcessing | d3dCreate::Multithreaded);
}

TEST_F(Framework, FullScreenUsesTheModeAndATopmostPopup)
{
    makeFramework();
    ASSERT_TRUE(settings.setFullscreen(true));
    ASSERT_TRUE(settings.setResolution({800, 600, 0}));
    app->createWindow(window.handle());
    ASSERT_EQ(app->createDevice(settings), d3dError::Ok);
    const d3dPresentParameters& p = device()->creation().parameters;
    EXPECT_FALSE(p.windowed);
    // Full screen, the size comes from the chosen mode and no longer from the 640 by 480 client
    // area.
    EXPECT_EQ(p.backBufferWidth, 800u);
    EXPECT_EQ(p.backBufferFormat, d3dFormat::R5G6B5);
    EXPECT_FALSE(app->windowed());
    EXPECT_TRUE(win32::isTopmost(window.handle()));
    EXPECT_EQ(win32::getWindowRect(window.handle()).width(), 800);
    EXPECT_TRUE(broker().getBool(enName("DirectX/Mode/Fullscreen")));

    // Full screen, the caption cannot be dragged and every point is client area.
    EXPECT_EQ(send(win32::message::hitTest), win32::hitTest::client);
    // An answer of 1 means the framework consumed the move command itself.
    EXPECT_EQ(send(win32::message::systemCommand, win32::systemCommand::move), 1);

    // Back in a window, the style and place are given back.
    app.reset();
    EXPECT_FALSE(win32::isTopmost(window.handle()));
    EXPECT_EQ(win32::getStyle(window.handle()) & win32::style::caption, win32::style::caption);
}

TEST_F(Framework, RefusedChoiceFallsBackToTheDefaults)
{
    // Refuses each full-screen creation and lets windowed ones through, so the first attempt fails
    // and the fallback succeeds.
    machine().refuseDevice = [](const d3dHeadlessCreation& c) {
        return c.parameters.windowed ? d3dError::Ok : d3dError::OutOfVideoMemory;
    };
    makeFramework();
    ASSERT_TRUE(settings.setFullscreen(true));
    app->createWindow(window.handle());
    ASSERT_EQ(app->createDevice(settings), d3dError::Ok);
    ASSERT_EQ(machine().creations.size(), 2u);
    EXPECT_FALSE(machine().creations[0].parameters.windowed);
    EXPECT_TRUE(machine().creations[1].parameters.windowed);
    // The fallback is written back into the settings, so they describe the device that was really
    // made and not the refused wish.
    EXPECT_FALSE(settings.isFullscreen());
    EXPECT_TRUE(settings.hasLastWorking());
}

TEST_F(Framework, RefusedChoiceFallsBackToTheLastWorkingOneFirst)
{
    ASSERT_EQ(start(), d3dError::Ok); // windowed 640 by 480 works and is kept
    // Only the width of 1024 is refused, so the choice made below fails while the 640 by 480 one
    // kept from the first start still works.
    machine().refuseDevice = [](const d3dHeadlessCreation& c) {
        return c.parameters.backBufferWidth == 1024 ? d3dError::OutOfVideoMemory : d3dError::Ok;
    };
    app.reset(); // as a device rebuild does
    // False keeps the remembered working choice across the new bind; the fallback below depends on
    // it.
    makeFramework(false);
    ASSERT_TRUE(settings.setFullscreen(true));
    ASSERT_TRUE(settings.setResolution({1024, 768, 0}));
    ASSERT_TRUE(settings.setFormat(wsDxModeFilter::fromFormat(d3dFormat::X8R8G8B8)));
    app->createWindow(window.handle());
    // Drops the creation recorded by the first start, so that the count below covers this
    // createDevice alone.
    machine().creations.clear();
    ASSERT_EQ(app->createDevice(settings), d3dError::Ok);
    ASSERT_EQ(machine().creations.size(), 2u);
    EXPECT_EQ(machine().creations[0].parameters.backBufferWidth, 1024u);
    EXPECT_TRUE(machine().creations[1].parameters.windowed);
    EXPECT_FALSE(settings.isFullscreen());
    EXPECT_EQ(settings.resolution(), (wsDxResolution{640, 480, 0}));
    EXPECT_EQ(settings.format(), wsDxModeFilter::fromFormat(d3dFormat::R5G6B5)); // the last working one
}

TEST_F(Framework, EveryFallbackRefusedReturnsTheErrorWithoutABox)
{
    machine().refuseDevice = [](const d3dHeadlessCreation&) { return d3dError::NotAvailable; };
    EXPECT_EQ(start(), d3dError::NotAvailable);
    // No choice has worked yet in this test, so there is no last working one to try between these
    // two.
    EXPECT_EQ(machine().creations.size(), 2u); // the choice, then the defaults
    EXPECT_EQ(app->device(), nullptr);
    EXPECT_FALSE(app->isDeviceCreated());
    EXPECT_TRUE(boxes.requests().empty());
    // The mode is published only once a device exists; a failed start leaves the broker without
    // it.
    EXPECT_FALSE(broker().isDefined(enName("DirectX/Mode/Width")));
}

// An adapter that the enumeration drops must not shift the numbers of the
// others: the device is made on the adapter the list names.
TEST_F(Framework, DeviceIsMadeOnTheAdapterItWasFoundOn)
{
    // With 320 by 240 as its only mode, adapter 0 drops out of the list. The standard adapter
    // added behind it is then the one chosen, and must still be addressed by its machine number 1.
    machine().adapters[0].setModes({{320, 240}}, {d3dFormat::R5G6B5}, {60});
    machine().adapters.push_back(d3dHeadlessAdapter::standard());
    ASSERT_EQ(start(), d3dError::Ok);
    EXPECT_EQ(device()->creation().adapter, 1u);
}

TEST_F(Framework, FramesAreAtLeastTwoMillisecondsApart)
{
    // One tick of this clock is a microsecond, which makes the 2 ms spacing 2000 ticks.
    win32::TestClock clock(1'000'000);
    win32::PerformanceClock* previous = win32::setPerformanceClock(&clock);
    ASSERT_EQ(start(), d3dError::Ok);
    std::vector<float> waits;
    app->setWait([&](float seconds) {
        waits.push_back(seconds);
        // The replaced wait does not sleep, so it moves the test clock on by the time asked for:
        // 0.0015 s becomes 1500 ticks.
        clock.advance(static_cast<std::int64_t>(std::lround(seconds * 1e6)));
    });

    EXPECT_EQ(app->prepareFrame(), d3dError::Ok);
    const std::int64_t first = clock.count();
    clock.advance(500); // 0.5 ms of drawing
    EXPECT_EQ(app->prepareFrame(), d3dError::Ok);
    const std::int64_t second = clock.count();
    clock.advance(3000);
    EXPECT_EQ(app->prepareFrame(), d3dError::Ok);
    // The clock is a local of this test, so the earlier one is put back before it goes out of
    // scope.
    win32::setPerformanceClock(previous);

    // The first frame has no predecessor and does not wait. The second comes 0.5 ms after it and
    // waits the remaining 1.5 ms; the third comes after 3 ms, which is already beyond the limit.
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NEAR(waits[0], 0.0015f, 1e-5f);
    // One tick of slack covers the rounding of the wait from float seconds to whole ticks.
    EXPECT_GE(second - first, 2000 - 1);
}

TEST_F(Framework, BackToBackFramesWaitOnTheRealClock)
{
    ASSERT_EQ(start(), d3dError::Ok);
    app->prepareFrame();
    const auto before = std::chrono::steady_clock::now();
    app->prepareFrame();
    const auto after = std::chrono::steady_clock::now();
    // The spacing counts from inside the first prepareFrame, a little before the first time is
    // taken, so the measured span may fall slightly short of 2 ms.
    EXPECT_GE(std::chrono::duration<double>(after - before).count(), 0.0019);
}

TEST_F(Framework, LostDeviceSkipsFramesAndIsResetOnceDefaultPoolBuffersAreReleased)
{
    ASSERT_EQ(start(), d3dError::Ok);
    // An empty wait keeps the frame spacing from slowing the test.
    app->setWait([](float) {});
    wsDxDeviceState state(app->device());
    d3dRef<d3dVertexBuffer> dynamic;
    // Direct3D 8 refuses to reset a device while a default-pool resource is alive, so this buffer
    // makes the reset depend on the release hook.
    ASSERT_EQ(app->device()->createVertexBuffer(960, d3dUsage::Dynamic | d3dUsage::WriteOnly, 0, d3dPool::Default,
                                                dynamic),
              d3dError::Ok);
    std::vector<std::string> order;
    wsDxRendererHooks& hooks = wsDxRendererHooks::instance();
    hooks.releaseDynamicBuffers = [&] {
        order.push_back("release buffers");
        dynamic.reset();
    };
    hooks.stateCache = [&] {
        order.push_back("invalidate");
        return &state.stateCache();
    };
    hooks.setDefaultStates = [&] { order.push_back("default states"); };

    device()->loseDevice();
    device()->startRecording();
    // While the device is lost and cannot be reset yet, a frame returns -1, which tells the caller
    // to skip drawing. Neither Reset nor a hook is called, however often this repeats.
    EXPECT_EQ(app->prepareFrame(), -1);
    EXPECT_EQ(app->prepareFrame(), -1);
    EXPECT_EQ(device()->countCalls(d3dCallOp::Reset), 0u);
    EXPECT_TRUE(order.empty());

    device()->allowReset();
    EXPECT_EQ(app->prepareFrame(), d3dError::Ok);
    EXPECT_EQ(device()->resetCount(), 1u);
    // The buffers have to go before the reset or it would fail. The state cache is fetched before
    // the default states are set, so that those are written to the device anew.
    EXPECT_EQ(order, (std::vector<std::string>{"release buffers", "invalidate", "default states"}));
    // The cache wrote every state again after the reset.
    EXPECT_EQ(device()->renderState(d3dRenderState::Lighting), d3dValue::True);
    EXPECT_EQ(app->prepareFrame(), d3dError::Ok);
    hooks = {}; // they hold this test's locals
}

TEST_F(Framework, ResetThatFailsIsReported)
{
    ASSERT_EQ(start(), d3dError::Ok);
    app->setWait([](float) {});
    // The hooks are empty in this test, so nothing releases this default-pool buffer and the reset
    // must fail.
    d3dRef<d3dVertexBuffer> forgotten;
    ASSERT_EQ(app->device()->createVertexBuffer(96, d3dUsage::Dynamic, 0, d3dPool::Default, forgotten),
              d3dError::Ok);
    device()->loseDevice();
    device()->allowReset();
    EXPECT_EQ(app->prepareFrame(), d3dError::InvalidCall);
    forgotten.reset();
    // A failed reset is not final: the device still waits for one, and the next frame tries again
    // now that the buffer is gone.
    EXPECT_EQ(app->prepareFrame(), d3dError::Ok);
}

TEST_F(Framework, WindowedResetTakesTheDesktopFormatAgain)
{
    ASSERT_EQ(start(), d3dError::Ok);
    app->setWait([](float) {});
    // The player switched the desktop to 16 bits while the device was lost.
    d3dHeadlessSystem::from(app->direct3D())->setDesktopMode(0, {1024, 768, 60, d3dFormat::R5G6B5});
    device()->loseDevice();
    device()->allowReset();
    ASSERT_EQ(app->prepareFrame(), d3dError::Ok);
    // The device started with the desktop's X8R8G8B8; a windowed back buffer must follow the
    // desktop, so the format is looked up again for the reset and not reused. The stored
    // description is renewed with it.
    EXPECT_EQ(device()->presentParameters().backBufferFormat, d3dFormat::R5G6B5);
    EXPECT_EQ(app->backBufferDesc().format, d3dFormat::R5G6B5);
}

TEST_F(Framework, ResizingTheWindowResetsTheDeviceToTheNewClientSize)
{
    ASSERT_EQ(start(), d3dError::Ok);
    // The size message is handled within this call, so the reset has already happened when it
    // returns.
    window.setClientSize(800, 500);
    EXPECT_EQ(device()->resetCount(), 1u);
    EXPECT_EQ(device()->presentParameters().backBufferWidth, 800u);
    EXPECT_EQ(device()->presentParameters().backBufferHeight, 500u);
    EXPECT_TRUE(app->isReady());

    // Inside a size-move nothing happens until it ends.
    send(win32::message::enterSizeMove);
    window.setClientSize(700, 500);
    // Still the one reset from before: a drag would otherwise reset the device at each
    // intermediate size. Leaving the size-move makes up for it with a single reset.
    EXPECT_EQ(device()->resetCount(), 1u);
    send(win32::message::exitSizeMove);
    EXPECT_EQ(device()->resetCount(), 2u);

    // A reset that fails ends the program with the box of code 2010.
    d3dRef<d3dVertexBuffer> held;
    // A live default-pool buffer that no hook releases makes the next reset fail.
    app->device()->createVertexBuffer(96, d3dUsage::Dynamic, 0, d3dPool::Default, held);
    window.setClientSize(600, 400);
    ASSERT_EQ(boxes.requests().size(), 1u);
    // The first 23 characters are exactly the heading with its four-digit code and colon, so the
    // wording after it does not matter here.
    EXPECT_EQ(boxes.requests()[0].text.substr(0, 23), "Korlan Error code 2010:");
    EXPECT_FALSE(win32::isWindow(window.handle()));
}

TEST_F(Framework, TypedCharactersReachTheBrokerUnlessTheKeyboardIsTaken)
{
    ASSERT_EQ(start(), d3dError::Ok);
    const enName typed("Controller/Win32/WM_CHAR");
    send(win32::message::character, 'a');
    EXPECT_EQ(broker().getInt(typed), 'a');

    broker().setBool(enName("Keyboard/Locked"), true);
    send(win32::message::character, 'b');
    // The blocked character is dropped and not queued: the broker keeps the 'a' from before.
    EXPECT_EQ(broker().getInt(typed), 'a');

    // The lock is lifted first, so that the open editor alone is what holds back the 'c'.
    broker().setBool(enName("Keyboard/Locked"), false);
    broker().setInt(enName("Editing/EditorsOpen"), 1);
    send(win32::message::character, 'c');
    EXPECT_EQ(broker().getInt(typed), 'a');

    broker().setInt(enName("Editing/EditorsOpen"), 0);
    send(win32::message::character, 'd');
    EXPECT_EQ(broker().getInt(typed), 'd');
    // The window's own handler still hears every character.
    EXPECT_EQ(std::count(handler.seen.begin(), handler.seen.end(), win32::message::character), 4);
}

TEST_F(Framework, CloseBoxQuitsTheGameAndTheCloseMessageEndsTheWindow)
{
    ASSERT_EQ(start(), d3dError::Ok);
    send(win32::message::systemCommand, win32::systemCommand::close);
    // The close box only raises a flag for the game to act on; the device and the window stay
    // until the close message itself arrives.
    EXPECT_TRUE(broker().getBool(enName("Game/Quit")));
    EXPECT_TRUE(win32::isWindow(window.handle())); // the handler decides about closing

    EXPECT_EQ(send(win32::message::close), 0);
    EXPECT_EQ(app->device(), nullptr);
    EXPECT_FALSE(app->isDeviceCreated());
    EXPECT_FALSE(win32::isWindow(window.handle()));
    win32::Message m;
    // The quit message must be the first one waiting, since it is what ends the message loop.
    ASSERT_TRUE(win32::peekMessage(m, win32::Peek::Remove));
    EXPECT_EQ(m.id, win32::message::quit);
}

TEST_F(Framework, WindowMessagesOfTheTable)
{
    ASSERT_EQ(start(), d3dError::Ok);
    win32::MinMaxInfo info;
    send(win32::message::getMinMaxInfo, 0, reinterpret_cast<win32::LParam>(&info));
    EXPECT_EQ(info.minTrackSize, (win32::Point{100, 100}));
    EXPECT_EQ(send(win32::message::activateApp, 1), 0);
    // For this query Windows reads a nonzero answer as consent to suspend.
    EXPECT_EQ(send(win32::message::powerBroadcast, win32::power::querySuspend), 1);
    EXPECT_EQ(send(win32::message::hitTest), 0); // windowed: the default answer

    // The position is packed with x in the low word and y in the high word, and reaches the
    // device's cursor as the pair 120, 45.
    send(win32::message::mouseMove, 0, win32::packSize(120, 45));
    EXPECT_EQ(device()->cursorPosition(), (std::pair<std::int32_t, std::int32_t>{120, 45}));

    send(win32::message::size, win32::sizeKind::minimized);
    EXPECT_FALSE(app->isActive());
    send(win32::message::size, win32::sizeKind::restored);
    EXPECT_TRUE(app->isActive());
}

TEST_F(Framework, GivesTheWindowBackWhenDestroyed)
{
    ASSERT_EQ(start(), d3dError::Ok);
    app.reset();
    // Forgets what was heard during the start, so the list below holds just the message sent after
    // the application is gone.
    handler.seen.clear();
    send(win32::message::user);
    // Exactly one entry shows that the window's own handler is back in place and is not called
    // twice.
    EXPECT_EQ(handler.seen, std::vector<win32::MessageId>{win32::message::user});
    send(win32::message::character, 'x');
    EXPECT_FALSE(broker().isDefined(enName("Controller/Win32/WM_CHAR")));
}

TEST_F(Framework, WithoutAWindowItMakesItsOwn)
{
    makeFramework();
    ASSERT_EQ(app->createWindow(win32::WindowHandle::None), d3dError::Ok);
    const win32::WindowHandle own = app->renderWindow();
    ASSERT_TRUE(win32::isWindow(own));
    EXPECT_NE(own, window.handle());
    EXPECT_EQ(win32::getWindowText(own), "D3D8 Application");
    EXPECT_EQ(win32::getClientRect(own).width(), 400);
    EXPECT_EQ(win32::getClientRect(own).height(), 300);
    ASSERT_EQ(app->createDevice(settings), d3dError::Ok);
    // With no mode chosen by the test, the windowed back buffer follows the client area of the
    // window the application made, 400 wide and not the fixture's 640.
    EXPECT_EQ(device()->creation().parameters.backBufferWidth, 400u);

    // Its messages reach the framework too.
    win32::sendMessage(own, win32::message::character, 'q', 0);
    EXPECT_EQ(broker().getInt(enName("Controller/Win32/WM_CHAR")), 'q');
    win32::destroyWindow(own);
}

TEST_F(Framework, FindsTheFirstTextureFormatTheModeTakes)
{
    ASSERT_EQ(start(), d3dError::Ok);
    const d3dFormat wanted[] = {d3dFormat::R8G8B8, d3dFormat::A4R4G4B4, d3dFormat::A8R8G8B8};
    // The array is in order of preference: R8G8B8 is not taken by the mode, so the search moves on
    // and stops at the second entry. Cut to one entry, the same array leaves nothing and gives
    // Unknown.
    EXPECT_EQ(app->findTextureFormat(wanted, 3), d3dFormat::A4R4G4B4);
    EXPECT_EQ(app->findTextureFormat(wanted, 1), d3dFormat::Unknown);
}

TEST_F(Framework, EachStartFailureShowsExactlyOneExitBox)
{
    const struct
    {
        const char* edge;
        std::function<void(d3dHeadlessMachine&)> breakMachine;
        d3dResult code;
        const char* text;
    } cases[] = {
        {"no Direct3D", [](d3dHeadlessMachine& m) { m.systemAvailable = false; }, wsDxAppError::NoDirect3D,
         "Korlan Error code 2001:"},
        {"no adapter", [](d3dHeadlessMachine& m) { m.adapters.clear(); }, wsDxAppError::NoCompatibleDevices,
         "Korlan Error code 2002:"},
        {"no device renders in a window",
         [](d3dHeadlessMachine& m)
         {
             // The ability to render in a window is a bit of caps2. Both devices must lose it:
             // with only the hardware cleared, the enumeration switches to the reference device
             // and merely warns.
             m.adapters[0].hardware.caps.caps2 = 0;
             m.adapters[0].reference.caps.caps2 = 0;
         },
         wsDxAppError::NoWindowableDevices, "Korlan Error code 2003:"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // The previous case's application goes before the machine it ran on is replaced.
        app.reset();
        d3dHeadlessMachine::restoreStandard();
        c.breakMachine(machine());
        // A recorder per case starts empty, so the count below is that of this start alone and a
        // second box would show.
        win32::MessageBoxRecorder recorder;
        EXPECT_EQ(start(), c.code);
        ASSERT_EQ(recorder.requests().size(), 1u);
        EXPECT_EQ(recorder.requests()[0].text.substr(0, 23), c.text);
        EXPECT_EQ(recorder.requests()[0].icon, win32::MessageBoxIcon::Error);
    }
}

TEST_F(Framework, MissingInterfaceOrDevicesEndWithTheExitBox)
{
    machine().systemAvailable = false;
    EXPECT_EQ(start(), wsDxAppError::NoDirect3D);
    ASSERT_GE(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Error);
    EXPECT_EQ(boxes.requests()[0].text.substr(0, 23), "Korlan Error code 2001:");

    d3dHeadlessMachine::restoreStandard();
    machine().adapters.clear();
    app.reset();
    // Constructing the application is enough to enumerate the adapters, so the box appears with no
    // window or device asked for, and the Direct3D interface is given up again.
    app = std::make_unique<wsDxApplication>(true);
    EXPECT_EQ(boxes.requests().back().text.substr(0, 23), "Korlan Error code 2002:");
    EXPECT_EQ(app->direct3D(), nullptr);
}

// The enumeration starts on the reference device and warns; the display
// settings, which keep hardware configurations only, then choose the hardware
// device in full screen.
TEST_F(Framework, HardwareThatCannotRenderWindowedBringsTheReferenceWarning)
{
    // Only the hardware device loses the ability, unlike the start failure above, so the reference
    // device remains as a way to run.
    machine().adapters[0].hardware.caps.caps2 = 0;
    makeFramework();
    EXPECT_EQ(app->deviceList().currentDevice()->type, d3dDeviceType::Reference);
    app->createWindow(window.handle());
    ASSERT_EQ(app->createDevice(settings), d3dError::Ok);
    EXPECT_EQ(device()->creation().type, d3dDeviceType::Hardware);
    EXPECT_FALSE(device()->creation().parameters.windowed);
    // The later createDevice adds no box of its own; the one recorded comes from the enumeration.
    ASSERT_EQ(boxes.requests().size(), 1u);
    const win32::MessageBoxRequest& box = boxes.requests()[0];
    EXPECT_EQ(box.icon, win32::MessageBoxIcon::Warning);
    EXPECT_EQ(box.caption, "D3D8 Application");
    EXPECT_EQ(box.text, "Korlan Error code 2006:\nYour Direct3D hardware accelerator cannot\nrender into a window.\n"
                        "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\n"
                        "Direct3D feature set, but runs very slowly.");
}

TEST_F(Framework, ErrorBoxesCarryTheTextOfEveryCode)
{
    // No window is given yet, so the boxes below have no owner.
    makeFramework();
    struct Case
    {
        d3dResult code;
        const char* text;
    };
    // The shown numbers do not follow the order of the codes: 0x8200000A is 2011, after 0x8200000B
    // with 2009. Number 2011 has a heading and no text, and the last two codes share the generic
    // 2014.
    const Case cases[] = {
        {static_cast<d3dResult>(0x82000001u),
         "Korlan Error code 2001:\nCould not initialize Direct3D. You may\nwant to check that the latest version "
         "of\nDirectX is correctly installed on your\nsystem."},
        {static_cast<d3dResult>(0x82000003u),
         "Korlan Error code 2002:\nCould not find any compatible Direct3D\ndevices."},
        {static_cast<d3dResult>(0x82000004u),
         "Korlan Error code 2003:\nThis program cannot run in a desktop\nwindow with the current display "
         "settings.\nPlease change your desktop settings to a\n16- or 32-bit display mode and re-run this\nsample."},
        {static_cast<d3dResult>(0x82000005u),
         "Korlan Error code 2004:\nNo hardware-accelerated Direct3D devices\nwere found."},
        {static_cast<d3dResult>(0x82000006u),
         "Korlan Error code 2005:\nThis program requires functionality that is\nnot available on your Direct3D "
         "hardware\naccelerator."},
        {static_cast<d3dResult>(0x82000007u),
         "Korlan Error code 2006:\nYour Direct3D hardware accelerator cannot\nrender into a window.\n"},
        {static_cast<d3dResult>(0x82000008u),
         "Korlan Error code 2007:\nYour Direct3D hardware accelerator cannot\nrender into a window with the "
         "current\ndesktop display settings.\n"},
        {static_cast<d3dResult>(0x82000009u),
         "Korlan Error code 2008:\nThis program requires functionality that is\nnot available on your Direct3D "
         "hardware\naccelerator with the current desktop display\nsettings.\n"},
        {static_cast<d3dResult>(0x8200000Bu), "Korlan Error code 2009:\nCould not load required media."},
        {static_cast<d3dResult>(0x8200000Cu), "Korlan Error code 2010:\nCould not reset the Direct3D device."},
        {static_cast<d3dResult>(0x8200000Au), "Korlan Error code 2011:\n"},
        {static_cast<d3dResult>(0x8007000Eu), "Korlan Error code 2012:\nNot enough memory."},
        {static_cast<d3dResult>(0x8876017Cu), "Korlan Error code 2013:\nNot enough video memory."},
        {static_cast<d3dResult>(0x82000002u),
         "Korlan Error code 2014:\nGeneric application error. Enable\ndebug output for detailed information."},
        {static_cast<d3dResult>(0x80004005u),
         "Korlan Error code 2014:\nGeneric application error. Enable\ndebug output for detailed information."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The code comes back unchanged, so a caller can show the box and return the error in one
        // statement. Flags of 0 give a plain warning that does not end the program.
        EXPECT_EQ(app->showError(c.code, 0), c.code);
        ASSERT_FALSE(boxes.requests().empty());
        // The recorder keeps the boxes of all cases, so the newest one is at the back.
        const win32::MessageBoxRequest& box = boxes.requests().back();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, "D3D8 Application");
        EXPECT_EQ(box.icon, win32::MessageBoxIcon::Warning);
        EXPECT_EQ(box.owner, win32::WindowHandle::None);
    }

    // The exit box needs a render window to close, so one is attached only now.
    app->createWindow(window.handle());
    app->showError(static_cast<d3dResult>(0x8200000Bu), wsDxApplication::kExitBox);
    EXPECT_EQ(boxes.requests().back().text,
              "Korlan Error code 2009:\nCould not load required media.\n\nThis program will now exit.");
    EXPECT_EQ(boxes.requests().back().icon, win32::MessageBoxIcon::Error);
    EXPECT_FALSE(win32::isWindow(window.handle())); // the close message went to the render window
}
} // namespace
