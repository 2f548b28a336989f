#include "game/frontend/setup/gaFEScreenRaceDetailsAI.h"

#include "game/frontend/setup/gaFEScreenQuickRaceAI.h"

#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/frontend/setup/gaFrontendSetupPages.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/modes/gaKorlanChampionship.h"
#include "game/race/player/gaPlayerState.h"

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kSureListKey = "Frontend/RaceDetails/SureList";
constexpr const char* kSureIndexKey = "Frontend/RaceDetails/SureIndex";
constexpr const char* kSurePopupKey = "Frontend/RaceDetails/SurePopup";
constexpr const char* kCarModelKey = "Frontend/VehicleSelect/CarModel";
constexpr const char* kKorlanClassKey = "Korlan/VehicleClass";
constexpr const char* kVehicleKey = "Frontend/RaceDetails/CurrentVehicleString";
constexpr const char* kVehicle2Key = "Frontend/RaceDetails/CurrentVehicle2String";
constexpr const char* kRaceKey = "Frontend/RaceDetails/CurrentRaceString";
constexpr const char* kModeKey = "Frontend/RaceDetails/Race";
constexpr const char* kLogoKey = "Frontend/RaceDetails/LogoImageID";
constexpr const char* kFlagKey = "Frontend/RaceDetails/FlagImageID";
constexpr const char* kSureTextEntity = "SureText";
constexpr const char* kSureChooserEntity = "SureChooser";
constexpr std::int32_t kYes = 0;
constexpr std::int32_t kNo = 1;

// Texts.
constexpr std::int32_t kSureTexts = 85;
constexpr std::int32_t kYesText = 3;
constexpr std::int32_t kNoText = 4;
constexpr std::int32_t kPlayerTexts = 86;
constexpr std::int32_t kPlayer1 = 3;
constexpr std::int32_t kPlayer2 = 4;
constexpr std::int32_t kCarNames = 53;
constexpr std::int32_t kRaceNames = 78;
constexpr std::int32_t kModeTexts = 2;
constexpr const char* kSeparator = " - ";

// Race numbers and pictures.
constexpr std::int32_t kFirstCupRace = 10;
constexpr std::int32_t kRacesPerCup = 3;
constexpr std::int32_t kFirstInvitationRace = 36;
constexpr std::int32_t kInvitationNameOffset = 26;
constexpr std::int32_t kInvitationLogo = 12;

// Race types.
constexpr std::int32_t kChampionship = 5;
constexpr std::int32_t kRallyCup = 6;
constexpr std::int32_t kChallenge = 7;
constexpr std::int32_t kInvitation = 8;
constexpr std::int32_t kLastQuickRace = 4;
constexpr std::int32_t kFirstNetworkRace = 9;
constexpr std::int32_t kLastNetworkRace = 13;

// Results and screens.
constexpr std::int32_t kStart = 1;
constexpr std::int32_t kLeave = 2;
constexpr std::int32_t kSetup1 = 3;
constexpr std::int32_t kSetup2 = 4;
constexpr std::int32_t kLoadingScreen = 10;
constexpr std::int32_t kCountryDetailsScreen = 31;
constexpr std::int32_t kQuickRaceScreen = 27;
constexpr std::int32_t kQuickRace2Screen = 23;
constexpr std::int32_t kKorlanStartScreen = 29;
constexpr std::int32_t kCupSelectScreen = 17;
constexpr std::int32_t kGameSelectScreen = 2;

std::int32_t modeTitle(std::int32_t raceType)
{
    switch (raceType)
    {
    case kChampionship: return 3;
    case kRallyCup: return 2;
    case kChallenge: return 5;
    case kInvitation: return 4;
    default: return -1;
    }
}
} // namespace

gaFEScreenRaceDetailsAI::gaFEScreenRaceDetailsAI() : enAI(enName(kClassName))
{
}

gaFEScreenRaceDetailsAI::~gaFEScreenRaceDetailsAI() = default;

