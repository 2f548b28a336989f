/*
 * Turns the broker's requests and the player's keys into a pause menu, a chat request or the end
 * of the race. start creates the key reader and settles whether pausing opens a menu; until it has
 * run, update returns at once. update leads to quit, which asks returnScreen where the frontend
 * should open, loads the frontend scene and sets m_done so that later updates do nothing.
 */
#include "game/race/control/gaGameController.h"

#include "core/broker/enBroker.h"
#include "framework/control/enController_Game.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/ghost/gaSplineManager.h"
#include "physics/simulation/gaPhysicsNetwork.h"

namespace
{
constexpr int kNoPlayer = -1;
constexpr std::int32_t kNoScreen = -1;
// Screens of the frontend's table.
constexpr std::int32_t kGameControllerMainMenuScreen = 1;       // "ShortDemo/MainMenu"
constexpr std::int32_t kInternetOptionsScreen = 20;
constexpr std::int32_t kNetworkGamesScreen = 21;
constexpr std::int32_t kNetworkHostScreen = 34;
// By race type.
constexpr std::int32_t kChampionshipLeg = 5;
constexpr std::int32_t kCupRace = 6;
constexpr std::int32_t kChallenge = 7;
constexpr std::int32_t kInvitation = 8;
constexpr std::int32_t kChampionshipScreen = 29; // "KorlanStart"
constexpr std::int32_t kCupSelectScreen = 17;
constexpr std::int32_t kChallengeScreen = 39;
constexpr std::int32_t kGameSelectScreen = 2; // "ShortDemo/GameSelect"
constexpr std::int32_t kRaceRetryScreen = 25;
} // namespace

gaGameController::gaGameController() : enAI(enName(kClassName)) {}

// Defined here, where enController_Game is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
gaGameController::~gaGameController() = default;

void gaGameController::start(enEntity&)
{
    m_keys = std::make_unique<enController_Game>(kNoPlayer);
    m_chatRequest = enName("Network/ChatRequest");
    m_quitRace = enName("Controller/QuitRace");
    m_pause = enName("Controller/Pause");
    m_pauseMenu = enName("Race/PauseMenu/Enabled");
    enBroker& broker = enBroker::instance();
    // Clears requests left in the broker, so that an earlier quit or pause does not act on this
    // race's first update.
    broker.setBool(m_quitRace, false);
    broker.setBool(m_pause, false);
    m_attract = broker.getBool(enName("Race/AttractMode"));
    m_noPauseMenu = m_attract || gaPhysicsNetwork::instance().isActive();
    m_done = false;
}

void gaGameController::update(enEntity&)
{
    if (m_done || !m_keys)
        return;
    enBroker& broker = enBroker::instance();
    const bool paused = broker.getBool(m_pause) || m_keys->commands[enController_Game::kEscapePressed];
    if (paused && !m_noPauseMenu)
        broker.setBool(m_pauseMenu, true);

    // A quit request counts in every mode, a pause only where there is no menu. Returning after
    // quit means a chat key pressed on the same tick is dropped.
    if (broker.getBool(m_quitRace) || (paused && m_noPauseMenu))
    {
        quit();
        return;
    }
    // Cleared by the chat console, never here.
    if (m_keys->commands[enController_Game::kF8Pressed])
        broker.setBool(m_chatRequest, true);
}

void gaGameController::quit()
{
    gaFrontendSettings& frontend = gaFrontendSettings::instance();
    if (!frontend.getActive())
    {
        enBroker::instance().setBool(enName("Game/Quit"), true);
        return;
    }
    const std::int32_t screen = returnScreen(m_attract);
    // A replay gives kNoScreen, and the return screen set earlier is then left as it is.
    if (screen != kNoScreen)
        frontend.setReturnScreen(screen);
    enSceneManager::instance().loadScene(enName(enSceneManager::kFrontendScene), true, true);
    m_done = true;
    gaSplineManager::instance().finishRace();
}

// The order of the tests decides: attract mode comes before a network game, that before a replay,
// and the race type counts only when none of them applies.
std::int32_t gaGameController::returnScreen(bool attract)
{
    enBroker& broker = enBroker::instance();
    if (attract)
        return kGameControllerMainMenuScreen;
    if (gaPhysicsNetwork::instance().isActive())
    {
        // With the host still there the answer is 34. Once the host is lost it is 20 if the
        // internet flag is set and 21 otherwise.
        if (!broker.getBool(enName("Network/LostHost")))
            return kNetworkHostScreen;
        return broker.getBool(enName("Internet/GameSpy/Active")) ? kInternetOptionsScreen : kNetworkGamesScreen;
    }
    // A replay goes back to where it was launched from.
    if (broker.getBool(enName("Race/PlaybackReplay")))
        return kNoScreen;
    switch (gaRaceData::instance().getRaceType())
    {
    case kChampionshipLeg:
        return kChampionshipScreen;
    case kCupRace:
        return kCupSelectScreen;
    case kInvitation:
        return kGameSelectScreen;
    case kChallenge:
        return kChallengeScreen;
    // Race types other than 5 to 8 end up here, so type 0 returns 25 while type 7 returns 39.
    default:
        return kRaceRetryScreen;
    }
}
