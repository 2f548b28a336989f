/*
 * Shows the quick-race choices as texts and pictures and turns them into race data when the player
 * starts. start() settles the saved mode and fills the broker through refresh(); update() then
 * maps each result of the controller to a screen change, and the start result calls
 * writeRaceSetup() first. The choices stay in the frontend settings, and the static saved...()
 * readers bring them into range on each read. The mode select screen uses the same readers, so
 * both screens agree on what a bad value means.
 */
#include "game/frontend/setup/gaFEScreenQuickRaceAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "game/frontend/menus/gaFEScreenMainMenuAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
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

using gaFrontendSharedNames::kCarModelKey;
constexpr const char* kCarModel2Key = "Frontend/VehicleSelect/CarModel2";
using gaFrontendSharedNames::kVehiclePlayerKey;
constexpr const char* kQuickRaceVehicleKey = "Frontend/QuickRace/CurrentVehicleString";
constexpr const char* kVehicle2Key = "Frontend/QuickRace/CurrentVehicle2String";
using gaFrontendSharedNames::kRaceKey;
constexpr const char* kQuickRaceModeKey = "Frontend/QuickRace/CurrentModeString";
constexpr const char* kQuickRaceGhostKey = "Frontend/QuickRace/GhostTypeString";
constexpr const char* kQuickRaceOpponentsKey = "Frontend/QuickRace/NumOpponentsString";
constexpr const char* kQuickRaceDifficultyKey = "Frontend/QuickRace/DifficultyLevelString";
constexpr const char* kQuickRaceCountdownKey = "Frontend/QuickRace/CountdownDifficultyLevelString";
using gaFrontendSharedNames::kLogoKey;
constexpr const char* kQuickRaceFlagKey = "Frontend/QuickRace/FlagImageID";

using gaFrontendSharedNames::kPractice;
constexpr std::int32_t kRace = 2;
using gaFrontendSharedNames::kCheckpoint;

// Texts.
using gaFrontendSharedNames::kPlayerTexts;
using gaFrontendSharedNames::kPlayer1;
using gaFrontendSharedNames::kPlayer2;
using gaFrontendSharedNames::kCarNames;
using gaFrontendSharedNames::kRaceNames;
constexpr std::int32_t kQuickRaceLabels = 28;
using gaFrontendSharedNames::kModeLabel;
constexpr std::int32_t kOpponentsLabel = 3;
using gaFrontendSharedNames::kDifficultyLabel;
constexpr std::int32_t kQuickRaceModeNames = 62;
using gaFrontendSharedNames::kCountWords;
using gaFrontendSharedNames::kDifficultyWords;
using gaFrontendSharedNames::kSeparator;

// Race numbers and their pictures.
using gaFrontendSharedNames::kFirstCupRace;
using gaFrontendSharedNames::kRacesPerCup;
constexpr std::int32_t kFirstChallengeRace = 25;
using gaFrontendSharedNames::kFirstInvitationRace;
using gaFrontendSharedNames::kInvitationLogo;

// Results and screens.
using gaFrontendSharedNames::kStart;
// Results of the controller's process() that update() tells apart, one for each entry of the
// summary.
constexpr std::int32_t kMode = 2;
constexpr std::int32_t kTrack = 3;
constexpr std::int32_t kCar1 = 4;
constexpr std::int32_t kSetup1 = 5;
constexpr std::int32_t kCar2 = 6;
constexpr std::int32_t kSetup2 = 7;
using gaFrontendScreenIds::kLoadingScreen;
constexpr std::int32_t kModeSelectScreen = 28;
using gaFrontendScreenIds::kRaceSelectScreen;
using gaFrontendScreenIds::kVehicleSelectScreen;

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

// Corrects the value for the caller without storing it: a saved 0 or 9 reads as practice. start()
// does the writing back.
std::int32_t gaFEScreenQuickRaceAI::savedMode()
{
    const std::int32_t mode = gaFrontendSettings::instance().getQuickRaceMode();
    return mode >= kPractice && mode <= kCheckpoint ? mode : kPractice;
}