std::unique_ptr<enAI> gaFEScreenRaceDetailsAI::create() const
{
    return std::make_unique<gaFEScreenRaceDetailsAI>();
}

void gaFEScreenRaceDetailsAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    m_controller->setActiveControl(1);
    gaFrontendSetupPages::storePending();
    setTextList(kSureListKey, {{kSureTexts, kYesText}, {kSureTexts, kNoText}});
    setInt(kSureIndexKey, kNo);
    if (gaRaceData::instance().getRaceType() == kChampionship)
        setInt(kCarModelKey, gaKorlanChampionship::instance().playerCar(0, getInt(kKorlanClassKey)));
}

void gaFEScreenRaceDetailsAI::refresh()
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    if (gaFrontendSettings::instance().getSplitScreen())
    {
        setText(kVehicleKey, text(kPlayerTexts, kPlayer1) + kSeparator + text(kCarNames, table.getCompetitorCarId(0)));
        setText(kVehicle2Key,
                text(kPlayerTexts, kPlayer2) + kSeparator + text(kCarNames, table.getCompetitorCarId(1)));
    }
    else
        setText(kVehicleKey, text(kCarNames, table.getCompetitorCarId(0)));

    const std::int32_t race = gaRaceData::instance().getRaceId();
    std::int32_t logo = kInvitationLogo;
    if (race <= gaKorlanChampionship::kLastLeg)
        logo = 0;
    else if (race < kFirstInvitationRace)
        logo = (race - kFirstCupRace) / kRacesPerCup + 1;
    setInt(kLogoKey, logo);
    setText(kRaceKey, text(kRaceNames, race >= kFirstInvitationRace ? race - kInvitationNameOffset : race));
    setInt(kFlagKey, gaFEScreenQuickRaceAI::flagOfRace(race));
    const std::int32_t title = modeTitle(gaRaceData::instance().getRaceType());
    setText(kModeKey, title < 0 ? std::string() : text(kModeTexts, title));
}

void gaFEScreenRaceDetailsAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    refresh();
    show2d(kSureTextEntity, getBool(kSurePopupKey));
    switch (m_controller->process(true))
    {
    case kStart: startRace(); break;
    case kLeave: checkLeave(); break;
    case kSetup1: gaFrontendSetupPages::open(0, *m_controller); break;
    case kSetup2: gaFrontendSetupPages::open(1, *m_controller); break;
    default: break;
    }
}

// A championship's leg is a country's stage: its country is shown on the way
// to the loading screen.
void gaFEScreenRaceDetailsAI::startRace()
{
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t leg = race.getRaceId();
    // Ghosts are kept by the race's scene: without it an event's race would
    // take the name of the quick race run before it.
    race.setRaceName(gaPlayerState::instance().getRaceEntry(leg).scene.c_str());
    if (race.getRaceType() != kChampionship || leg < 0 || leg > gaKorlanChampionship::kLastLeg)
    {
        m_controller->requestChange(kLoadingScreen);
        return;
    }
    gaFrontendSettings::instance().setCountryID(leg);
    m_controller->requestChange(kCountryDetailsScreen);
}

void gaFEScreenRaceDetailsAI::checkLeave()
{
    if (popupOpen(kSureChooserEntity) && getInt(kSureIndexKey) == kYes)
        leaveToModeMenu();
}

void gaFEScreenRaceDetailsAI::leaveToModeMenu()
{
    const std::int32_t raceType = gaRaceData::instance().getRaceType();
    if ((raceType >= 1 && raceType <= kLastQuickRace) || (raceType >= kFirstNetworkRace && raceType <= kLastNetworkRace))
        m_controller->requestChange(bySplitScreen(kQuickRace2Screen, kQuickRaceScreen));
    else if (raceType == kChampionship)
        m_controller->requestChange(kKorlanStartScreen);
    else if (raceType == kRallyCup)
        m_controller->requestChange(kCupSelectScreen);
    else if (raceType == kInvitation)
        m_controller->requestChange(kGameSelectScreen);
}
