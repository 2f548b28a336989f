/*
 * Finds hosted games among the live network peers and turns the player's choice into a sync state
 * and a game token in the race data, from which the lobby works. Start clears old peers, announces
 * this machine and builds a first list; each later update adjusts the buttons, rebuilds the list
 * and then processes input. m_gameTokens ties it together: its order gives the captions, the
 * buttons and the game a button joins. The active control can outlive its game, so a join checks
 * the index again.
 */
#include "game/frontend/network/gaFEScreenNetworkGamesAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/network/gaNetworkScreenTools.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/network/play/gaNetworkPeer.h"
#include "game/race/data/gaRaceData.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

using gaFrontendSharedNames::kPlayer1NameKey;
constexpr const char* kGameSelectedKey = "Frontend/NetworkGameSelected";
using gaFrontendSharedNames::kListKey;
using gaFrontendSharedNames::kOwnAddressKey;
constexpr const char* kHostEntity = "NG_HostGame";
constexpr const char* kJoinPrefix = "NG_JoinGame";
constexpr const char* kJoinCaptionPrefix = "Frontend/NG_JoinGame";
constexpr const char* kPanelEntity = "GameBrowser";

using gaFrontendSharedNames::kBrowserTexts;
using gaFrontendSharedNames::kNoGamesText;
constexpr std::size_t kHostNameLimit = 254; // read through a 255-byte buffer
constexpr std::int32_t kNoGame = 0;
constexpr std::int32_t kLastJoinButton = gaFEScreenNetworkGamesAI::kFirstJoinButton +
                                         gaFEScreenNetworkGamesAI::kJoinButtons - 1;
using gaFrontendScreenIds::kMultiplayerSelectScreen;
using gaFrontendScreenIds::kNetworkHostScreen;

// The machine's host name, upper-cased; "" when the transport has none.
std::string upperHostName()
{
    const char* name = enNetTransportService::instance().getTransport().localHostName();
    std::string upper = name != nullptr ? std::string(name).substr(0, kHostNameLimit) : std::string();
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string joinName(const char* prefix, std::int32_t game)
{
    return prefix + std::to_string(game);
}

// Sets the selected car, course and game type to -1 so that no earlier selection carries over into
// the new game. The caller requests the lobby afterwards.
void hostGame()
{
    gaRaceData& race = gaRaceData::instance();
    race.setNetworkSelectedCar(-1);
    race.setNetworkSelectedCourse(-1);
    race.setNetworkSelectedGameType(-1);
    race.setNetworkSyncState(gaNetworkScreenTools::kHosting);
    race.setNetworkGameToken(getInt(kOwnAddressKey));
}
} // namespace

gaFEScreenNetworkGamesAI::gaFEScreenNetworkGamesAI() : enAI(enName(kClassName))
{
}

gaFEScreenNetworkGamesAI::~gaFEScreenNetworkGamesAI() = default;

std::unique_ptr<enAI> gaFEScreenNetworkGamesAI::create() const
{
    return std::make_unique<gaFEScreenNetworkGamesAI>();
}

void gaFEScreenNetworkGamesAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    gaRaceData& race = gaRaceData::instance();
    const std::string hostName = upperHostName();
    // The host name is just a default: a player name already defined in the broker is kept, and an
    // empty host name changes nothing.
    if (!enBroker::instance().isDefined(enName(kPlayer1NameKey)) && !hostName.empty())
        race.setPlayer1Name(hostName.c_str());
    race.setNetworkBrowse(true);
    // Leaves whatever game this machine was in before: a token of 0 belongs to no game.
    race.setNetworkSyncState(gaNetworkScreenTools::kNotInGame);
    race.setNetworkGameToken(kNoGame);
    setInt(kGameSelectedKey, 0);
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(kHostButton);
    gaNetworkManager& manager = gaNetworkManager::instance();
    // Peers known from before are dropped ahead of the broadcast and the first list, so a game
    // from an earlier visit doesn't show up.
    manager.clearPeers();
    manager.broadcastKeepAlive();
    setTextList(kListKey, {{kBrowserTexts, kNoGamesText}});
    rebuildGameList();
}