// A saved 0 reads as 1 and a saved 7 as 3, so callers can use the count less one as an index into
// three entries.
std::int32_t gaFEScreenQuickRaceAI::savedOpponents()
{
    return std::clamp(gaFrontendSettings::instance().getQuickRaceNumOpponents(), kFewestOpponents, kMostOpponents);
}

// Brings the value into 0 to 2: -1 reads as 0 and 5 as 2.
std::int32_t gaFEScreenQuickRaceAI::savedDifficulty()
{
    return std::clamp(gaFrontendSettings::instance().getQuickRaceDifficulty(), kEasiest, kHardest);
}

std::int32_t gaFEScreenQuickRaceAI::savedCountdownDifficulty()
{
    return std::clamp(gaFrontendSettings::instance().getQuickRaceCountdownDifficulty(), kEasiest, kHardest);
}

// The tests run in rising order and each relies on the ones before it, so a new range of races
// must go in at its place by number.
std::int32_t gaFEScreenQuickRaceAI::logoOfRace(std::int32_t race)
{
    if (race <= gaKorlanChampionship::kLastLeg)
        return 0;
    // Whole-number division groups the cup races: the first kRacesPerCup of them get logo 1, the
    // next group logo 2. The 1 is added because 0 is already taken by the championship legs.
    if (race < kFirstChallengeRace)
        return (race - kFirstCupRace) / kRacesPerCup + 1;
    // The challenge mode counts its races from 0, so race 25 is passed on as 0 and race 27 as 2.
    if (race < kFirstInvitationRace)
        return gaChallengeMode::instance().logoImage(race - kFirstChallengeRace);
    return kInvitationLogo;
}

// Races up to the last championship leg use their own number as the flag picture. Those after it
// are moved up by one, which leaves the picture number right after the last leg unused by them.
std::int32_t gaFEScreenQuickRaceAI::flagOfRace(std::int32_t race)
{
    // The number comes from a save or a peer: one past the table names no
    // flag and must not overflow.
    return race > gaKorlanChampionship::kLastLeg && race < gaPlayerState::kRaceCount ? race + 1 : race;
}

void gaFEScreenQuickRaceAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    // Control 1 is only a fallback: a control that is already active keeps its place.
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(1);
    // Runs before any setting is read for the summary below.
    gaFrontendSetupPages::storePending();
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    // Stays set while the player visits the screens reached from here; only the back result in
    // update() clears it.
    settings.setInQuickRaceMode(true);
    // A mode of 0, or one no screen offers, is written back as practice.
    if (settings.getQuickRaceMode() != savedMode())
        settings.setQuickRaceMode(savedMode());
    // The car models are put into the broker here and not in refresh(), so a call of refresh()
    // alone updates the car names but not the models.
    setInt(kCarModelKey, settings.getQuickRaceCar(0));
    setInt(kCarModel2Key, settings.getQuickRaceCar(1));
    refresh();
}

