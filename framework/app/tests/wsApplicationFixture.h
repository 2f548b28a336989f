// For the application's tests: every part of wsSubsystems replaced by one that
// writes what it is asked into one trace, a display that adds the windows'
// destruction to the same trace, a test clock, a registry file of the test's
// own and an empty broker; all put back afterwards.
#pragma once

#include "core/broker/enBroker.h"
#include "core/graphics/enHardwareServices.h"
#include "core/text/enLog.h"
#include "core/services/enServiceSlot.h"
#include "core/sim/enTickCounterList.h"
#include "framework/app/wsApplication.h"
#include "framework/app/wsSubsystems.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/DisplayBackend.h"
#include "platform/win32/Message.h"
#include "platform/win32/PerformanceCounter.h"
#include "platform/win32/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace appTest
{

using Trace = std::vector<std::string>;

// Compares whole events, so "flow loader deleted" does not match "flow loader deleted while in its
// slot".
inline bool contains(const Trace& trace, const std::string& event)
{
    return std::find(trace.begin(), trace.end(), event) != trace.end();
}

// The events from the first one equal to the given event to the end.
inline Trace from(const Trace& trace, const std::string& event)
{
    // When the event is missing this is the end of the trace and the result is empty, so a
    // comparison with expected events fails cleanly.
    auto first = std::find(trace.begin(), trace.end(), event);
    return Trace(first, trace.end());
}

// Can refuse the creation of windows and names the destroyed ones by the handles that the graphics
// and debug window parts have noted here.
class TraceDisplay : public win32::DisplayBackend
{
public:
    explicit TraceDisplay(Trace& trace) : m_trace(trace) {}

    win32::Size desktopSize() const override { return {1024, 768}; }
    int bitsPerPixel() const override { return 32; }
    bool windowCreated(win32::WindowHandle, const win32::WindowView&) override
    {
        // Each refusal uses up one count: with refusals at 1 the next window is refused and the
        // one after it is made.
        if (refusals == 0)
            return true;
        --refusals;
        return false;
    }
    void windowDestroyed(win32::WindowHandle window) override
    {
        // A window destroyed before its handle was noted is traced as plain "window".
        std::string name = window == renderWindow ? "render window" : window == mainWindow ? "main window" : "window";
        // The ending shows the order of the undo: it appears only if the log had already lost its
        // sink when the window went.
        m_trace.push_back(name + " destroyed" + (enLog::getSink() == nullptr ? " (no log sink)" : ""));
    }

    int refusals = 0;
    // Noted by TraceDebugWindow::open from its parent, so it stays None in a setup that opens no
    // debug window.
    win32::WindowHandle mainWindow = win32::WindowHandle::None;
    // Noted by TraceGraphics::init, which is the first part to be given the render window.
    win32::WindowHandle renderWindow = win32::WindowHandle::None;

private:
    Trace& m_trace;
};

// The tracing parts refer back to Parts while Parts holds them by value, so their bodies can only
// follow its full definition further down.
struct Parts;

class TraceGraphics : public wsGraphicsDevice
{
public:
    explicit TraceGraphics(Parts& parts) : m_parts(parts) {}
    void readDisplaySettings() override;
    bool init(wsWindow& window) override;
    void shutdown() override;
    bool isWindowed() override { return windowed; }
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;
    void updateParticles() override;

    // Changed by toggleFullscreen; setFullscreen is traced but leaves this as it is.
    bool windowed = true;

private:
    Parts& m_parts;
};

class TraceVideo : public wsVideoDevice
{
public:
    explicit TraceVideo(Parts& parts) : m_parts(parts) {}
    bool setWindow(wsWindow& window) override;
    void update() override;
    void stop() override;

private:
    Parts& m_parts;
};

class TraceInput : public wsInputDevice
{
public:
    explicit TraceInput(Parts& parts) : m_parts(parts) {}
    bool init(wsWindow& window) override;
    void update() override;
    void shutdown() override;

private:
    Parts& m_parts;
};

class TraceSound : public wsSoundDevice
{
public:
    explicit TraceSound(Parts& parts) : m_parts(parts) {}
    bool init(wsWindow& window) override;
    void update() override;
    void shutdown() override;

private:
    Parts& m_parts;
};

class TraceNetwork : public wsNetworkDevice
{
public:
    explicit TraceNetwork(Parts& parts) : m_parts(parts) {}
    bool startup() override;
    void shutdown() override;

private:
    Parts& m_parts;
};

class TraceTexts : public wsTextLanguage
{
public:
    explicit TraceTexts(Parts& parts) : m_parts(parts) {}
    void setLanguage(int language) override;

private:
    Parts& m_parts;
};

// Serves one default-made grid and one direction map for every name, and traces its own deletion.
class TraceFlowLoader : public enFlowDataService
{
public:
    explicit TraceFlowLoader(Trace& trace) : m_trace(trace) {}
    ~TraceFlowLoader() override
    {
        // The slot must have let go of the loader before the loader is deleted. Otherwise the
        // event has a different text and the expected traces no longer match.
        const bool inSlot = enServiceSlot<enFlowDataService>::instance().get() == this;
        m_trace.push_back(inSlot ? "flow loader deleted while in its slot" : "flow loader deleted");
    }
    const enFlowGrid& getFlowGrid(enName) override { return m_flow; }
    const enFlowDirMap& getDirectionGrid(enName) override { return m_directions; }
    void dropGrids() override {}

private:
    Trace& m_trace;
    enFlowGrid m_flow;
    enFlowDirMap m_directions;
};

class TraceFlowLoaders : public wsFlowLoaderMaker
{
public:
    explicit TraceFlowLoaders(Trace& trace) : m_trace(trace) {}
    std::unique_ptr<enFlowDataService> make() override
    {
        m_trace.push_back("flow loader made");
        // The caller owns the loader, but the loader keeps a reference to the trace, so the trace
        // must outlive it.
        return std::make_unique<TraceFlowLoader>(m_trace);
    }

private:
    Trace& m_trace;
};

// Doubles as the log's sink, so what setup logs through it can be compared as text.
class TraceDebugWindow : public wsDebugOutput
{
public:
    explicit TraceDebugWindow(Parts& parts) : m_parts(parts) {}
    bool open(wsWindow* parent, std::uint32_t style, bool closable) override;
    void close() override;
    void centre() override;
    void write(const char* text) override
    {
        // Text that arrives while the window is closed is dropped, so the log also shows when the
        // window was open.
        if (isOpen)
            log += text;
    }

    bool isOpen = false;
    std::string log;
    // This and the next field start at values the tests do not expect, so a passing check proves
    // that open was given the right ones.
    std::uint32_t openedStyle = 0;
    bool openedClosable = true;

private:
    Parts& m_parts;
};

class TraceMenus : public wsMainWindowMenus
{
public:
    explicit TraceMenus(Trace& trace) : m_trace(trace) {}
    void buildMenuBar(wsApplication&) override { m_trace.push_back("menu bar built"); }
    void layoutWindowed(wsApplication&) override { m_trace.push_back("windowed layout"); }
    void hideEditors(wsApplication&) override { m_trace.push_back("editors hidden"); }
    void reopenEditors(wsApplication&) override { m_trace.push_back("editors reopened"); }

private:
    Trace& m_trace;
};

// Replaces the game's whole part in a frame. Tests steer the loop through onStep, which runs
// inside the step.
class TraceGame : public wsGameServices
{
public:
    explicit TraceGame(Trace& trace) : m_trace(trace) {}
    void declareSaveGroups() override { m_trace.push_back("save groups declared"); }
    bool startGame() override
    {
        m_trace.push_back("game started");
        return startResult;
    }
    void startScene() override { m_trace.push_back("start scene"); }
    void shutdownHook() override { m_trace.push_back("game hook shut down"); }
    const char* title() override { return "Test Title"; }
    void stepServices() override
    {
        m_trace.push_back("step services");
        // The tick counters are advanced here, before onStep, so a test's hook already sees the
        // new tick.
        enTickCounterList::instance().tick();
        // Calling an empty std::function throws, so a test without a hook must pass by here.
        if (onStep)
            onStep();
    }
    void tickEntities() override { m_trace.push_back("entities ticked"); }
    void postStepServices() override { m_trace.push_back("post-step services"); }
    // Its own, so no scene manager state of another test holds the frames back.
    std::int32_t noDrawCount() override { return noDraw; }
    void setNoDrawCount(std::int32_t count) override { noDraw = count; }

    // When false, startGame still leaves its event in the trace, which is where the undo is
    // compared from.
    bool startResult = true;
    std::int32_t noDraw = 0;
    std::function<void()> onStep;

private:
    Trace& m_trace;
};

// A renderer that only tells the test that a frame was drawn.
class FrameRenderer : public enHardware
{
public:
    void endFrame() override
    {
        // Drawing a frame is what moves the test clock, by the hook that the fixture sets.
        if (onFrame)
            onFrame();
    }
    std::function<void()> onFrame;
};

// Every part, tracing into one list; each start can be made to fail.
struct Parts
{
    // Declared first so that it exists before the parts that take a reference to it, and goes only
    // after the flow loaders and other parts that write to it.
    Trace trace;
    TraceDisplay display{trace};
    TraceGraphics graphics{*this};
    TraceVideo video{*this};
    TraceInput input{*this};
    TraceSound sound{*this};
    TraceNetwork network{*this};
    TraceTexts texts{*this};
    TraceFlowLoaders flowLoaders{trace};
    TraceDebugWindow debugWindow{*this};
    TraceMenus menus{trace};
    TraceGame game{trace};

    // These flags are read when each start is called, so a test can change them at any time before
    // setup. A failed start is traced all the same.
    bool graphicsStarts = true;
    bool videoStarts = true;
    bool inputStarts = true;
    bool soundStarts = true;
    bool networkStarts = true;
    bool debugWindowOpens = true;
    // Kept as numbers beside the trace, so the language tests can compare values and see how often
    // the language was set.
    std::vector<int> languages;
    // Taken while graphics starts, because that is the size the device is given; a later change of
    // the window does not show here.
    win32::Size renderClientAtInit;

    void add(std::string event) { trace.push_back(std::move(event)); }

    // Hands out the addresses of this object's members, so the parts must be replaced or the
    // defaults restored before it ends.
    void install()
    {
        wsSubsystems& subsystems = wsSubsystems::instance();
        subsystems.install(&graphics);
        subsystems.install(&video);
        subsystems.install(&input);
        subsystems.install(&sound);
        subsystems.install(&network);
        subsystems.install(&texts);
        subsystems.install(&flowLoaders);
        subsystems.install(&debugWindow);
        subsystems.install(&menus);
        subsystems.install(&game);
    }
};

inline void TraceGraphics::readDisplaySettings()
{
    m_parts.add("display settings read");
}
inline bool TraceGraphics::init(wsWindow& window)
{
    m_parts.add("graphics init");
    // Noted before the result is returned, so the window is named in the trace even when the start
    // fails.
    m_parts.display.renderWindow = window.handle();
    m_parts.renderClientAtInit = window.getClientSize();
    return m_parts.graphicsStarts;
}
inline void TraceGraphics::shutdown()
{
    m_parts.add("graphics shutdown");
}
inline void TraceGraphics::setFullscreen(bool fullscreen)
{
    m_parts.add(fullscreen ? "set fullscreen" : "set windowed");
}
inline void TraceGraphics::toggleFullscreen()
{
    m_parts.add("toggle fullscreen");
    windowed = !windowed;
}
inline void TraceGraphics::updateParticles()
{
    m_parts.add("particles");
}
inline bool TraceVideo::setWindow(wsWindow&)
{
    m_parts.add("video window set");
    return m_parts.videoStarts;
}
inline void TraceVideo::update()
{
    m_parts.add("video update");
}
inline void TraceVideo::stop()
{
    m_parts.add("video stop");
}
inline bool TraceInput::init(wsWindow&)
{
    m_parts.add("input init");
    return m_parts.inputStarts;
}
inline void TraceInput::update()
{
    m_parts.add("input update");
}
inline void TraceInput::shutdown()
{
    m_parts.add("input shutdown");
}
inline bool TraceSound::init(wsWindow&)
{
    m_parts.add("sound init");
    return m_parts.soundStarts;
}
inline void TraceSound::update()
{
    m_parts.add("sound update");
}
inline void TraceSound::shutdown()
{
    m_parts.add("sound shutdown");
}
inline bool TraceNetwork::startup()
{
    m_parts.add("network startup");
    return m_parts.networkStarts;
}
inline void TraceNetwork::shutdown()
{
    m_parts.add("network shutdown");
}
inline void TraceTexts::setLanguage(int language)
{
    m_parts.add("language " + std::to_string(language));
    m_parts.languages.push_back(language);
}
inline bool TraceDebugWindow::open(wsWindow* parent, std::uint32_t style, bool closable)
{
    m_parts.add("debug window opened");
    // Noted before the outcome is known, so a failed open still lets the main window be recognised
    // when it is destroyed.
    m_parts.display.mainWindow = parent ? parent->handle() : win32::WindowHandle::None;
    openedStyle = style;
    openedClosable = closable;
    // A refused open leaves the window closed, and write goes on dropping text.
    isOpen = m_parts.debugWindowOpens;
    return isOpen;
}
inline void TraceDebugWindow::close()
{
    const enWriter* sink = enLog::getSink();
    // The ending tells that the log was still pointed at this window while it closed, the order
    // that the undo traces expect.
    m_parts.add(std::string("debug window closed") + (sink == this ? " (the log's sink)" : ""));
    isOpen = false;
}
inline void TraceDebugWindow::centre()
{
    m_parts.add("debug window centred");
}

// A unique registry file name for this process and test.
inline std::string registryFileForTest()
{
    // GoogleTest gives the current test only while one is running, so this may be called from a
    // fixture's constructor but not from static initialisation.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return (std::filesystem::path(::testing::TempDir()) /
            ("korlan-registry-" + std::to_string(::getpid()) + "-" + test->name() + ".txt"))
        .string();
}

