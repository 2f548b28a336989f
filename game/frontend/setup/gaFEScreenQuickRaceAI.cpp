#include "game/frontend/setup/gaFEScreenQuickRaceAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "game/frontend/menus/gaFEScreenMainMenuAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/frontend/setup/gaFrontendSetupPages.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/modes/gaChallengeMode.h"
#include "game/race/modes/gaKorlanChampionship.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/player/gaRaceLineUp.h"

#include <algorithm>

namespace
{
using namespace gaFrontendScreenTools;
using QuickRaceController = gaFrontendScreenController;

constexpr const char* kQuickRaceCarModelKey = "Frontend/VehicleSelect/CarModel";
constexpr const char* kCarModel2Key = "Frontend/VehicleSelect/CarModel2";
constexpr const char* kQuickRaceVehiclePlayerKey = "Frontend/VehicleSelect/PlayerID";
constexpr const char* kQuickRaceVehicleKey = "Frontend/QuickRace/CurrentVehicleString";
constexpr const char* kQuickRaceVehicle2Key = "Frontend/QuickRace/CurrentVehicle2String";
constexpr const char* kQuickRaceRaceKey = "Frontend/QuickRace/CurrentRaceString";
constexpr const char* kQuickRaceModeKey = "Frontend/QuickRace/CurrentModeString";
constexpr const char* kQuickRaceGhostKey = "Frontend/QuickRace/GhostTypeString";
constexpr const char* kQuickRaceOpponentsKey = "Frontend/QuickRace/NumOpponentsString";
constexpr const char* kQuickRaceDifficultyKey = "Frontend/QuickRace/DifficultyLevelString";
constexpr const char* kQuickRaceCountdownKey = "Frontend/QuickRace/CountdownDifficultyLevelString";
constexpr const char* kQuickRaceLogoKey = "Frontend/QuickRace/LogoImageID";
constexpr const char* kQuickRaceFlagKey = "Frontend/QuickRace/FlagImageID";

constexpr std::int32_t kQuickRacePractice = 1;
constexpr std::int32_t kRace = 2;
constexpr std::int32_t kQuickRaceCheckpoint = 3;

// Texts.
constexpr std::int32_t kQuickRacePlayerTexts = 86;
constexpr std::int32_t kQuickRacePlayer1 = 3;
constexpr std::int32_t kQuickRacePlayer2 = 4;
constexpr std::int32_t kQuickRaceCarNames = 53;
constexpr std::int32_t kQuickRaceRaceNames = 78;
constexpr std::int32_t kQuickRaceLabels = 28;
constexpr std::int32_t kQuickRaceModeLabel = 1;
constexpr std::int32_t kOpponentsLabel = 3;
constexpr std::int32_t kQuickRaceDifficultyLabel = 4;
constexpr std::int32_t kQuickRaceModeNames = 62;
constexpr std::int32_t kQuickRaceCountWords = 64;
constexpr std::int32_t kQuickRaceDifficultyWords = 65;
constexpr const char* kQuickRaceSeparator = " - ";

// Race numbers and their pictures.
constexpr std::int32_t kQuickRaceFirstCupRace = 10;
constexpr std::int32_t kQuickRaceRacesPerCup = 3;
constexpr std::int32_t kFirstChallengeRace = 25;
constexpr std::int32_t kQuickRaceFirstInvitationRace = 36;
constexpr std::int32_t kQuickRaceInvitationLogo = 12;

// Results and screens.
constexpr std::int32_t kQuickRaceStart = 1;
constexpr std::int32_t kMode = 2;
constexpr std::int32_t kTrack = 3;
constexpr std::int32_t kCar1 = 4;
constexpr std::int32_t kQuickRaceSetup1 = 5;
constexpr std::int32_t kCar2 = 6;
constexpr std::int32_t kQuickRaceSetup2 = 7;
constexpr std::int32_t kQuickRaceLoadingScreen = 10;
constexpr std::int32_t kModeSelectScreen = 28;
constexpr std::int32_t kQuickRaceRaceSelectScreen = 9;
constexpr std::int32_t kQuickRaceVehicleSelectScreen = 6;

// The stored choices are data: a quick race has one to three opponents and
// one of three difficulties.
constexpr std::int32_t kFewestOpponents = 1;
constexpr std::int32_t kMostOpponents = 3;
constexpr std::int32_t kEasiest = 0;
constexpr std::int32_t kHardest = 2;
} // namespace

