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
using RaceDetailsController = gaFrontendScreenController;

constexpr const char* kRaceDetailsSureListKey = "Frontend/RaceDetails/SureList";
constexpr const char* kRaceDetailsSureIndexKey = "Frontend/RaceDetails/SureIndex";
constexpr const char* kRaceDetailsSurePopupKey = "Frontend/RaceDetails/SurePopup";
constexpr const char* kRaceDetailsCarModelKey = "Frontend/VehicleSelect/CarModel";
constexpr const char* kRaceDetailsKorlanClassKey = "Korlan/VehicleClass";
constexpr const char* kRaceDetailsVehicleKey = "Frontend/RaceDetails/CurrentVehicleString";
constexpr const char* kRaceDetailsVehicle2Key = "Frontend/RaceDetails/CurrentVehicle2String";
constexpr const char* kRaceDetailsRaceKey = "Frontend/RaceDetails/CurrentRaceString";
constexpr const char* kRaceDetailsModeKey = "Frontend/RaceDetails/Race";
constexpr const char* kRaceDetailsLogoKey = "Frontend/RaceDetails/LogoImageID";
constexpr const char* kRaceDetailsFlagKey = "Frontend/RaceDetails/FlagImageID";
constexpr const char* kRaceDetailsSureTextEntity = "SureText";
constexpr const char* kRaceDetailsSureChooserEntity = "SureChooser";
constexpr std::int32_t kRaceDetailsYes = 0;
constexpr std::int32_t kRaceDetailsNo = 1;

// Texts.
constexpr std::int32_t kRaceDetailsSureTexts = 85;
constexpr std::int32_t kRaceDetailsYesText = 3;
constexpr std::int32_t kRaceDetailsNoText = 4;
constexpr std::int32_t kRaceDetailsPlayerTexts = 86;
constexpr std::int32_t kRaceDetailsPlayer1 = 3;
constexpr std::int32_t kRaceDetailsPlayer2 = 4;
constexpr std::int32_t kRaceDetailsCarNames = 53;
constexpr std::int32_t kRaceDetailsRaceNames = 78;
constexpr std::int32_t kRaceDetailsModeTexts = 2;
constexpr const char* kRaceDetailsSeparator = " - ";

// Race numbers and pictures.
constexpr std::int32_t kRaceDetailsFirstCupRace = 10;
constexpr std::int32_t kRaceDetailsRacesPerCup = 3;
constexpr std::int32_t kRaceDetailsFirstInvitationRace = 36;
constexpr std::int32_t kInvitationNameOffset = 26;
constexpr std::int32_t kRaceDetailsInvitationLogo = 12;

// Race types.
constexpr std::int32_t kRaceDetailsChampionship = 5;
constexpr std::int32_t kRaceDetailsRallyCup = 6;
constexpr std::int32_t kRaceDetailsChallenge = 7;
constexpr std::int32_t kRaceDetailsInvitation = 8;
constexpr std::int32_t kLastQuickRace = 4;
constexpr std::int32_t kRaceDetailsFirstNetworkRace = 9;
constexpr std::int32_t kRaceDetailsLastNetworkRace = 13;

// Results and screens.
constexpr std::int32_t kRaceDetailsStart = 1;
constexpr std::int32_t kRaceDetailsLeave = 2;
constexpr std::int32_t kRaceDetailsSetup1 = 3;
constexpr std::int32_t kRaceDetailsSetup2 = 4;
constexpr std::int32_t kRaceDetailsLoadingScreen = 10;
constexpr std::int32_t kCountryDetailsScreen = 31;
constexpr std::int32_t kRaceDetailsQuickRaceScreen = 27;
constexpr std::int32_t kRaceDetailsQuickRace2Screen = 23;
constexpr std::int32_t kRaceDetailsKorlanStartScreen = 29;
constexpr std::int32_t kRaceDetailsCupSelectScreen = 17;
constexpr std::int32_t kRaceDetailsGameSelectScreen = 2;

