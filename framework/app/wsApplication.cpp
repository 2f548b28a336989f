/*
 * Brings the program up in stages, lends itself to the main loop as its client and takes
 * everything down again. setup stops at the first stage that fails, and from the render window on
 * undoSetup takes back what was reached. While run loops, wsMainLoop calls quitRequested,
 * stepCount, step and drawFrame here, and these pass the work on to the parts in wsSubsystems and
 * to the scene, entity and clock singletons. The scene callbacks share two flags with the loop:
 * m_sceneShown decides whether a failed load is fatal, and m_loadFailed makes quitRequested end
 * the loop.
 */
#include "framework/app/wsApplication.h"

#include "core/files/enASyncFileQueue.h"
#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "core/text/enLog.h"
#include "core/services/enServiceSlot.h"
#include "core/sim/enTickCounterList.h"
#include "framework/entities/enEntityManager.h"
#include "framework/shell/wsMainWindow.h"
#include "core/files/enFilePath.h"
#include "framework/scene/enGameASyncFile.h"
#include "framework/scene/enSceneManager.h"
#include "framework/shell/wsMessagePump.h"
#include "framework/app/wsSubsystems.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/QuitRequest.h"
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{

constexpr const char* kCompanyKey = "SOFTWARE\\Tamsor\\";
// Names the most frames drawn a step: the tests of the real program set it.
constexpr const char* kFramesPerStepVariable = "KORLAN_FRAMES_PER_STEP";
// Names how many times real time the game clock runs: the same tests set it
// for scenes that would otherwise wait out real time.
constexpr const char* kClockRateVariable = "KORLAN_CLOCK_RATE";
constexpr const char* kProductKey = "SOFTWARE\\Tamsor\\Korlan";
constexpr const char* kProductNameValue = "Product Name";
constexpr const char* kLanguageValue = "Language";

// By language number.
constexpr const char* kLanguages[] = {"English", "German", "French", "Italian", "Spanish", "Portuguese"};

constexpr std::uint32_t kMainWindowStyle =
    win32::style::overlappedWindow | win32::style::clipChildren | win32::style::clipSiblings;
constexpr std::uint32_t kDebugWindowStyle = kMainWindowStyle | win32::style::hScroll | win32::style::vScroll;

// The build's fixed developer settings, logged when the loop starts.
constexpr int kMeshOptimiserOverrideBoxSize = -1;
constexpr int kMeshOptimiserDefaultBoxSize = 0;
constexpr int kGameBodgeNumber = 2;
constexpr const char* kGameDataPath = "qel/";
constexpr bool kUsePackfiles = false;
constexpr bool kUseNetworkData = false;
// What the error box of a file that cannot be loaded adds.
constexpr const char* kEndsText = "\n\nThe game will now end.";
constexpr const char* kBackText = "\n\nBack to the menus.";
constexpr const char* kNotKeptText = "\n\nWhat was changed is not kept after the game ends.";
constexpr const char* kSettingsFrame = "****************************************\n";

const char* boolText(bool value)
{
    return value ? "true" : "false";
}

// Reads a text value of a key; the empty text when the key or the value is
// missing or too long.
bool readRegistryText(const char* keyPath, const char* name, char (&buffer)[wsApplication::kRegistryTextCapacity])
{
    buffer[0] = '\0';
    win32::RegistryKey key;
    if (key.open(keyPath) != win32::RegistryStatus::Ok)
        return false;
    const bool read = key.readText(name, buffer, sizeof buffer) == win32::RegistryStatus::Ok;
    key.close();
    // Emptied again whatever the failed read wrote, because readLanguage ignores the result for
    // the language and uses the buffer as it stands.
    if (!read)
        buffer[0] = '\0';
    return read;
}

} // namespace

wsApplication& wsApplication::instance()
{
    // Never destroyed: the program's windows and devices outlive main's return only as far as the system goes.
    static wsApplication* application = new wsApplication;
    return *application;
}

wsApplication::wsApplication() = default;

// Both globals are compared by address first, so a sink or flow loader that someone else installed
// stays in place. The members are freed only after this body, so the globals let go while the
// objects still exist.
wsApplication::~wsApplication()
{
    // A test's application may die while it is still the log's sink.
    if (enLog::getSink() == m_logForwarder.get())
        enLog::setSink(nullptr);
    if (enServiceSlot<enFlowDataService>::instance().get() == m_flowLoader.get())
        enServiceSlot<enFlowDataService>::instance().clear();
}

