/*
 * Lets one player at a time choose a class and a car. start() takes the player number from a
 * stored key and has buildClassList() either offer the opened classes, in quick-race mode, or lock
 * the class a championship or cup prescribes. update() routes presses to the class, the car,
 * select() or back(). In a split-screen championship or cup the screen runs twice: the first pass
 * enters player 0 and requests the same screen with the key set to 1, and the second enters player
 * 1 and starts the mode.
 */
#include "game/frontend/setup/gaFEScreenVehicleSelectAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "framework/playback/enSoundManager.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/modes/gaKorlanChampionship.h"
#include "game/race/modes/gaVandorCup.h"
#include "game/race/player/gaPlayerState.h"
#include "physics/simulation/gaPhysicsNetwork.h"

#include <algorithm>
#include <cstdio>

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

// Carries the player number, 0 or 1, from one pass of the screen to the next; back() returns it to
// 0.
constexpr const char* kPlayerKey = "Frontend/VehicleSelect/PlayerID";
// While this is true changeClass() does nothing. start() clears it and lockClass() sets it.
constexpr const char* kLockClassKey = "Frontend/VehicleSelect/LockClass";
constexpr const char* kVehicleListKey = "Frontend/VehicleSelect/VehicleList";
constexpr const char* kVehicleSelectVehicleKey = "Frontend/VehicleSelect/Vehicle";
constexpr const char* kClassTextKey = "Frontend/VehicleSelect/ClassText"; // the class's name, for the scene
constexpr const char* kVehicleSelectButtonFormat = "Frontend/VehicleSelect/Button%dXPos";
using gaFrontendSharedNames::kCarModelKey;
constexpr const char* kVehicleSelectMakerKey = "Frontend/VehicleSelect/ManufacturerName";
constexpr const char* kVehicleSelectModelKey = "Frontend/VehicleSelect/ModelName";
constexpr const char* kVehicleSelectSpeedKey = "Frontend/VehicleSelect/Speed";
constexpr const char* kAccelerationKey = "Frontend/VehicleSelect/Acceleration";
constexpr const char* kHandlingKey = "Frontend/VehicleSelect/Handling";
constexpr const char* kEnduranceKey = "Frontend/VehicleSelect/Endurance";
constexpr const char* kCarLeftKey = "Frontend/VehicleSelect/CarLeftArrow";
constexpr const char* kCarRightKey = "Frontend/VehicleSelect/CarRightArrow";
constexpr const char* kVehicleSelectClassLeftKey = "Frontend/VehicleSelect/ClassLeftArrow";
constexpr const char* kVehicleSelectClassRightKey = "Frontend/VehicleSelect/ClassRightArrow";
constexpr const char* kVehicleSelectPlayerNameKey = "Frontend/VehicleSelect/PlayerName";
using gaFrontendSharedNames::kYValueKey;
using gaFrontendSharedNames::kXValueKey;
constexpr const char* kNetworkCarKey = "Frontend/Network/Car0";
using gaFrontendSharedNames::kKorlanClassKey;
using gaFrontendSharedNames::kPlayer1NameKey;
using gaFrontendSharedNames::kPlayer2NameKey;
constexpr const char* kT3CupKey = "Progress/OpenedModes/T3Cup";
constexpr const char* kT2CupKey = "Progress/OpenedModes/T2Cup";
constexpr const char* kUnlockCupsKey = "Progress/Cheats/UnlockCups";
constexpr const char* kUnlockAllKey = "Progress/Cheats/UnlockAll";
using gaFrontendSharedNames::kBrowseSound;

constexpr std::int32_t kActiveClassChooser = 1;
constexpr std::int32_t kActiveCarChooser = 2;
// The two cars on offer are numbers 0 and 4, whatever the class. currentCar() and setVehicle()
// convert between these numbers and positions 0 and 1.
constexpr std::int32_t kFirstCar = 0;
constexpr std::int32_t kOtherCar = 4;
constexpr std::int32_t kVehicleSelectButtons = 4;
constexpr std::int32_t kButtonSpacing = 100;
constexpr std::int32_t kBonus1 = 14;
using gaFrontendSharedNames::kPlayer1Driver;
using gaFrontendSharedNames::kPlayer2Driver;

