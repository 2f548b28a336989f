/*
 * Fills in and runs the summary screen shown between the choice of car and the race. start()
 * creates the controller and seeds the confirmation list; update() then rewrites the shown values
 * from the race and competitor tables and routes the controller's result to a race start, a set-up
 * page or the way out. The object keeps nothing but its controller: the selection itself lives in
 * shared singletons and keyed values. startRace() and leaveToModeMenu() use the controller without
 * a check, so they need start() to have run.
 */
#include "game/frontend/setup/gaFEScreenRaceDetailsAI.h"

#include "game/frontend/setup/gaFEScreenQuickRaceAI.h"

#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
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
using gaFrontendSharedNames::kCarModelKey;
using gaFrontendSharedNames::kKorlanClassKey;
constexpr const char* kRaceDetailsVehicleKey = "Frontend/RaceDetails/CurrentVehicleString";
constexpr const char* kRaceDetailsVehicle2Key = "Frontend/RaceDetails/CurrentVehicle2String";
constexpr const char* kRaceDetailsRaceKey = "Frontend/RaceDetails/CurrentRaceString";
constexpr const char* kRaceDetailsModeKey = "Frontend/RaceDetails/Race";
constexpr const char* kRaceDetailsLogoKey = "Frontend/RaceDetails/LogoImageID";
constexpr const char* kRaceDetailsFlagKey = "Frontend/RaceDetails/FlagImageID";
using gaFrontendSharedNames::kSureText;
using gaFrontendSharedNames::kSureChooser;
using gaFrontendSharedNames::kYes;
using gaFrontendSharedNames::kNo;

// Texts.
using gaFrontendSharedNames::kSureTexts;
using gaFrontendSharedNames::kYesText;
using gaFrontendSharedNames::kNoText;
using gaFrontendSharedNames::kPlayerTexts;
using gaFrontendSharedNames::kPlayer1;
using gaFrontendSharedNames::kPlayer2;
using gaFrontendSharedNames::kCarNames;
using gaFrontendSharedNames::kRaceNames;
using gaFrontendSharedNames::kModeTexts;
using gaFrontendSharedNames::kSeparator;

// Race numbers and pictures.
using gaFrontendSharedNames::kFirstCupRace;
using gaFrontendSharedNames::kRacesPerCup;
using gaFrontendSharedNames::kFirstInvitationRace;
// Brings the invitation's races onto the name texts of the first cup: race 36 reads text 36 - 26 =
// 10, the same one as race 10.
constexpr std::int32_t kInvitationNameOffset = 26;
using gaFrontendSharedNames::kInvitationLogo;

// Race types.
using gaFrontendSharedNames::kChampionship;
using gaFrontendSharedNames::kRallyCup;
using gaFrontendSharedNames::kChallenge;
using gaFrontendSharedNames::kInvitation;
// leaveToModeMenu() sends race types 1 up to this one back to the quick-race screens.
constexpr std::int32_t kLastQuickRace = 4;
using gaFrontendSharedNames::kFirstNetworkRace;
using gaFrontendSharedNames::kLastNetworkRace;

// Results and screens.
using gaFrontendSharedNames::kStart;
constexpr std::int32_t kRaceDetailsLeave = 2;
constexpr std::int32_t kRaceDetailsSetup1 = 3;
constexpr std::int32_t kRaceDetailsSetup2 = 4;
using gaFrontendScreenIds::kLoadingScreen;
constexpr std::int32_t kCountryDetailsScreen = 31;
using gaFrontendScreenIds::kQuickRaceScreen;
using gaFrontendScreenIds::kQuickRace2Screen;
using gaFrontendScreenIds::kKorlanStartScreen;
using gaFrontendScreenIds::kCupSelectScreen;
using gaFrontendScreenIds::kGameSelectScreen;

// Gives the position of the mode's title within kModeTexts, or -1 for a type without a title,
// which refresh() turns into an empty text.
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