std::string wsApplication::productKeyPath(const char* productName)
{
    return std::string(kCompanyKey) + productName;
}

// The number is the index in kLanguages, so reordering that table changes what each language
// number means. "German" gives 1, while "german" and the empty text run through the table and give
// 0.
int wsApplication::languageNumber(const char* text)
{
    for (int number = 0; number < static_cast<int>(std::size(kLanguages)); ++number)
    {
        if (std::strcmp(text, kLanguages[number]) == 0)
            return number;
    }
    return 0;
}

// Takes two lookups: the product name comes from the fixed product key, and the language from the
// key built with that name. Without a product name the default leads to "SOFTWARE\Tamsor\Korlan";
// without a language the empty text becomes 0, English.
void wsApplication::readLanguage()
{
    char productName[kRegistryTextCapacity];
    if (!readRegistryText(kProductKey, kProductNameValue, productName))
        std::strcpy(productName, kDefaultProductName);
    char language[kRegistryTextCapacity];
    readRegistryText(productKeyPath(productName).c_str(), kLanguageValue, language);
    wsSubsystems::instance().texts().setLanguage(languageNumber(language));
}

// The order matters: the log sink comes first so that later stages can log, the flow loader is in
// its slot before the game starts, and the devices start only once the render window exists. Each
// failure from createWindow on returns through undoSetup with the last stage that succeeded.
bool wsApplication::setup()
{
    wsSubsystems& parts = wsSubsystems::instance();
    enBroker& broker = enBroker::instance();
    wsGameServices& game = parts.game();
    wsDebugOutput& debugWindow = parts.debugWindow();

    // A start: nothing has shown yet, nothing has failed.
    m_sceneShown = false;
    m_loadFailed = false;
    readLanguage();
    m_logForwarder = std::make_unique<wsLogForwarder>(&debugWindow);
    enLog::setSink(m_logForwarder.get());
    game.declareSaveGroups();

    const bool menus = wsMainWindow::menusEnabled();
    if (menus && !m_mainWindow.create(this, nullptr, kMainWindowStyle))
        return false;
    // With menus disabled no window is created above, so the handle decides whether there is
    // anything to title, size and show.
    if (m_mainWindow.handle() != win32::WindowHandle::None)
    {
        if (game.wantMenus())
            buildMenuBar();
        m_mainWindow.setTitle("%s", game.title());
        m_mainWindow.setClientSize(kMainClientWidth, kMainClientHeight);
        m_mainWindow.centre();
        m_mainWindow.show();
    }
    if (menus && game.wantDebugWindow())
    {
        if (!debugWindow.open(&m_mainWindow, kDebugWindowStyle, false))
        {
            m_mainWindow.destroy();
            return false;
        }
        // The debug window takes the forwarder's place.
        enLog::setSink(&debugWindow);
        // Freed only once the sink points to the debug window, so no log line in between reaches a
        // freed object.
        m_logForwarder.reset();
    }

    const enDataFolders& folders = enDataFolders::instance();
    logPrintf("Root [%s] Graphics [%s] Audio [%s]\n", folders.getRootPath(), folders.getGxPath(),
              folders.getAudioPath());
    debugWindow.centre();
    m_flowLoader = parts.flowLoaders().make();
    // The slot gets a plain pointer and m_flowLoader keeps the ownership, so the slot must be
    // cleared before the loader is freed, as undoSetup does.
    enServiceSlot<enFlowDataService>::instance().install(m_flowLoader.get());

    if (!m_renderHost.createWindow(m_mainWindow))
        return undoSetup(Reached::renderWindow);
    if (!broker.getBool(enName("DirectX/Mode/Fullscreen")))
        layoutWindowed();
    // A failed device start is undone as renderWindow, the same as a failed window, so stopDevices
    // is not called for it.
    if (!m_renderHost.startDevices())
        return undoSetup(Reached::renderWindow);
    m_networkStarted = parts.network().startup();
    if (!m_networkStarted)
        return undoSetup(Reached::devices);
    if (!game.startGame())
        return undoSetup(Reached::network);
    // Gives no result: a start scene that cannot load is reported through onLoadFailed, which sets
    // m_loadFailed, and the loop then ends when it next asks quitRequested.
    game.startScene();
    return true;
}

