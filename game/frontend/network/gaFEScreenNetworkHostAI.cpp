/*
 * Runs the lobby from the shared race data and the list of network peers. Start settles the role,
 * the car, the track and a valid race type; after that each update rewrites the texts and the rows
 * before it deals with buttons. The role follows from the game token, not from a member, and
 * decides which buttons work and what the start button does. A client that presses start sets
 * m_waiting, and from then on waitForHost takes the place of button handling until the host starts
 * the race or is no longer heard.
 */
#include "game/frontend/network/gaFEScreenNetworkHostAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "game/frontend/network/gaNetworkLobbyRows.h"
#include "game/frontend/network/gaNetworkScreenTools.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/network/play/gaNetworkPeer.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kChosenCarKey = "Frontend/Network/Car0";
constexpr const char* kChosenTrackKey = "Frontend/Network/Track";
using gaFrontendSharedNames::kCarModelKey;
using gaFrontendSharedNames::kVehiclePlayerKey;
constexpr const char* kTitleKey = "Frontend/NetworkHost/TitleText";
using gaFrontendSharedNames::kMakerKey;
using gaFrontendSharedNames::kVehicleKey;
constexpr const char* kNetworkHostRaceKey = "Frontend/NetworkHost/CurrentRaceString";
constexpr const char* kModeKey = "Frontend/NetworkHost/CurrentModeString";
constexpr const char* kGhostKey = "Frontend/NetworkHost/GhostTypeString";
constexpr const char* kOpponentsKey = "Frontend/NetworkHost/NumOpponentsString";
constexpr const char* kDifficultyKey = "Frontend/NetworkHost/DifficultyLevelString";
constexpr const char* kCountdownKey = "Frontend/NetworkHost/CountdownDifficultyLevelString";
constexpr const char* kNetworkHostLogoKey = "Frontend/NetworkHost/LogoImageID";
using gaFrontendSharedNames::kFlagKey;
using gaFrontendSharedNames::kPlayer1NameKey;
constexpr const char* kSyncStateKey = "Network/SyncState";
constexpr const char* kListingServiceKey = "Internet/GameSpy/Active";
constexpr const char* kQuitKey = "Game/Quit";
constexpr const char* kStartRace = "StartRace";
constexpr const char* kChangeVehicle = "ChangeVehicle";
constexpr const char* kChangeRace = "ChangeRace";
constexpr const char* kChangeMode = "ChangeMode";
using gaFrontendSharedNames::kSeparator;

constexpr std::int32_t kHostTitle = 32;
constexpr std::int32_t kClientTitle = 28;
constexpr std::int32_t kLabels = 33;
using gaFrontendSharedNames::kModeLabel;
using gaFrontendSharedNames::kDifficultyLabel;
constexpr std::int32_t kTypeLabels = 68;
constexpr std::int32_t kTypeLabel = 2;
using gaFrontendSharedNames::kModeNames;
using gaFrontendSharedNames::kDifficultyWords;
using gaFrontendSharedNames::kCheckpointWords;

constexpr std::int32_t kStartButton = 1;
constexpr std::int32_t kVehicleButton = 2;
constexpr std::int32_t kRaceButton = 3;
constexpr std::int32_t kModeButton = 4;
using gaFrontendSharedNames::kNoCar;
using gaFrontendSharedNames::kFirstNetworkType;
constexpr std::int32_t kLastNetworkType = 13;
constexpr std::int32_t kCheckpointType = 10;
constexpr std::int32_t kRocksType = 11;
using gaFrontendSharedNames::kModeShift;
constexpr std::int32_t kDifficultyMask = 15;

using gaFrontendScreenIds::kLoadingScreen;
using gaFrontendScreenIds::kVehicleSelectScreen;
using gaFrontendScreenIds::kRaceSelectScreen;
constexpr std::int32_t kNetworkOptionsScreen = 35;
using gaFrontendScreenIds::kNetworkGamesScreen;

// The car chosen in the vehicle select; none before the first choice.
std::int32_t chosenCar()
{
    return enBroker::instance().isDefined(enName(kChosenCarKey)) ? getInt(kChosenCarKey) : kNoCar;
}