using gaFrontendSharedNames::kClassTexts;
using gaFrontendSharedNames::kMakerTexts;
using gaFrontendSharedNames::kModelTexts;

using gaFrontendSharedNames::kChampionship;
using gaFrontendSharedNames::kRallyCup;
using gaFrontendSharedNames::kInvitation;

using gaFrontendScreenIds::kNetworkHostScreen;
using gaFrontendScreenIds::kQuickRaceScreen;
using gaFrontendScreenIds::kQuickRace2Screen;
using gaFrontendScreenIds::kRaceDetailsScreen;
using gaFrontendScreenIds::kRaceDetails2Screen;
using gaFrontendScreenIds::kLoadingScreen;
using gaFrontendScreenIds::kKorlanLevelScreen;
using gaFrontendScreenIds::kCupSelectScreen;
using gaFrontendScreenIds::kGameSelectScreen;
using gaFrontendScreenIds::kRaceSelectScreen;

// The rally cup and the invitation share one path: both take class, cars and competitors through
// gaVandorCup and its competitor table.
bool isCupRace(std::int32_t raceType)
{
    return raceType == kRallyCup || raceType == kInvitation;
}
} // namespace

gaFEScreenVehicleSelectAI::gaFEScreenVehicleSelectAI() : enAI(enName(kClassName))
{
}

gaFEScreenVehicleSelectAI::~gaFEScreenVehicleSelectAI() = default;

std::unique_ptr<enAI> gaFEScreenVehicleSelectAI::create() const
{
    return std::make_unique<gaFEScreenVehicleSelectAI>();
}

void gaFEScreenVehicleSelectAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    writeXYButton();
    m_controller->setActiveControl(kActiveCarChooser);
    m_playerId = getInt(kPlayerKey);
    // Has to come before buildClassList(), which may set the lock again. Otherwise a lock left by
    // an earlier cup would keep the class fixed in quick-race mode.
    setBool(kLockClassKey, false);

    enStringList list;
    buildClassList(list);
    // Comes after the class list so that the network car replaces whatever selection the list
    // building made.
    if (gaRaceData::instance().getNetworkBrowse())
        setVehicle(getInt(kNetworkCarKey));

    enBroker::instance().setStringList(enName(kVehicleListKey), std::move(list));
    // Written again because lockClass() settles the class only after setVehicle() has already
    // published the earlier one.
    setInt(kVehicleSelectVehicleKey, m_vehicleClass);
    gaFrontendSettings::instance().setXYButtonForcePosition(true);
    refresh();
    updateButtonPositions();

    // The unlock is worked out afresh on every visit, so progress made since the last one counts.
    gaProgress::instance().setUnlockedCars(kBonus1, allProgressWon());
    // With one player the name stays empty, which also clears a name left from a split-screen
    // visit.
    std::string name;
    if (gaFrontendSettings::instance().getSplitScreen())
        name = getText(m_playerId == 0 ? kPlayer1NameKey : kPlayer2NameKey);
    setText(kVehicleSelectPlayerNameKey, name);
    if (getBool(kLockClassKey))
        m_controller->setActiveControl(kActiveCarChooser);
}