// Undoes the later stages first and then what all three cases share. network stops the network and
// the devices, devices stops only the devices, and renderWindow goes straight to the shared part.
// The result is always false, so setup can return it directly.
bool wsApplication::undoSetup(Reached reached)
{
    wsSubsystems& parts = wsSubsystems::instance();
    if (reached == Reached::network)
    {
        parts.network().shutdown();
        m_networkStarted = false;
    }
    if (reached != Reached::renderWindow)
        m_renderHost.stopDevices();
    enServiceSlot<enFlowDataService>::instance().clear();
    m_flowLoader.reset();
    parts.debugWindow().close();
    m_logForwarder.reset();
    enLog::setSink(nullptr);
    m_mainWindow.destroy();
    return false;
}

// The game's shut-down hook runs when the devices have already stopped but the main window still
// exists, so it cannot count on a device. The editors are hidden before the main window they
// belong to is destroyed.
void wsApplication::shutdown()
{
    wsSubsystems& parts = wsSubsystems::instance();
    parts.debugWindow().close();
    m_logForwarder.reset();
    enLog::setSink(nullptr);
    m_renderHost.stopDevices();
    hideEditors();
    parts.game().shutdownHook();
    m_mainWindow.destroy();
    // The socket layer's workers must not outlive the program's return.
    if (m_networkStarted)
    {
        parts.network().shutdown();
        m_networkStarted = false;
    }
}

// Text in the variables that is not a number does no harm: atoi gives 0, which means no frame
// limit, and strtof gives 0, which setClockRate turns into the normal rate of 1. Both are applied
// before the first pass.
void wsApplication::run()
{
    logDeveloperSettings();
    if (const char* frames = std::getenv(kFramesPerStepVariable))
        m_loop.setMostFramesPerStep(std::atoi(frames));
    if (const char* rate = std::getenv(kClockRateVariable))
        m_loop.setClockRate(std::strtof(rate, nullptr));
    m_loop.begin();
    while (m_loop.pass(*this))
    {
    }
}

void wsApplication::logDeveloperSettings()
{
    logPrintf("devCfg:: settings...\n");
    logPrintf("%s", kSettingsFrame);
    logPrintf("iMeshOptimiserOverrideBoxSize [%d]\n", kMeshOptimiserOverrideBoxSize);
    logPrintf("iMeshOptimiserDefaultBoxSize [%d]\n", kMeshOptimiserDefaultBoxSize);
    logPrintf("iGameBodgeNumber [%d]\n", kGameBodgeNumber);
    logPrintf("sGameDataPath [%s]\n", kGameDataPath);
    logPrintf("bUsePackfiles [%s]\n", boolText(kUsePackfiles));
    logPrintf("bUseNetworkData [%s]\n", boolText(kUseNetworkData));
    logPrintf("%s", kSettingsFrame);
}

void wsApplication::onSceneLoaded()
{
    enSceneManager& scenes = enSceneManager::instance();
    // The default scene does not count as shown, so a load that fails while only that scene has
    // been up still ends the program.
    if (scenes.getCurrentScene() != enName(enSceneManager::kDefaultScene))
        m_sceneShown = true;
    wsSubsystems::instance().mainWindowMenus().reopenEditors(*this);
    m_mainWindow.bringToFront();
}