// Needs only the settings and the broker, not the controller, which is why it can be static.
void gaFEScreenQuickRaceAI::refresh()
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    const std::int32_t car0 = settings.getQuickRaceCar(0);
    // With two players each car name gets its player's label in front. With one player the second
    // vehicle text is not written at all.
    if (settings.getSplitScreen())
    {
        setText(kQuickRaceVehicleKey, text(kPlayerTexts, kPlayer1) + kSeparator + text(kCarNames, car0));
        setText(kVehicle2Key,
                text(kPlayerTexts, kPlayer2) + kSeparator + text(kCarNames, settings.getQuickRaceCar(1)));
    }
    else
        setText(kQuickRaceVehicleKey, text(kCarNames, car0));

    const std::int32_t track = settings.getQuickRaceTrack();
    setText(kRaceKey, text(kRaceNames, track));
    setInt(kLogoKey, logoOfRace(track));
    setInt(kQuickRaceFlagKey, flagOfRace(track));

    const std::int32_t mode = savedMode();
    // The name table has an entry 1 that no quick-race mode uses: practice, saved as 1, takes
    // entry 0, while race and checkpoint take entries 2 and 3 under their own numbers.
    setText(kQuickRaceModeKey, text(kQuickRaceLabels, kModeLabel) + kSeparator + text(kQuickRaceModeNames, mode == kPractice ? 0 : mode));
    // All option lines are emptied first, so none is left over from another mode; the branches
    // below then fill those of the current one. Doing this after them would wipe what they wrote.
    for (const char* key : {kQuickRaceGhostKey, kQuickRaceOpponentsKey, kQuickRaceDifficultyKey, kQuickRaceCountdownKey})
        setText(key, std::string());
    if (mode == kRace)
    {
        // The count words start at entry 0, so three opponents take entry 2.
        setText(kQuickRaceOpponentsKey, text(kQuickRaceLabels, kOpponentsLabel) + kSeparator +
                                   text(kCountWords, savedOpponents() - 1));
        setText(kQuickRaceDifficultyKey, text(kQuickRaceLabels, kDifficultyLabel) + kSeparator +
                                    text(kDifficultyWords, savedDifficulty()));
    }
    else if (mode == kCheckpoint)
        setText(kQuickRaceCountdownKey, text(kQuickRaceLabels, kDifficultyLabel) + kSeparator +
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
        // The set-up must be written before the loading screen is asked for, since that screen
        // goes on to start the race from it.
        writeRaceSetup();
        m_controller->requestChange(kLoadingScreen);
        break;
    case kMode: m_controller->requestChange(kModeSelectScreen); break;
    case kTrack: m_controller->requestChange(kRaceSelectScreen); break;
    case kCar1:
        // Tells the vehicle select screen which player's car is being chosen: 0 for the first, 1
        // for the second. Both results lead to the same screen, so the key has to be set before
        // the change.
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
        // Both cars are copied into the race data whichever set-up was picked, so that it matches
        // the summary before the page opens.
        gaRaceData::instance().setCarId(0, settings.getQuickRaceCar(0));
        gaRaceData::instance().setCarId(1, settings.getQuickRaceCar(1));
        gaFrontendSetupPages::open(result == kSetup1 ? 0 : 1, *m_controller);
        break;
    }
    case Controller::kBack:
        // Leaving for the main menu is the one way out that ends quick-race mode.
        gaFrontendSettings::instance().setInQuickRaceMode(false);
        m_controller->requestChange(gaFEScreenMainMenuAI::kScreen);
        break;
    default: break;
    }
}

// Copies the choices into the race data and, except for practice, builds the line-up. It reads the
// mode and options through the range-checked readers, so a bad saved value does not reach the
// race.
void gaFEScreenQuickRaceAI::writeRaceSetup()
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    gaRaceData& race = gaRaceData::instance();
    const gaPlayerState& state = gaPlayerState::instance();
    const bool split = settings.getSplitScreen();
    const std::int32_t players = split ? 2 : 1;
    // The class is looked up from each player's car rather than stored with the choice. With one
    // player, the second player's entries are left untouched.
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
    // Opponents are counted from the first player's view, so three opponents make four cars with
    // one player or two.
    race.setNumCars(opponents + 1);
    // The two scales differ: a checkpoint race takes its difficulty as 0 to 2, the other modes
    // take theirs as 1 to 3.
    race.setDifficultyLevel(mode == kCheckpoint ? savedCountdownDifficulty() : savedDifficulty() + 1);
    // Practice ends here with no new line-up; the race data above has been written for it all the
    // same.
    if (mode == kPractice)
        return;
    const std::int32_t car0 = settings.getQuickRaceCar(0);
    // In split screen the second player is one of the opponents, so one fewer is asked for: three
    // opponents give two players and two others, and one opponent gives none besides the players.
    // The line-up takes the first player's car class, and -1 stands in for the second car when
    // there is one player.
    gaRaceLineUp::instance().buildQuickRace(players, split ? opponents - 1 : opponents, state.getCarClass(car0),
                                            car0, split ? settings.getQuickRaceCar(1) : -1);
}