// The states in which a machine gets a row. A peer with the right token in another state, such as
// kNotInGame, is left out by showRows.
bool isRowState(std::int32_t state)
{
    return state == gaNetworkScreenTools::kHosting || state == gaNetworkScreenTools::kInLobby ||
           state == gaNetworkScreenTools::kReady || state == gaNetworkScreenTools::kStarting;
}
} // namespace

gaFEScreenNetworkHostAI::gaFEScreenNetworkHostAI() : enAI(enName(kClassName))
{
}

gaFEScreenNetworkHostAI::~gaFEScreenNetworkHostAI() = default;

std::unique_ptr<enAI> gaFEScreenNetworkHostAI::create() const
{
    return std::make_unique<gaFEScreenNetworkHostAI>();
}

void gaFEScreenNetworkHostAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(kStartButton);
    // Stays set while the player visits the vehicle, race or mode screens; act clears it on the
    // way back out of the lobby.
    gaFrontendSettings::instance().setInQuickRaceMode(true);
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t car = chosenCar();
    race.setNetworkSelectedCar(car);
    race.setNetworkSelectedCourse(getInt(kChosenTrackKey));
    // writeTexts subtracts kFirstNetworkType to index the mode names, so a lower type would give a
    // negative index. A type outside the range, such as 14, is replaced by the first network type
    // before that happens.
    const std::int32_t type = race.getRaceType();
    if (type < kFirstNetworkType || type > kLastNetworkType)
        race.setRaceType(kFirstNetworkType);
    setInt(kCarModelKey, car);
    // The browser stored this machine's own address to host and the other machine's to join, so
    // the token alone gives the role. The sync state is set again at each start, so a client
    // coming back from the vehicle select is in the lobby but not ready.
    const bool host = race.isGameTokenIpAddress();
    race.setNetworkSyncState(host ? gaNetworkScreenTools::kHosting : gaNetworkScreenTools::kInLobby);
    setText(kTitleKey, text(host ? kHostTitle : kClientTitle, 0));
    race.setNetworkBrowse(true);
    gaNetworkManager::instance().resetFinishState();
    m_rows = std::make_unique<gaNetworkLobbyRows>();
    // The wait doesn't carry over a restart of the screen: a client has to press start again to be
    // ready.
    m_waiting = false;
    writeTexts();
}

// Runs at start and in every update, so the texts follow the race data while the lobby is open. It
// writes settings as well as texts.
void gaFEScreenNetworkHostAI::writeTexts()
{
    gaNetworkScreenTools::writeCarAndRace({kMakerKey, kVehicleKey, kNetworkHostRaceKey, kNetworkHostLogoKey, kFlagKey});
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t type = race.getRaceType();
    const std::int32_t param = race.getRaceParam();
    // The race parameter packs two values, as storeValues in gaFEScreenNetworkOptionsAI builds it:
    // the checkpoint mode from bit kModeShift upwards and the countdown difficulty in the lowest
    // four bits. Low bits 0010 give a difficulty of 2.
    const std::int32_t checkpoint = param >> kModeShift;
    const std::int32_t countdown = param & kDifficultyMask;
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    // Copied into the settings because the network options screen loads its checkpoint choice from
    // there and so opens with the value of this game.
    settings.setNetworkCheckpointMode(checkpoint);
    settings.setQuickRaceCountdownDifficulty(countdown);
    setText(kModeKey, text(kLabels, kModeLabel) + kSeparator + text(kModeNames, type - kFirstNetworkType));
    // All four are emptied first, since just two are filled below and for two race types alone;
    // otherwise the words of an earlier type would stay.
    for (const char* key : {kGhostKey, kOpponentsKey, kDifficultyKey, kCountdownKey})
        setText(key, std::string());
    if (type == kCheckpointType || type == kRocksType)
    {
        setText(kCountdownKey, text(kLabels, kDifficultyLabel) + kSeparator + text(kDifficultyWords, countdown));
        // The checkpoint mode is shown in the text that is keyed for the number of opponents.
        setText(kOpponentsKey, text(kTypeLabels, kTypeLabel) + kSeparator + text(kCheckpointWords, checkpoint));
    }
}