// Fills the list and selects the stored car for the mode in progress. For a race type that is
// neither championship nor cup, outside quick-race mode, it adds no title and leaves the selection
// as it was.
void gaFEScreenVehicleSelectAI::buildClassList(enStringList& list)
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    if (settings.getInQuickRaceMode())
    {
        list.emplace_back(text(kClassTexts, 1).c_str());
        // The third class brings the second with it, so it is tested first: with both cups opened
        // the other order would stop at two classes. The titles start at text 1, so class 0 reads
        // text 1 and class 2 reads text 3.
        if (getBool(kT3CupKey) || getBool(kUnlockCupsKey) || getBool(kUnlockAllKey))
        {
            list.emplace_back(text(kClassTexts, 2).c_str());
            list.emplace_back(text(kClassTexts, 3).c_str());
            // The count has to agree with the number of titles added: refresh() takes the right
            // arrow from it, while changeClass() takes its limit from the list's length.
            m_classCount = 3;
        }
        else if (getBool(kT2CupKey))
        {
            list.emplace_back(text(kClassTexts, 2).c_str());
            m_classCount = 2;
        }
        setVehicle(settings.getQuickRaceCar(m_playerId));
        return;
    }
    const std::int32_t raceType = gaRaceData::instance().getRaceType();
    if (raceType == kChampionship)
    {
        const std::int32_t carClass = getInt(kKorlanClassKey);
        // The class comes from the level chosen for the championship; for a cup it comes from the
        // competitor table. Either way the car is the one stored for this player in that class.
        lockClass(list, carClass, gaKorlanChampionship::instance().playerCar(m_playerId, carClass));
    }
    else if (isCupRace(raceType))
    {
        const std::int32_t carClass = gaCompetitorTable::instance().getVehicleClass();
        lockClass(list, carClass, gaVandorCup::instance().playerCar(m_playerId, carClass));
    }
}

void gaFEScreenVehicleSelectAI::lockClass(enStringList& list, std::int32_t carClass, std::int32_t car)
{
    setVehicle(car);
    // The class comes from saved data: one outside the three rows would
    // index past them, so it is held to the nearest row.
    m_vehicleClass = std::clamp(carClass, 0, kClasses - 1);
    // All three rows get the same title, that of the locked class: class 1 puts text 2 into the
    // list three times, so the list shows that class at whatever row it is read.
    for (int title = 0; title < kClasses; ++title)
        list.emplace_back(text(kClassTexts, m_vehicleClass + 1).c_str());
    setBool(kLockClassKey, true);
}

// Depends on the position alone, not on the class: position 0 is car 0 and any other position is
// car 4.
std::int32_t gaFEScreenVehicleSelectAI::currentCar() const
{
    return selected() == 0 ? kFirstCar : kOtherCar;
}

// The reverse of currentCar(), but it accepts any number: car 3 lands on position 1 and is read
// back as car 4.
void gaFEScreenVehicleSelectAI::setVehicle(std::int32_t car)
{
    selected() = car != kFirstCar ? 1 : 0;
    setInt(kVehicleSelectVehicleKey, m_vehicleClass);
}

void gaFEScreenVehicleSelectAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    gaFrontendSettings::instance().setXYButtonForcePosition(false);
    // Taken before process() so that left and right go to the chooser that was active when the
    // press came in.
    const std::int32_t active = enUIBrokerAccess::instance().getActive();
    switch (m_controller->process(true))
    {
    case 1:
    case 2: select(); break;
    case Controller::kLeft: active == kActiveClassChooser ? changeClass(true) : changeCar(true); break;
    case Controller::kRight: active == kActiveClassChooser ? changeClass(false) : changeCar(false); break;
    case Controller::kBack: back(); break;
    default: break;
    }
    writeXYButton();
}

void gaFEScreenVehicleSelectAI::select()
{
    const std::int32_t car = currentCar();
    gaRaceData& race = gaRaceData::instance();
    // A network game keeps the car in its own key and returns before the race data's car and class
    // are touched.
    if (race.getNetworkBrowse())
    {
        setInt(kNetworkCarKey, car);
        savePlayerState();
        m_controller->requestChange(kNetworkHostScreen);
        return;
    }
    race.setCarId(m_playerId, car);
    race.setCarClass(0, gaPlayerState::instance().getCarClass(car));
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    const std::int32_t raceType = race.getRaceType();
    // Quick-race mode is tested ahead of the race type, so a championship or cup type still set at
    // this point does not start that mode.
    if (settings.getInQuickRaceMode())
    {
        settings.setQuickRaceCar(m_playerId, car);
        m_controller->requestChange(bySplitScreen(kQuickRace2Screen, kQuickRaceScreen));
        savePlayerState();
    }
    else if (raceType == kChampionship)
        selectInChampionship(car);
    else if (isCupRace(raceType))
        selectInCup(car);
    else
        m_controller->requestChange(kLoadingScreen);
}