gaFEScreenQuickRaceAI::gaFEScreenQuickRaceAI() : enAI(enName(kClassName))
{
}

gaFEScreenQuickRaceAI::~gaFEScreenQuickRaceAI() = default;

std::unique_ptr<enAI> gaFEScreenQuickRaceAI::create() const
{
    return std::make_unique<gaFEScreenQuickRaceAI>();
}

std::int32_t gaFEScreenQuickRaceAI::savedMode()
{
    const std::int32_t mode = gaFrontendSettings::instance().getQuickRaceMode();
    return mode >= kQuickRacePractice && mode <= kQuickRaceCheckpoint ? mode : kQuickRacePractice;
}

std::int32_t gaFEScreenQuickRaceAI::savedOpponents()
{
    return std::clamp(gaFrontendSettings::instance().getQuickRaceNumOpponents(), kFewestOpponents, kMostOpponents);
}

std::int32_t gaFEScreenQuickRaceAI::savedDifficulty()
{
    return std::clamp(gaFrontendSettings::instance().getQuickRaceDifficulty(), kEasiest, kHardest);
}

std::int32_t gaFEScreenQuickRaceAI::savedCountdownDifficulty()
{
    return std::clamp(gaFrontendSettings::instance().getQuickRaceCountdownDifficulty(), kEasiest, kHardest);
}

std::int32_t gaFEScreenQuickRaceAI::logoOfRace(std::int32_t race)
{
    if (race <= gaKorlanChampionship::kLastLeg)
        return 0;
    if (race < kFirstChallengeRace)
        return (race - kQuickRaceFirstCupRace) / kQuickRaceRacesPerCup + 1;
    if (race < kQuickRaceFirstInvitationRace)
        return gaChallengeMode::instance().logoImage(race - kFirstChallengeRace);
    return kQuickRaceInvitationLogo;
}

std::int32_t gaFEScreenQuickRaceAI::flagOfRace(std::int32_t race)
{
    // The number comes from a save or a peer: one past the table names no
    // flag and must not overflow.
    return race > gaKorlanChampionship::kLastLeg && race < gaPlayerState::kRaceCount ? race + 1 : race;
}

void gaFEScreenQuickRaceAI::start(enEntity&)
{
    m_controller = std::make_unique<QuickRaceController>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == QuickRaceController::kNothing)
        m_controller->setActiveControl(1);
    gaFrontendSetupPages::storePending();
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    settings.setInQuickRaceMode(true);
    // A mode of 0, or one no screen offers, is written back as practice.
    if (settings.getQuickRaceMode() != savedMode())
        settings.setQuickRaceMode(savedMode());
    setInt(kQuickRaceCarModelKey, settings.getQuickRaceCar(0));
    setInt(kCarModel2Key, settings.getQuickRaceCar(1));
    refresh();
}