// Row 0 is this machine, filled from its own data. The other rows are hidden first and then filled
// from the top with peers that have the same game token, so a machine that has left doesn't keep
// its row and no gap stays between the rest.
void gaFEScreenNetworkHostAI::showRows()
{
    gaRaceData& race = gaRaceData::instance();
    m_rows->fill(0, race.getNetworkSelectedCar(), getText(kPlayer1NameKey),
                 getInt(kSyncStateKey) == gaNetworkScreenTools::kReady);
    for (int row = 1; row < gaNetworkLobbyRows::kRows; ++row)
        m_rows->hide(row);
    int row = 1;
    for (const gaNetworkPeer* peer : gaNetworkScreenTools::peersOfGame(race.getNetworkGameToken()))
    {
        if (row >= gaNetworkLobbyRows::kRows)
            break;
        // A skipped peer uses up no row, because the row number advances after a fill.
        if (!isRowState(peer->syncState))
            continue;
        m_rows->fill(row, peer->chosenCar, peer->name, peer->syncState == gaNetworkScreenTools::kReady);
        ++row;
    }
}

// Declares this client ready again in each update and looks at the host's state. A starting host
// leads to the loading screen; a host that is no longer heard ends the wait, puts the client back
// to kInLobby and lets the next update process buttons again.
void gaFEScreenNetworkHostAI::waitForHost()
{
    gaRaceData& race = gaRaceData::instance();
    race.setNetworkSyncState(gaNetworkScreenTools::kReady);
    const std::int32_t token = race.getNetworkGameToken();
    if (gaNetworkScreenTools::hostIsStarting(token))
        m_controller->requestChange(kLoadingScreen);
    const bool hostHeard = gaNetworkScreenTools::hostOfGame(token) != nullptr;
    if (!hostHeard)
    {
        race.setNetworkSyncState(gaNetworkScreenTools::kInLobby);
        m_waiting = false;
    }
    // Both buttons are off while the host is heard, so a ready client can't change its car, and
    // come back on in the same step in which the wait ends.
    gaNetworkScreenTools::enable(kStartRace, !hostHeard);
    gaNetworkScreenTools::enable(kChangeVehicle, !hostHeard);
}

// The host's start button depends on its peers being ready, while a client's stays on because
// pressing it just declares the client ready. Update calls this before it processes input, so a
// press meets the current state.
void gaFEScreenNetworkHostAI::enableButtons(bool host)
{
    if (host)
    {
        gaNetworkScreenTools::enable(
            kStartRace, gaNetworkScreenTools::everyPeerReady(gaRaceData::instance().getNetworkGameToken()));
        return;
    }
    gaNetworkScreenTools::enable(kChangeRace, false);
    gaNetworkScreenTools::enable(kChangeMode, false);
    gaNetworkScreenTools::enable(kStartRace, true);
}

void gaFEScreenNetworkHostAI::act(std::int32_t result, bool host)
{
    gaRaceData& race = gaRaceData::instance();
    switch (result)
    {
    case kStartButton:
    {
        // The car is fixed for player 0 here for both roles. A client needs it now, since
        // waitForHost goes to the loading screen without setting a car.
        const std::int32_t car = race.getNetworkSelectedCar();
        race.setCarId(0, car);
        race.setCarWheelType(0, gaPlayerState::instance().getCarName(car));
        if (host)
            m_controller->requestChange(kLoadingScreen);
        else
            m_waiting = true;
        break;
    }
    case kVehicleButton:
        setInt(kVehiclePlayerKey, 0);
        m_controller->requestChange(kVehicleSelectScreen);
        break;
    case kRaceButton: m_controller->requestChange(kRaceSelectScreen); break;
    case kModeButton: m_controller->requestChange(kNetworkOptionsScreen); break;
    case Controller::kBack:
        // Cleared for both ways out below, as neither stays in the lobby.
        gaFrontendSettings::instance().setInQuickRaceMode(false);
        if (getBool(kListingServiceKey))
            setBool(kQuitKey, true); // a game from the internet listing ends with the program
        else
            m_controller->requestChange(kNetworkGamesScreen);
        break;
    default: break;
    }
}

void gaFEScreenNetworkHostAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    writeTexts();
    showRows();
    // A waiting client processes no input at all, so back has no effect until the wait ends.
    if (m_waiting)
    {
        waitForHost();
        return;
    }
    const bool host = gaRaceData::instance().isGameTokenIpAddress();
    enableButtons(host);
    act(m_controller->process(true), host);
}