// Enters the player's car and name into the championship. Which pass this is depends on
// m_playerId, and start() is called only when the last player has chosen.
void gaFEScreenVehicleSelectAI::selectInChampionship(std::int32_t car)
{
    gaKorlanChampionship& championship = gaKorlanChampionship::instance();
    if (m_playerId == 0)
    {
        // Done in the first pass alone: clearing again in the second would drop the entry just
        // made for player 0.
        championship.clearCompetitors();
        championship.setCompetitor(0, car, kPlayer1Driver, getText(kPlayer1NameKey).c_str());
        championship.storePlayerCar(0, car);
        if (gaFrontendSettings::instance().getSplitScreen())
        {
            // The key has to be set before the screen opens again, because start() reads the
            // player number from it. The return keeps the championship from starting with one
            // player missing.
            setInt(kPlayerKey, 1);
            m_controller->requestChange(kScreen);
            return;
        }
        championship.start();
        m_controller->requestChange(kRaceDetailsScreen);
        return;
    }
    // Reached in the second pass, with player 0 already entered and the other competitors still
    // cleared by the first.
    championship.setCompetitor(1, car, kPlayer2Driver, getText(kPlayer2NameKey).c_str());
    championship.storePlayerCar(1, car);
    championship.start();
    m_controller->requestChange(kRaceDetails2Screen);
}

// Runs the same one or two passes as the championship, for the rally cup and the invitation alike,
// and adds a save of the player state in each pass.
void gaFEScreenVehicleSelectAI::selectInCup(std::int32_t car)
{
    gaVandorCup& cup = gaVandorCup::instance();
    if (m_playerId == 0)
    {
        cup.clearCompetitors();
        cup.setCompetitor(0, car, kPlayer1Driver, getText(kPlayer1NameKey).c_str());
        cup.storePlayerCar(0, car);
        // The save follows storePlayerCar() and comes before the split-screen branch, so the first
        // player's pass is saved as well.
        savePlayerState();
        if (gaFrontendSettings::instance().getSplitScreen())
        {
            setInt(kPlayerKey, 1);
            m_controller->requestChange(kScreen);
            return;
        }
        cup.start();
        m_controller->requestChange(kRaceDetailsScreen);
        return;
    }
    cup.setCompetitor(1, car, kPlayer2Driver, getText(kPlayer2NameKey).c_str());
    cup.storePlayerCar(1, car);
    savePlayerState();
    // Both players have to be entered by now; the second details screen is requested only after
    // the cup has started.
    cup.start();
    m_controller->requestChange(kRaceDetails2Screen);
}

void gaFEScreenVehicleSelectAI::back()
{
    // Race select is the target when no mode below claims the way back. The tests run in the order
    // network, quick race, race type, as in select().
    std::int32_t target = kRaceSelectScreen;
    const std::int32_t raceType = gaRaceData::instance().getRaceType();
    if (gaRaceData::instance().getNetworkBrowse())
        target = kNetworkHostScreen;
    else if (gaFrontendSettings::instance().getInQuickRaceMode())
        target = bySplitScreen(kQuickRace2Screen, kQuickRaceScreen);
    else if (raceType == kChampionship)
        target = kKorlanLevelScreen;
    else if (raceType == kRallyCup)
        target = kCupSelectScreen;
    else if (raceType == kInvitation)
        target = kGameSelectScreen;
    m_controller->requestChange(target);
    // Leaving during the second player's pass goes back to the mode's screen, not to the first
    // player's choice, so the next visit has to begin with player 0 again.
    setInt(kPlayerKey, 0);
}

