#include "game/frontend/network/gaFEScreenNetworkHostAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "game/frontend/network/gaNetworkLobbyRows.h"
#include "game/frontend/network/gaNetworkScreenTools.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/network/play/gaNetworkPeer.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"

namespace
{
using namespace gaFrontendScreenTools;
using NetworkHostController = gaFrontendScreenController;

constexpr const char* kChosenCarKey = "Frontend/Network/Car0";
constexpr const char* kChosenTrackKey = "Frontend/Network/Track";
constexpr const char* kNetworkHostCarModelKey = "Frontend/VehicleSelect/CarModel";
constexpr const char* kNetworkHostVehiclePlayerKey = "Frontend/VehicleSelect/PlayerID";
constexpr const char* kTitleKey = "Frontend/NetworkHost/TitleText";
constexpr const char* kNetworkHostMakerKey = "Frontend/NetworkHost/CurrentManufacturerString";
constexpr const char* kNetworkHostVehicleKey = "Frontend/NetworkHost/CurrentVehicleString";
constexpr const char* kNetworkHostRaceKey = "Frontend/NetworkHost/CurrentRaceString";
constexpr const char* kNetworkHostModeKey = "Frontend/NetworkHost/CurrentModeString";
constexpr const char* kNetworkHostGhostKey = "Frontend/NetworkHost/GhostTypeString";
constexpr const char* kNetworkHostOpponentsKey = "Frontend/NetworkHost/NumOpponentsString";
constexpr const char* kNetworkHostDifficultyKey = "Frontend/NetworkHost/DifficultyLevelString";
constexpr const char* kNetworkHostCountdownKey = "Frontend/NetworkHost/CountdownDifficultyLevelString";
constexpr const char* kNetworkHostLogoKey = "Frontend/NetworkHost/LogoImageID";
constexpr const char* kNetworkHostFlagKey = "Frontend/NetworkHost/FlagImageID";
constexpr const char* kNetworkHostPlayerNameKey = "Settings/Player1Name";
constexpr const char* kSyncStateKey = "Network/SyncState";
constexpr const char* kListingServiceKey = "Internet/GameSpy/Active";
constexpr const char* kQuitKey = "Game/Quit";
constexpr const char* kStartRace = "StartRace";
constexpr const char* kChangeVehicle = "ChangeVehicle";
constexpr const char* kChangeRace = "ChangeRace";
constexpr const char* kChangeMode = "ChangeMode";
constexpr const char* kNetworkHostSeparator = " - ";

constexpr std::int32_t kHostTitle = 32;
constexpr std::int32_t kClientTitle = 28;
constexpr std::int32_t kNetworkHostLabels = 33;
constexpr std::int32_t kNetworkHostModeLabel = 1;
constexpr std::int32_t kNetworkHostDifficultyLabel = 4;
constexpr std::int32_t kTypeLabels = 68;
constexpr std::int32_t kTypeLabel = 2;
constexpr std::int32_t kNetworkHostModeNames = 66;
constexpr std::int32_t kNetworkHostDifficultyWords = 65;
constexpr std::int32_t kNetworkHostCheckpointWords = 67;

constexpr std::int32_t kStartButton = 1;
constexpr std::int32_t kVehicleButton = 2;
constexpr std::int32_t kRaceButton = 3;
constexpr std::int32_t kModeButton = 4;
constexpr std::int32_t kNetworkHostNoCar = -1;
constexpr std::int32_t kNetworkHostFirstNetworkType = 9;
constexpr std::int32_t kLastNetworkType = 13;
constexpr std::int32_t kCheckpointType = 10;
constexpr std::int32_t kRocksType = 11;
constexpr std::int32_t kNetworkHostModeShift = 4;
constexpr std::int32_t kDifficultyMask = 15;

constexpr std::int32_t kNetworkHostLoadingScreen = 10;
constexpr std::int32_t kNetworkHostVehicleSelectScreen = 6;
constexpr std::int32_t kNetworkHostRaceSelectScreen = 9;
constexpr std::int32_t kNetworkOptionsScreen = 35;
constexpr std::int32_t kNetworkHostNetworkGamesScreen = 21;

// The car chosen in the vehicle select; none before the first choice.
std::int32_t chosenCar()
{
    return enBroker::instance().isDefined(enName(kChosenCarKey)) ? getInt(kChosenCarKey) : kNetworkHostNoCar;
}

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
    m_controller = std::make_unique<NetworkHostController>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == NetworkHostController::kNothing)
        m_controller->setActiveControl(kStartButton);
    gaFrontendSettings::instance().setInQuickRaceMode(true);
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t car = chosenCar();
    race.setNetworkSelectedCar(car);
    race.setNetworkSelectedCourse(getInt(kChosenTrackKey));
    const std::int32_t type = race.getRaceType();
    if (type < kNetworkHostFirstNetworkType || type > kLastNetworkType)
        race.setRaceType(kNetworkHostFirstNetworkType);
    setInt(kNetworkHostCarModelKey, car);
    const bool host = race.isGameTokenIpAddress();
    race.setNetworkSyncState(host ? gaNetworkScreenTools::kHosting : gaNetworkScreenTools::kInLobby);
    setText(kTitleKey, text(host ? kHostTitle : kClientTitle, 0));
    race.setNetworkBrowse(true);
    gaNetworkManager::instance().resetFinishState();
    m_rows = std::make_unique<gaNetworkLobbyRows>();
    m_waiting = false;
    writeTexts();
}