std::int32_t modeTitle(std::int32_t raceType)
{
    switch (raceType)
    {
    case kRaceDetailsChampionship: return 3;
    case kRaceDetailsRallyCup: return 2;
    case kRaceDetailsChallenge: return 5;
    case kRaceDetailsInvitation: return 4;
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
    m_controller = std::make_unique<RaceDetailsController>(kScreen);
    m_controller->setActiveControl(1);
    gaFrontendSetupPages::storePending();
    setTextList(kRaceDetailsSureListKey, {{kRaceDetailsSureTexts, kRaceDetailsYesText}, {kRaceDetailsSureTexts, kRaceDetailsNoText}});
    setInt(kRaceDetailsSureIndexKey, kRaceDetailsNo);
    if (gaRaceData::instance().getRaceType() == kRaceDetailsChampionship)
        setInt(kRaceDetailsCarModelKey, gaKorlanChampionship::instance().playerCar(0, getInt(kRaceDetailsKorlanClassKey)));
}

void gaFEScreenRaceDetailsAI::refresh()
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    if (gaFrontendSettings::instance().getSplitScreen())
    {
        setText(kRaceDetailsVehicleKey, text(kRaceDetailsPlayerTexts, kRaceDetailsPlayer1) + kRaceDetailsSeparator + text(kRaceDetailsCarNames, table.getCompetitorCarId(0)));
        setText(kRaceDetailsVehicle2Key,
                text(kRaceDetailsPlayerTexts, kRaceDetailsPlayer2) + kRaceDetailsSeparator + text(kRaceDetailsCarNames, table.getCompetitorCarId(1)));
    }
    else
        setText(kRaceDetailsVehicleKey, text(kRaceDetailsCarNames, table.getCompetitorCarId(0)));

    const std::int32_t race = gaRaceData::instance().getRaceId();
    std::int32_t logo = kRaceDetailsInvitationLogo;
    if (race <= gaKorlanChampionship::kLastLeg)
        logo = 0;
    else if (race < kRaceDetailsFirstInvitationRace)
        logo = (race - kRaceDetailsFirstCupRace) / kRaceDetailsRacesPerCup + 1;
    setInt(kRaceDetailsLogoKey, logo);
    setText(kRaceDetailsRaceKey, text(kRaceDetailsRaceNames, race >= kRaceDetailsFirstInvitationRace ? race - kInvitationNameOffset : race));
    setInt(kRaceDetailsFlagKey, gaFEScreenQuickRaceAI::flagOfRace(race));
    const std::int32_t title = modeTitle(gaRaceData::instance().getRaceType());
    setText(kRaceDetailsModeKey, title < 0 ? std::string() : text(kRaceDetailsModeTexts, title));
}

void gaFEScreenRaceDetailsAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    refresh();
    show2d(kRaceDetailsSureTextEntity, getBool(kRaceDetailsSurePopupKey));
    switch (m_controller->process(true))
    {
    case kRaceDetailsStart: startRace(); break;
    case kRaceDetailsLeave: checkLeave(); break;
    case kRaceDetailsSetup1: gaFrontendSetupPages::open(0, *m_controller); break;
    case kRaceDetailsSetup2: gaFrontendSetupPages::open(1, *m_controller); break;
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
    if (race.getRaceType() != kRaceDetailsChampionship || leg < 0 || leg > gaKorlanChampionship::kLastLeg)
    {
        m_controller->requestChange(kRaceDetailsLoadingScreen);
        return;
    }
    gaFrontendSettings::instance().setCountryID(leg);
    m_controller->requestChange(kCountryDetailsScreen);
}

void gaFEScreenRaceDetailsAI::checkLeave()
{
    if (popupOpen(kRaceDetailsSureChooserEntity) && getInt(kRaceDetailsSureIndexKey) == kRaceDetailsYes)
        leaveToModeMenu();
}

void gaFEScreenRaceDetailsAI::leaveToModeMenu()
{
    const std::int32_t raceType = gaRaceData::instance().getRaceType();
    if ((raceType >= 1 && raceType <= kLastQuickRace) || (raceType >= kRaceDetailsFirstNetworkRace && raceType <= kRaceDetailsLastNetworkRace))
        m_controller->requestChange(bySplitScreen(kRaceDetailsQuickRace2Screen, kRaceDetailsQuickRaceScreen));
    else if (raceType == kRaceDetailsChampionship)
        m_controller->requestChange(kRaceDetailsKorlanStartScreen);
    else if (raceType == kRaceDetailsRallyCup)
        m_controller->requestChange(kRaceDetailsCupSelectScreen);
    else if (raceType == kRaceDetailsInvitation)
        m_controller->requestChange(kRaceDetailsGameSelectScreen);
}