// Takes a peer as a game when it is hosting and its token isn't 0. The first such peer becomes
// game 1, with the first caption and button 3, the second game 2 with button 4. Captions of games
// that are gone aren't erased here; updateNavigation hides their buttons instead.
void gaFEScreenNetworkGamesAI::rebuildGameList()
{
    m_gameTokens.clear();
    for (const gaNetworkPeer* peer : gaNetworkScreenTools::livePeers())
    {
        if (peer->syncState != gaNetworkScreenTools::kHosting || peer->gameToken == kNoGame)
            continue;
        m_gameTokens.push_back(peer->gameToken);
        const auto game = static_cast<std::int32_t>(m_gameTokens.size());
        if (game <= kJoinButtons)
            setText(joinName(kJoinCaptionPrefix, game).c_str(), peer->name);
    }
}

// Links the host button and the shown join buttons into a ring. With two games, down leads from 2
// to 3 to 4 and back to 2, and up runs the other way; left and right stay on the same button.
void gaFEScreenNetworkGamesAI::updateNavigation()
{
    // Only the first four games have a button.
    const std::int32_t shown = std::min(getGameCount(), kJoinButtons);
    // When the list has shrunk, the active control moves to the last button still shown. With
    // button 6 active and two games left, 6 - 2 = 4 is more than 2, so button 4 becomes active.
    if (enUIBrokerAccess::instance().getActive() - kHostButton > shown)
        m_controller->setActiveControl(shown + kHostButton);
    if (gaFrontendStandardButtonAI* host = gaNetworkScreenTools::button(kHostEntity))
    {
        if (shown > 0)
            host->setNavigation(shown + kHostButton, kHostButton, kFirstJoinButton, kHostButton);
        else
            host->setNavigation(kHostButton, kHostButton, kHostButton, kHostButton);
    }
    for (std::int32_t game = 1; game <= kJoinButtons; ++game)
    {
        gaFrontendStandardButtonAI* join = gaNetworkScreenTools::button(joinName(kJoinPrefix, game).c_str());
        if (join == nullptr)
            continue;
        const std::int32_t id = kFirstJoinButton + game - 1;
        const std::int32_t up = game == 1 ? kHostButton : id - 1;
        const std::int32_t down = game < shown && id < kLastJoinButton ? id + 1 : kHostButton;
        join->setNavigation(up, id, down, id);
        join->setVisible(game <= shown);
    }
    // The panel shows just while no game is listed.
    show2d(kPanelEntity, shown == 0);
}

// Goes by the active control, so button 3 gives index 0 in m_gameTokens. The flag is cleared
// first, so a refused join isn't tried again in the next update.
void gaFEScreenNetworkGamesAI::joinSelectedGame()
{
    m_joinPending = false;
    const std::int32_t game = enUIBrokerAccess::instance().getActive() - kFirstJoinButton;
    // Also catches the host button, which gives -1; either case would read outside m_gameTokens.
    if (game < 0 || game >= getGameCount())
        return; // the game went away in this very update
    gaRaceData& race = gaRaceData::instance();
    // Both values have to be in place before the lobby opens, since it tells host from client by
    // the token.
    race.setNetworkSyncState(gaNetworkScreenTools::kInLobby);
    race.setNetworkGameToken(m_gameTokens[static_cast<std::size_t>(game)]);
    m_controller->requestChange(kNetworkHostScreen);
}

void gaFEScreenNetworkGamesAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    // Works from the list of the previous update or of start, so the buttons follow a change in
    // the peers one update later.
    updateNavigation();
    if (m_joinPending)
    {
        joinSelectedGame();
        return;
    }
    // Rebuilt before input is processed, so a join is checked against the current peers even if
    // the buttons still show the older list.
    rebuildGameList();
    const std::int32_t result = m_controller->process(true);
    if (result == kHostButton)
    {
        hostGame();
        m_controller->requestChange(kNetworkHostScreen);
    }
    else if (result >= kFirstJoinButton && result <= kLastJoinButton)
    {
        m_joinPending = true;
        joinSelectedGame();
    }
    else if (result == Controller::kBack)
    {
        // Browsing is switched off just on the way back; the lobby needs it on and sets it again
        // itself.
        gaRaceData::instance().setNetworkBrowse(false);
        m_controller->requestChange(kMultiplayerSelectScreen);
    }
}
