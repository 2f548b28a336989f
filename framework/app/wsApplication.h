#pragma once

#include "framework/flow/enFlowDataService.h"
#include "framework/scene/enSceneListener.h"
#include "framework/debug/wsLogForwarder.h"
#include "framework/app/wsMainLoop.h"
#include "framework/app/wsStepTrace.h"
#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsRenderHost.h"
#include "framework/shell/wsWindow.h"

#include <cstdint>
#include <memory>
#include <string>

// The top of the program: set-up opens the windows, starts the devices, the
// network and the game and loads the start scene; the main loop runs fixed
// steps and draws; shut-down closes it all again. A failed set-up leaves
// nothing it made behind. What is particular to the game, and every part
// built apart from the framework, is reached through wsSubsystems. The one
// program object lives until the process ends. Main thread only.
class wsApplication : public wsMessageHandler, public enSceneListener, private wsMainLoop::Client
{
public:
    static constexpr int kMainClientWidth = 800;
    static constexpr int kMainClientHeight = 650;
    static constexpr int kRegistryTextCapacity = 261; // up to 260 characters and the terminator
    static constexpr const char* kDefaultProductName = "Korlan";

    // The program's application, made on first use, after the command line is split.
    static wsApplication& instance();

    // The timer starts now.
    wsApplication();
    wsApplication(const wsApplication&) = delete;
    wsApplication& operator=(const wsApplication&) = delete;
    ~wsApplication() override;

    // True when the main loop may run. False leaves no window or device of
    // set-up's behind (a main-window failure has made nothing else yet).
    bool setup();
    // Returns when the game quits.
    void run();
    void shutdown();

    // The product key and the language from the registry, into the texts.
    void readLanguage();
    // "SOFTWARE\Tamsor\" followed by the product name.
    static std::string productKeyPath(const char* productName);
    // Exact names, case included; anything else is 0 (English).
    static int languageNumber(const char* text);

    // One step of the game without the file jobs that end it: input, the
    // scene's services and entity tick, particles, sound and video. The main
    // loop's step is this, then the file jobs.
    void tickGame();

    // A scene has loaded: the editors hidden for it open again, and the main
    // window comes to the front.
    void onSceneLoaded() override;
    // A file the game needs could not be loaded: the error box names it and
    // says why. Before any scene has shown since set-up (the start scene, a
    // damaged game file) the program ends and reports kExitLoadFailed; later
    // a scene gives way to the frontend, while a frontend or a game file that
    // fails leaves the scene that asked for it running.
    void onLoadFailed(enName file, const char* reason) override;
    // A save that failed: the error box names the file and says that what
    // was changed is not kept; the game runs on.
    void onSaveFailed(enName file, const char* reason) override;
    bool loadFailed() const { return m_loadFailed; }

    // The main window's messages, for its menus.
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;
    void buildMenuBar();
    void layoutWindowed();
    void hideEditors();

    wsWindow& getMainWindow() { return m_mainWindow; }
    wsRenderHost& getRenderHost() { return m_renderHost; }

private:
    // How far set-up got before it failed, for the undo.
    enum class Reached
    {
        renderWindow, // steps from the render window to the devices' start
        devices,      // devices started, the network did not
        network,      // the network started, the game did not
    };

    bool undoSetup(Reached reached);
    void logDeveloperSettings();

    // The main loop's client.
    bool quitRequested() override;
    std::int32_t stepCount() override;
    void step() override;
    std::int32_t noDrawCount() override;
    void setNoDrawCount(std::int32_t count) override;
    bool isPaused() override;
    void drawFrame(float factor) override;

    wsRenderHost m_renderHost;
    wsMainLoop m_loop; // the frame-time smoother of 8 and the timer
    wsStepTrace m_stepTrace;
    wsWindow m_mainWindow;
    std::unique_ptr<wsLogForwarder> m_logForwarder;
    std::unique_ptr<enFlowDataService> m_flowLoader;
    bool m_networkStarted = false;
    bool m_sceneShown = false; // a scene has loaded whole since start
    bool m_loadFailed = false; // the program ends for a file it could not load
};