void gaFEScreenVehicleSelectAI::changeClass(bool back)
{
    // The limits below would not hold a locked class in place, since lockClass() fills the list
    // with three titles.
    if (getBool(kLockClassKey))
        return;
    // The limit is the list's length: with one title, class 0 can move in neither direction.
    if (back ? m_vehicleClass < 1 : m_vehicleClass >= listSize(kVehicleListKey) - 1)
        return;
    m_vehicleClass += back ? -1 : 1;
    updateButtonPositions();
    refresh();
    playBrowseSound();
}

void gaFEScreenVehicleSelectAI::changeCar(bool back)
{
    if (back ? selected() < 1 : selected() >= entryCount() - 1)
        return;
    // Presses are dropped while the buttons are flagged as moving, so the selection cannot run
    // ahead of them. Changing the class does not wait.
    if (gaFrontendSettings::instance().getXYButtonMoving())
        return;
    selected() += back ? -1 : 1;
    updateButtonPositions();
    refresh();
    playBrowseSound();
}

void gaFEScreenVehicleSelectAI::updateButtonPositions() const
{
    setButtonPositions(kVehicleSelectButtonFormat, kVehicleSelectButtons, selected(), kButtonSpacing);
}

// Publishes the car's names, figures and arrows, and also passes the car to the network session.
// It has to run after the selection has changed, because it reads everything afresh from the
// current class and position.
void gaFEScreenVehicleSelectAI::refresh() const
{
    const std::int32_t car = currentCar();
    showListEntry(kVehicleListKey, m_vehicleClass, kClassTextKey);
    setInt(kCarModelKey, car);
    setText(kVehicleSelectMakerKey, text(kMakerTexts, car));
    setText(kVehicleSelectModelKey, text(kModelTexts, car));
    const gaRosterCar& record = gaPlayerState::instance().getCar(car);
    setInt(kVehicleSelectSpeedKey, record.speed);
    setInt(kAccelerationKey, record.acceleration);
    setInt(kHandlingKey, record.handling);
    setInt(kEnduranceKey, record.endurance);
    // The car is set first so that the session state sent next already contains it; this happens
    // while browsing, before the player confirms.
    gaRaceData::instance().setNetworkSelectedCar(car);
    gaPhysicsNetwork::instance().sendSessionStateNow();
    setInt(kCarLeftKey, selected() > 0 ? 1 : 0);
    setInt(kCarRightKey, selected() < entryCount() - 1 ? 1 : 0);
    const bool quick = gaFrontendSettings::instance().getInQuickRaceMode();
    // The class arrows light up in quick-race mode alone, as the championship and the cups lock
    // the class. With three classes, class 0 shows only the right arrow and class 2 only the left.
    setInt(kVehicleSelectClassLeftKey, quick && m_vehicleClass > 0 ? 1 : 0);
    setInt(kVehicleSelectClassRightKey, quick && m_vehicleClass < m_classCount - 1 ? 1 : 0);
}

void gaFEScreenVehicleSelectAI::playBrowseSound()
{
    enSoundManager::instance().playSound(enName(kBrowseSound));
}

// True when the car cheat is on or when every win status is exactly 1; the first status with
// another value ends the search. start() passes the result on to the car unlock.
bool gaFEScreenVehicleSelectAI::allProgressWon()
{
    gaProgress& progress = gaProgress::instance();
    if (progress.cheatUnlocks(gaProgress::kUnlockCars))
        return true;
    for (std::int32_t index = 0; index < gaProgress::kWinStatusCount; ++index)
        if (progress.getWinStatus(index) != 1)
            return false;
    return true;
}

// The class is the vertical position and the car the horizontal one, in the keys race select uses
// for its row and entry.
void gaFEScreenVehicleSelectAI::writeXYButton() const
{
    setInt(kYValueKey, m_vehicleClass);
    setInt(kXValueKey, selected());
}