// There are three outcomes. Before a scene has shown, the box says the game ends and m_loadFailed
// stops the loop. Later, a failed file of an ordinary scene sends the player back to the frontend.
// A game file, or any file while the frontend itself is the requested scene, gets the box alone;
// going back to a frontend that just failed would only fail again.
void wsApplication::onLoadFailed(enName file, const char* reason)
{
    enSceneManager& scenes = enSceneManager::instance();
    // Before any scene showed there is nothing to go back to; a frontend
    // that fails later leaves the scene that asked for it running.
    const bool ends = !m_sceneShown;
    // A game file is known by its folder prefix, compared without regard to case. substr stops at
    // the end of a shorter name, which then simply does not match.
    const bool gameFile = enFilePath::equalsIgnoringCase(
        std::string_view(file.textOrEmpty()).substr(0, std::strlen(enGameASyncFile::kFolder)), enGameASyncFile::kFolder);
    const bool back = !ends && !gameFile && scenes.getRequestedScene() != enName(enSceneManager::kFrontendScene);
    std::string text = std::string("Cannot load '") + file.textOrEmpty() + "': " + (reason != nullptr ? reason : "") +
                       "." + (ends ? kEndsText : back ? kBackText : "");
    // Logged before the box opens, so the log has the text even if nobody answers the box.
    logPrintf("Error box: %s\n", text.c_str());
    win32::messageBox(win32::WindowHandle::None, text, wsSubsystems::instance().game().title(),
                      win32::MessageBoxIcon::Error);
    if (ends)
        m_loadFailed = true;
    else if (back)
    {
        // The path and the reason are stored before returnToFrontend, so they are in the broker by
        // the time the frontend starts. A null reason is stored as the empty text.
        enBroker& broker = enBroker::instance();
        broker.setString(enName(enSceneManager::kLoadFailurePath), file);
        broker.setString(enName(enSceneManager::kLoadFailureReasonPath), enName(reason != nullptr ? reason : ""));
        scenes.returnToFrontend();
    }
}

// Changes no state here, unlike onLoadFailed, so the loop carries on after the box.
void wsApplication::onSaveFailed(enName file, const char* reason)
{
    const std::string text = std::string("Cannot save '") + file.textOrEmpty() + "': " +
                             (reason != nullptr ? reason : "") + "." + kNotKeptText;
    logPrintf("Error box: %s\n", text.c_str());
    win32::messageBox(win32::WindowHandle::None, text, wsSubsystems::instance().game().title(),
                      win32::MessageBoxIcon::Error);
}

void wsApplication::handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                  win32::LParam lParam)
{
    wsSubsystems::instance().mainWindowMenus().handleMessage(*this, window, message, wParam, lParam);
}

void wsApplication::buildMenuBar()
{
    wsSubsystems::instance().mainWindowMenus().buildMenuBar(*this);
}

void wsApplication::layoutWindowed()
{
    wsSubsystems::instance().mainWindowMenus().layoutWindowed(*this);
}

void wsApplication::hideEditors()
{
    wsSubsystems::instance().mainWindowMenus().hideEditors(*this);
}

// Called at the start of each pass of the main loop, and this is where the window messages are
// pumped. The pump stands last in the condition, so it is skipped once a failed load or the
// broker's quit value has already decided; a pump that returns false quits as well.
bool wsApplication::quitRequested()
{
    enBroker& broker = enBroker::instance();
    static const enName quitPath("Game/Quit");
    // A signal only set a flag; the broker is written here, on the main thread.
    if (win32::quitRequested())
        broker.setBool(quitPath, true);
    return m_loadFailed || broker.getBool(quitPath) || !wsMessagePump::instance().pump();
}

// The loop measures due steps against this count. It rises inside the game's stepServices, so a
// step that does not raise it makes runDueSteps stop for that pass.
std::int32_t wsApplication::stepCount()
{
    return enTickCounterList::instance().getGameClock().getCount();
}

// The file jobs run after the whole tick, so what they finish is seen by the entities in the next
// step at the earliest.
void wsApplication::step()
{
    tickGame();
    enASyncFileQueue::instance().process();
    m_stepTrace.stepped();
}

// Input is polled first, so the entities act on this step's input, and stepServices comes before
// them so that they tick with the new clock count. Particles, sound and video follow once the
// entities have moved.
void wsApplication::tickGame()
{
    wsSubsystems& parts = wsSubsystems::instance();
    parts.input().update();
    parts.game().stepServices();
    parts.game().tickEntities();
    parts.game().postStepServices();
    parts.graphics().updateParticles();
    parts.sound().update();
    parts.video().update();
}

std::int32_t wsApplication::noDrawCount()
{
    return wsSubsystems::instance().game().noDrawCount();
}

void wsApplication::setNoDrawCount(std::int32_t count)
{
    wsSubsystems::instance().game().setNoDrawCount(count);
}

// While this is true the loop still draws, but it keeps the last interpolation factor, so the
// picture stands still.
bool wsApplication::isPaused()
{
    return enEntityManager::instance().isPaused();
}

// The factor lies between 0 and 1 and says how far the frame is from the previous step towards the
// newest one.
void wsApplication::drawFrame(float factor)
{
    m_renderHost.drawFrame(factor);
}