void gaFEScreenNetworkHostAI::writeTexts()
{
    gaNetworkScreenTools::writeCarAndRace({kNetworkHostMakerKey, kNetworkHostVehicleKey, kNetworkHostRaceKey, kNetworkHostLogoKey, kNetworkHostFlagKey});
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t type = race.getRaceType();
    const std::int32_t param = race.getRaceParam();
    const std::int32_t checkpoint = param >> kNetworkHostModeShift;
    const std::int32_t countdown = param & kDifficultyMask;
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    settings.setNetworkCheckpointMode(checkpoint);
    settings.setQuickRaceCountdownDifficulty(countdown);
    setText(kNetworkHostModeKey, text(kNetworkHostLabels, kNetworkHostModeLabel) + kNetworkHostSeparator + text(kNetworkHostModeNames, type - kNetworkHostFirstNetworkType));
    for (const char* key : {kNetworkHostGhostKey, kNetworkHostOpponentsKey, kNetworkHostDifficultyKey, kNetworkHostCountdownKey})
        setText(key, std::string());
    if (type == kCheckpointType || type == kRocksType)
    {
        setText(kNetworkHostCountdownKey, text(kNetworkHostLabels, kNetworkHostDifficultyLabel) + kNetworkHostSeparator + text(kNetworkHostDifficultyWords, countdown));
        setText(kNetworkHostOpponentsKey, text(kTypeLabels, kTypeLabel) + kNetworkHostSeparator + text(kNetworkHostCheckpointWords, checkpoint));
    }
}

void gaFEScreenNetworkHostAI::showRows()
{
    gaRaceData& race = gaRaceData::instance();
    m_rows->fill(0, race.getNetworkSelectedCar(), getText(kNetworkHostPlayerNameKey),
                 getInt(kSyncStateKey) == gaNetworkScreenTools::kReady);
    for (int row = 1; row < gaNetworkLobbyRows::kRows; ++row)
        m_rows->hide(row);
    int row = 1;
    for (const gaNetworkPeer* peer : gaNetworkScreenTools::peersOfGame(race.getNetworkGameToken()))
    {
        if (row >= gaNetworkLobbyRows::kRows)
            break;
        if (!isRowState(peer->syncState))
            continue;
        m_rows->fill(row, peer->chosenCar, peer->name, peer->syncState == gaNetworkScreenTools::kReady);
        ++row;
    }
}

void gaFEScreenNetworkHostAI::waitForHost()
{
    gaRaceData& race = gaRaceData::instance();
    race.setNetworkSyncState(gaNetworkScreenTools::kReady);
    const std::int32_t token = race.getNetworkGameToken();
    if (gaNetworkScreenTools::hostIsStarting(token))
        m_controller->requestChange(kNetworkHostLoadingScreen);
    const bool hostHeard = gaNetworkScreenTools::hostOfGame(token) != nullptr;
    if (!hostHeard)
    {
        race.setNetworkSyncState(gaNetworkScreenTools::kInLobby);
        m_waiting = false;
    }
    gaNetworkScreenTools::enable(kStartRace, !hostHeard);
    gaNetworkScreenTools::enable(kChangeVehicle, !hostHeard);
}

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
        const std::int32_t car = race.getNetworkSelectedCar();
        race.setCarId(0, car);
        race.setCarWheelType(0, gaPlayerState::instance().getCarName(car));
        if (host)
            m_controller->requestChange(kNetworkHostLoadingScreen);
        else
            m_waiting = true;
        break;
    }
    case kVehicleButton:
        setInt(kNetworkHostVehiclePlayerKey, 0);
        m_controller->requestChange(kNetworkHostVehicleSelectScreen);
        break;
    case kRaceButton: m_controller->requestChange(kNetworkHostRaceSelectScreen); break;
    case kModeButton: m_controller->requestChange(kNetworkOptionsScreen); break;
    case NetworkHostController::kBack:
        gaFrontendSettings::instance().setInQuickRaceMode(false);
        if (getBool(kListingServiceKey))
            setBool(kQuitKey, true); // a game from the internet listing ends with the program
        else
            m_controller->requestChange(kNetworkHostNetworkGamesScreen);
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
    if (m_waiting)
    {
        waitForHost();
        return;
    }
    const bool host = gaRaceData::instance().isGameTokenIpAddress();
    enableButtons(host);
    act(m_controller->process(true), host);
}