// The new object has no controller yet, so its update() returns at once until start() has run on
// it.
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
    // The list starts on "NO", so an answer left from an earlier visit cannot satisfy
    // checkLeave().
    setInt(kSureIndexKey, kNo);
    // Vehicle select writes the same car model key with the car highlighted last, which in split
    // screen is the second player's. For a championship it is put back to the car stored for
    // player 0.
    if (gaRaceData::instance().getRaceType() == kChampionship)
        setInt(kCarModelKey, gaKorlanChampionship::instance().playerCar(0, getInt(kKorlanClassKey)));
}

void gaFEScreenRaceDetailsAI::refresh()
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    // Slots 0 and 1 of the competitor table are read as the two players. With one player the car's
    // name stands alone, without the player prefix.
    if (gaFrontendSettings::instance().getSplitScreen())
    {
        setText(kRaceDetailsVehicleKey, text(kPlayerTexts, kPlayer1) + kSeparator + text(kCarNames, table.getCompetitorCarId(0)));
        setText(kRaceDetailsVehicle2Key,
                text(kPlayerTexts, kPlayer2) + kSeparator + text(kCarNames, table.getCompetitorCarId(1)));
    }
    else
        setText(kRaceDetailsVehicleKey, text(kCarNames, table.getCompetitorCarId(0)));

    const std::int32_t race = gaRaceData::instance().getRaceId();
    // The logo follows from the race number: 0 for a leg, 1 upwards for the cups, so race 14 gives
    // (14 - 10) / 3 + 1 = 2. Legs have to be tested first: the division rounds toward zero, and
    // leg 9 would otherwise come out as (9 - 10) / 3 + 1 = 1, the first cup's logo.
    std::int32_t logo = kInvitationLogo;
    if (race <= gaKorlanChampionship::kLastLeg)
        logo = 0;
    else if (race < kFirstInvitationRace)
        logo = (race - kFirstCupRace) / kRacesPerCup + 1;
    setInt(kRaceDetailsLogoKey, logo);
    setText(kRaceDetailsRaceKey, text(kRaceNames, race >= kFirstInvitationRace ? race - kInvitationNameOffset : race));
    setInt(kRaceDetailsFlagKey, gaFEScreenQuickRaceAI::flagOfRace(race));
    const std::int32_t title = modeTitle(gaRaceData::instance().getRaceType());
    setText(kRaceDetailsModeKey, title < 0 ? std::string() : text(kModeTexts, title));
}

void gaFEScreenRaceDetailsAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    // Once a screen change is pending no more results are processed, so a later press cannot
    // replace the requested screen.
    if (m_controller->changePending())
        return;
    // The values are rewritten on each frame that gets this far, so a change in the tables shows
    // without this screen being told of it.
    refresh();
    show2d(kSureText, getBool(kSurePopupKey));
    switch (m_controller->process(true))
    {
    case kStart: startRace(); break;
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
    // Holds whatever race is set, a cup's race 10 as well as leg 0; it counts as a leg only past
    // the range test below.
    const std::int32_t leg = race.getRaceId();
    // Ghosts are kept by the race's scene: without it an event's race would
    // take the name of the quick race run before it.
    race.setRaceName(gaPlayerState::instance().getRaceEntry(leg).scene.c_str());
    if (race.getRaceType() != kChampionship || leg < 0 || leg > gaKorlanChampionship::kLastLeg)
    {
        m_controller->requestChange(kLoadingScreen);
        return;
    }
    // The leg number doubles as the country number. The range test above keeps a race past the
    // last leg from being stored as a country.
    gaFrontendSettings::instance().setCountryID(leg);
    m_controller->requestChange(kCountryDetailsScreen);
}

void gaFEScreenRaceDetailsAI::checkLeave()
{
    // The index is a stored value that exists whether or not the popup is showing, so "YES" alone
    // is not enough to leave.
    if (popupOpen(kSureChooser) && getInt(kSureIndexKey) == kYes)
        leaveToModeMenu();
}

void gaFEScreenRaceDetailsAI::leaveToModeMenu()
{
    // The target depends on the race type alone, and the number ranges are tested before the named
    // modes. A type that matches no branch requests no change, and the screen stays up.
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