void gaFEScreenQuickRaceAI::refresh()
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    const std::int32_t car0 = settings.getQuickRaceCar(0);
    if (settings.getSplitScreen())
    {
        setText(kQuickRaceVehicleKey, text(kQuickRacePlayerTexts, kQuickRacePlayer1) + kQuickRaceSeparator + text(kQuickRaceCarNames, car0));
        setText(kQuickRaceVehicle2Key,
                text(kQuickRacePlayerTexts, kQuickRacePlayer2) + kQuickRaceSeparator + text(kQuickRaceCarNames, settings.getQuickRaceCar(1)));
    }
    else
        setText(kQuickRaceVehicleKey, text(kQuickRaceCarNames, car0));

    const std::int32_t track = settings.getQuickRaceTrack();
    setText(kQuickRaceRaceKey, text(kQuickRaceRaceNames, track));
    setInt(kQuickRaceLogoKey, logoOfRace(track));
    setInt(kQuickRaceFlagKey, flagOfRace(track));

    const std::int32_t mode = savedMode();
    setText(kQuickRaceModeKey, text(kQuickRaceLabels, kQuickRaceModeLabel) + kQuickRaceSeparator + text(kQuickRaceModeNames, mode == kQuickRacePractice ? 0 : mode));
    for (const char* key : {kQuickRaceGhostKey, kQuickRaceOpponentsKey, kQuickRaceDifficultyKey, kQuickRaceCountdownKey})
        setText(key, std::string());
    if (mode == kRace)
    {
        setText(kQuickRaceOpponentsKey, text(kQuickRaceLabels, kOpponentsLabel) + kQuickRaceSeparator +
                                   text(kQuickRaceCountWords, savedOpponents() - 1));
        setText(kQuickRaceDifficultyKey, text(kQuickRaceLabels, kQuickRaceDifficultyLabel) + kQuickRaceSeparator +
                                    text(kQuickRaceDifficultyWords, savedDifficulty()));
    }
    else if (mode == kQuickRaceCheckpoint)
        setText(kQuickRaceCountdownKey, text(kQuickRaceLabels, kQuickRaceDifficultyLabel) + kQuickRaceSeparator +
                                   text(kQuickRaceDifficultyWords, savedCountdownDifficulty()));
}

void gaFEScreenQuickRaceAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    const std::int32_t result = m_controller->process(true);
    switch (result)
    {
    case kQuickRaceStart:
        writeRaceSetup();
        m_controller->requestChange(kQuickRaceLoadingScreen);
        break;
    case kMode: m_controller->requestChange(kModeSelectScreen); break;
    case kTrack: m_controller->requestChange(kQuickRaceRaceSelectScreen); break;
    case kCar1:
        setInt(kQuickRaceVehiclePlayerKey, 0);
        m_controller->requestChange(kQuickRaceVehicleSelectScreen);
        break;
    case kCar2:
        setInt(kQuickRaceVehiclePlayerKey, 1);
        m_controller->requestChange(kQuickRaceVehicleSelectScreen);
        break;
    case kQuickRaceSetup1:
    case kQuickRaceSetup2:
    {
        gaFrontendSettings& settings = gaFrontendSettings::instance();
        gaRaceData::instance().setCarId(0, settings.getQuickRaceCar(0));
        gaRaceData::instance().setCarId(1, settings.getQuickRaceCar(1));
        gaFrontendSetupPages::open(result == kQuickRaceSetup1 ? 0 : 1, *m_controller);
        break;
    }
    case QuickRaceController::kBack:
        gaFrontendSettings::instance().setInQuickRaceMode(false);
        m_controller->requestChange(gaFEScreenMainMenuAI::kScreen);
        break;
    default: break;
    }
}

void gaFEScreenQuickRaceAI::writeRaceSetup()
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    gaRaceData& race = gaRaceData::instance();
    const gaPlayerState& state = gaPlayerState::instance();
    const bool split = settings.getSplitScreen();
    const std::int32_t players = split ? 2 : 1;
    for (std::int32_t player = 0; player < players; ++player)
    {
        const std::int32_t car = settings.getQuickRaceCar(player);
        race.setCarId(player, car);
        race.setCarClass(player, state.getCarClass(car));
    }
    const std::int32_t track = settings.getQuickRaceTrack();
    race.setRaceId(track);
    race.setRaceName(state.getRaceEntry(track).scene.c_str());
    const std::int32_t mode = savedMode();
    race.setRaceType(mode);
    race.setGhostType(settings.getQuickRaceGhost());
    const std::int32_t opponents = savedOpponents();
    race.setNumCars(opponents + 1);
    race.setDifficultyLevel(mode == kQuickRaceCheckpoint ? savedCountdownDifficulty() : savedDifficulty() + 1);
    if (mode == kQuickRacePractice)
        return;
    const std::int32_t car0 = settings.getQuickRaceCar(0);
    gaRaceLineUp::instance().buildQuickRace(players, split ? opponents - 1 : opponents, state.getCarClass(car0),
                                            car0, split ? settings.getQuickRaceCar(1) : -1);
}