// Puts the test's clock, display, registry file and parts in place before the application is made,
// and takes the application away before any of them.
class ApplicationTest : public ::testing::Test
{
protected:
    ApplicationTest()
    {
        m_registryFile = registryFileForTest();
        // A file left by an earlier run with the same process number would bring in old values.
        std::filesystem::remove(m_registryFile);
        environment.set("KORLAN_REGISTRY", m_registryFile.c_str());
        // The previous clock and display are kept so that the destructor can put them back.
        m_previousClock = win32::setPerformanceClock(&clock);
        m_previousDisplay = win32::setDisplayBackend(&parts.display);
        enBroker::instance().clear();
        enTickCounterList::instance().resetAll();
        parts.install();
        // Each frame takes 1/30 s; a loop that never ends stops after a while instead of hanging the test.
        enHardwareServices::instance().install(&renderer, nullptr);
        renderer.onFrame = [this] {
            clock.advance(20);
            // Tests for equality, so the quit is asked for once, at the frame that reaches the
            // limit, and not again in the frames after it.
            if (++frames == kFrameLimit)
                enBroker::instance().setBool(enName("Game/Quit"), true);
        };
        // Made last, so that whatever its constructor looks up is already the test's own.
        application = std::make_unique<wsApplication>();
    }

    ~ApplicationTest() override
    {
        // Goes first, while the parts, display and clock it may still call are in place.
        application.reset();
        // The renderer and the parts are members of this fixture, so the shared registries must
        // drop them before the fixture ends.
        enHardwareServices::instance().restoreDefaults();
        enLog::setSink(nullptr);
        wsSubsystems::instance().restoreDefaults();
        enBroker::instance().clear();
        enTickCounterList::instance().resetAll();
        win32::Message message;
        // Empties the message queue, since a quit message left there would end the loop of the
        // next test.
        while (win32::peekMessage(message, win32::Peek::Remove))
        {
        }
        win32::setDisplayBackend(m_previousDisplay);
        win32::setPerformanceClock(m_previousClock);
        std::filesystem::remove(m_registryFile);
    }

    // At 1/30 s a frame this is about 333 s on the test clock. A test can check that frames stayed
    // below it to know that the loop ended for its own reason.
    static constexpr int kFrameLimit = 10000;

    // Call this before setup, which makes the main window and the debug window only when menus are
    // enabled.
    void enableMenus(bool enabled = true) { enBroker::instance().setBool(enName("Menues/Enabled"), enabled); }

    win32::testing::ScopedEnvironment environment;
    // With 600 counts to the second, the 20 added for each frame are 20/600 = 1/30 s.
    win32::TestClock clock{600};
    win32::DebugOutputRecorder debugOutput; // the log's forwarder writes here, not to standard error
    Parts parts;
    FrameRenderer renderer;
    // A pointer, so that the destructor can end the application before it puts the surroundings
    // back.
    std::unique_ptr<wsApplication> application;
    int frames = 0;

private:
    std::string m_registryFile;
    win32::PerformanceClock* m_previousClock = nullptr;
    win32::DisplayBackend* m_previousDisplay = nullptr;
};

} // namespace appTest
