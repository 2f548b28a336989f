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
using Controller = gaFrontendScreenController;

constexpr const char* kCarModelKey = "Frontend/VehicleSelect/CarModel";
constexpr const char* kCarModel2Key = "Frontend/VehicleSelect/CarModel2";
constexpr const char* kVehiclePlayerKey = "Frontend/VehicleSelect/PlayerID";
constexpr const char* kVehicleKey = "Frontend/QuickRace/CurrentVehicleString";
constexpr const char* kVehicle2Key = "Frontend/QuickRace/CurrentVehicle2String";
constexpr const char* kRaceKey = "Frontend/QuickRace/CurrentRaceString";
constexpr const char* kModeKey = "Frontend/QuickRace/CurrentModeString";
constexpr const char* kGhostKey = "Frontend/QuickRace/GhostTypeString";
constexpr const char* kOpponentsKey = "Frontend/QuickRace/NumOpponentsString";
constexpr const char* kDifficultyKey = "Frontend/QuickRace/DifficultyLevelString";
constexpr const char* kCountdownKey = "Frontend/QuickRace/CountdownDifficultyLevelString";
constexpr const char* kLogoKey = "Frontend/QuickRace/LogoImageID";
constexpr const char* kFlagKey = "Frontend/QuickRace/FlagImageID";

constexpr std::int32_t kPractice = 1;
constexpr std::int32_t kRace = 2;
constexpr std::int32_t kCheckpoint = 3;

// Texts.
constexpr std::int32_t kPlayerTexts = 86;
constexpr std::int32_t kPlayer1 = 3;
constexpr std::int32_t kPlayer2 = 4;
constexpr std::int32_t kCarNames = 53;
constexpr std::int32_t kRaceNames = 78;
constexpr std::int32_t kLabels = 28;
constexpr std::int32_t kModeLabel = 1;
constexpr std::int32_t kOpponentsLabel = 3;
constexpr std::int32_t kDifficultyLabel = 4;
constexpr std::int32_t kModeNames = 62;
constexpr std::int32_t kCountWords = 64;
constexpr std::int32_t kDifficultyWords = 65;
constexpr const char* kSeparator = " - ";

// Race numbers and their pictures.
constexpr std::int32_t kFirstCupRace = 10;
constexpr std::int32_t kRacesPerCup = 3;
constexpr std::int32_t kFirstChallengeRace = 25;
constexpr std::int32_t kFirstInvitationRace = 36;
constexpr std::int32_t kInvitationLogo = 12;

// Results and screens.
constexpr std::int32_t kStart = 1;
constexpr std::int32_t kMode = 2;
constexpr std::int32_t kTrack = 3;
constexpr std::int32_t kCar1 = 4;
constexpr std::int32_t kSetup1 = 5;
constexpr std::int32_t kCar2 = 6;
constexpr std::int32_t kSetup2 = 7;
constexpr std::int32_t kLoadingScreen = 10;
constexpr std::int32_t kModeSelectScreen = 28;
constexpr std::int32_t kRaceSelectScreen = 9;
constexpr std::int32_t kVehicleSelectScreen = 6;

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
    return mode >= kPractice && mode <= kCheckpoint ? mode : kPractice;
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
        return (race - kFirstCupRace) / kRacesPerCup + 1;
    if (race < kFirstInvitationRace)
        return gaChallengeMode::instance().logoImage(race - kFirstChallengeRace);
    return kInvitationLogo;
}

std::int32_t gaFEScreenQuickRaceAI::flagOfRace(std::int32_t race)
{
    // The number comes from a save or a peer: one past the table names no
    // flag and must not overflow.
    return race > gaKorlanChampionship::kLastLeg && race < gaPlayerState::kRaceCount ? race + 1 : race;
}

void gaFEScreenQuickRaceAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(1);
    gaFrontendSetupPages::storePending();
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    settings.setInQuickRaceMode(true);
    // A mode of 0, or one no screen offers, is written back as practice.
    if (settings.getQuickRaceMode() != savedMode())
        settings.setQuickRaceMode(savedMode());
    setInt(kCarModelKey, settings.getQuickRaceCar(0));
    setInt(kCarModel2Key, settings.getQuickRaceCar(1));
    refresh();
}

void gaFEScreenQuickRaceAI::refresh()
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    const std::int32_t car0 = settings.getQuickRaceCar(0);
    if (settings.getSplitScreen())
    {
        setText(kVehicleKey, text(kPlayerTexts, kPlayer1) + kSeparator + text(kCarNames, car0));
        setText(kVehicle2Key,
                text(kPlayerTexts, kPlayer2) + kSeparator + text(kCarNames, settings.getQuickRaceCar(1)));
    }
    else
        setText(kVehicleKey, text(kCarNames, car0));

    const std::int32_t track = settings.getQuickRaceTrack();
    setText(kRaceKey, text(kRaceNames, track));
    setInt(kLogoKey, logoOfRace(track));
    setInt(kFlagKey, flagOfRace(track));

    const std::int32_t mode = savedMode();
    setText(kModeKey, text(kLabels, kModeLabel) + kSeparator + text(kModeNames, mode == kPractice ? 0 : mode));
    for (const char* key : {kGhostKey, kOpponentsKey, kDifficultyKey, kCountdownKey})
        setText(key, std::string());
    if (mode == kRace)
    {
        setText(kOpponentsKey, text(kLabels, kOpponentsLabel) + kSeparator +
                                   text(kCountWords, savedOpponents() - 1));
        setText(kDifficultyKey, text(kLabels, kDifficultyLabel) + kSeparator +
                                    text(kDifficultyWords, savedDifficulty()));
    }
    else if (mode == kCheckpoint)
        setText(kCountdownKey, text(kLabels, kDifficultyLabel) + kSeparator +
                                   text(kDifficultyWords, savedCountdownDifficulty()));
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
    case kStart:
        writeRaceSetup();
        m_controller->requestChange(kLoadingScreen);
        break;
    case kMode: m_controller->requestChange(kModeSelectScreen); break;
    case kTrack: m_controller->requestChange(kRaceSelectScreen); break;
    case kCar1:
        setInt(kVehiclePlayerKey, 0);
        m_controller->requestChange(kVehicleSelectScreen);
        break;
    case kCar2:
        setInt(kVehiclePlayerKey, 1);
        m_controller->requestChange(kVehicleSelectScreen);
        break;
    case kSetup1:
    case kSetup2:
    {
        gaFrontendSettings& settings = gaFrontendSettings::instance();
        gaRaceData::instance().setCarId(0, settings.getQuickRaceCar(0));
        gaRaceData::instance().setCarId(1, settings.getQuickRaceCar(1));
        gaFrontendSetupPages::open(result == kSetup1 ? 0 : 1, *m_controller);
        break;
    }
    case Controller::kBack:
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
    race.setDifficultyLevel(mode == kCheckpoint ? savedCountdownDifficulty() : savedDifficulty() + 1);
    if (mode == kPractice)
        return;
    const std::int32_t car0 = settings.getQuickRaceCar(0);
    gaRaceLineUp::instance().buildQuickRace(players, split ? opponents - 1 : opponents, state.getCarClass(car0),
                                            car0, split ? settings.getQuickRaceCar(1) : -1);
}
