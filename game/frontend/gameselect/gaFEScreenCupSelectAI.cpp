/*
 * Lets the player pick a vehicle class and a cup, and turns the pair into indices for progress,
 * texts and models. On start the class list is built first, because its length limits the stored
 * class, and then the whole screen is published through broker keys. Each update handles one
 * controller result: left and right go to the class or the cup depending on which control is
 * active, and a step that succeeds is followed by a refresh and a sound. Selecting writes the
 * choice back to the keys that start reads, saves it and moves on to the vehicle select.
 */
#include "game/frontend/gameselect/gaFEScreenCupSelectAI.h"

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
#include "game/race/hud/gaHudWidget.h"

#include <algorithm>
#include <string>

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kCurrentClassKey = "Frontend/VandorCup/CurrentClass";
constexpr const char* kCurrentCupKey = "Frontend/VandorCup/CurrentCup";
constexpr const char* kClassListKey = "Frontend/CupSelect/ClassList";
constexpr const char* kClassKey = "Frontend/CupSelect/Class";
constexpr const char* kCupSelectLogoKey = "Frontend/CupSelect/Logo";
constexpr const char* kLogoTextKey = "Frontend/CupSelect/LogoText";
// The cup model's index for the scene's spinner: the first of the cup's three entries.
constexpr const char* kCupModelKey = "Frontend/CupSelect/CupModel";
// Cup n uses model index 3 + 3 * n: cup 0 gives 3 and cup 4 gives 15.
constexpr std::int32_t kFirstCupModel = 3;
constexpr std::int32_t kCupModelsPerCup = 3;
constexpr const char* kClassLeftKey = "Frontend/CupSelect/ClassLeftArrow";
constexpr const char* kClassRightKey = "Frontend/CupSelect/ClassRightArrow";
constexpr const char* kCupLeftKey = "Frontend/CupSelect/CupLeftArrow";
constexpr const char* kCupRightKey = "Frontend/CupSelect/CupRightArrow";
constexpr const char* kCupStatusKey = "Frontend/CupSelect/CupStatus";
// This and the other per-race key tables below are indexed by race, so each needs kRacesPerCup
// entries.
constexpr const char* kRaceStatusKeys[] = {"Frontend/CupSelect/Cup1Status", "Frontend/CupSelect/Cup2Status",
                                           "Frontend/CupSelect/Cup3Status"};
// The statuses as a player reads them: the cup "YES" or "NO", a race its
// place ("1ST") or nothing when it was not placed.
constexpr const char* kCupStatusTextKey = "Frontend/CupSelect/CupStatusText";
constexpr const char* kRaceStatusTextKeys[] = {"Frontend/CupSelect/Cup1StatusText",
                                               "Frontend/CupSelect/Cup2StatusText",
                                               "Frontend/CupSelect/Cup3StatusText"};
using gaFrontendSharedNames::kStatusWon;
constexpr const char* kRaceBestTimeKeys[] = {"Frontend/CupSelect/Cup1BestTime", "Frontend/CupSelect/Cup2BestTime",
                                             "Frontend/CupSelect/Cup3BestTime"};
// The %d stands for the button's number, giving each cup button a position key of its own.
constexpr const char* kButtonFormat = "Frontend/CupSelect/Button%dXPos";
using gaFrontendSharedNames::kXValueKey;
using gaFrontendSharedNames::kYValueKey;
constexpr const char* kChosenCupKey = "Frontend/CupSelect/VandorCup";
using gaFrontendSharedNames::kVehiclePlayerKey;
using gaFrontendSharedNames::kBrowseSound;

constexpr std::int32_t kOpenedT2Cup = 0;
constexpr std::int32_t kOpenedT3Cup = 1;

// Texts: the class names (30/1 to 30/3) and each cup's name.
using gaFrontendSharedNames::kClassTexts;
constexpr std::int32_t kCupTexts = 9;
// Indexed by cup: cup 0 takes variant 28 and cup 3 variant 27. The variants follow no formula, and
// if kCups grows without a new entry here, the added cup silently gets variant 0.
constexpr std::int32_t kCupNameVariants[gaFEScreenCupSelectAI::kCups] = {28, 3, 4, 27, 29};

// Progress: a class's cups 20 statuses apart, a cup's 4 (itself, then its
// three races); best times of a cup's races from 10 on, the same in every class.
using gaFrontendSharedNames::kRacesPerCup;
// Five cups of four statuses fill a class's 20 exactly, so a sixth cup would run into the next
// class. The three classes together take statuses 0 to 59.
constexpr std::int32_t kStatusesPerClass = 20;
constexpr std::int32_t kStatusesPerCup = 4;
constexpr std::int32_t kFirstCupBestTime = 10;

using gaFrontendScreenIds::kVehicleSelectScreen;
using gaFrontendScreenIds::kGameSelectScreen;
} // namespace

gaFEScreenCupSelectAI::gaFEScreenCupSelectAI() : enAI(enName(kClassName))
{
}

gaFEScreenCupSelectAI::~gaFEScreenCupSelectAI() = default;

std::unique_ptr<enAI> gaFEScreenCupSelectAI::create() const
{
    return std::make_unique<gaFEScreenCupSelectAI>();
}

void gaFEScreenCupSelectAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(kClassChooser);
    // Must come before the clamp of the class: m_classCount starts at 0, and std::clamp with an
    // upper bound of -1 below its lower bound of 0 is undefined. The list has at least one class,
    // so the bound is 0 or more afterwards.
    buildClassList();
    // Both come from the player-state file: kept to the classes shown and the five cups.
    m_class = std::clamp(getInt(kCurrentClassKey), 0, m_classCount - 1);
    m_cup = std::clamp(getInt(kCurrentCupKey), 0, kCups - 1);

    setInt(kClassKey, m_class);
    setInt(kCupSelectLogoKey, m_cup + 1);
    writeXYButton();
    // The flag is set before the buttons are first placed and stays set until the first update
    // that gets past the changePending check.
    gaFrontendSettings::instance().setXYButtonForcePosition(true);
    refresh();
    updateButtonPositions();
    // With a single class there is nothing to choose in the chooser, so the cup row takes over
    // even if another control was active.
    if (m_classCount == 1)
        m_controller->setActiveControl(kCupRow);
}

void gaFEScreenCupSelectAI::buildClassList()
{
    gaProgress& progress = gaProgress::instance();
    const bool all = progress.cheatUnlocks(gaProgress::kUnlockCups);
    enStringList list;
    list.emplace_back(text(kClassTexts, 1).c_str());
    // The first class needs no unlocking, which keeps the count at 1 or more; the other two depend
    // on an opened mode or the cup cheat.
    m_classCount = 1;
    if (all || progress.getOpenedModes(kOpenedT2Cup))
    {
        list.emplace_back(text(kClassTexts, 2).c_str());
        m_classCount = 2;
    }
    if (all || progress.getOpenedModes(kOpenedT3Cup))
    {
        list.emplace_back(text(kClassTexts, 3).c_str());
        m_classCount = 3;
    }
    enBroker::instance().setStringList(enName(kClassListKey), std::move(list));
}

void gaFEScreenCupSelectAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    gaFrontendSettings::instance().setXYButtonForcePosition(false);
    // Read before process, so that left and right act on the control that was active when this
    // update's input came in. Any control other than the cup row counts as the class chooser.
    const bool onCups = enUIBrokerAccess::instance().getActive() == kCupRow;
    switch (m_controller->process(true))
    {
    case kClassChooser:
    case kCupRow: select(); break;
    case Controller::kLeft: onCups ? moveCup(true) : moveClass(true); break;
    case Controller::kRight: onCups ? moveCup(false) : moveClass(false); break;
    case Controller::kBack: m_controller->requestChange(kGameSelectScreen); break;
    default: break;
    }
    // Written after the step has been handled, so the grid position already has the new cup in the
    // same update.
    writeXYButton();
}

void gaFEScreenCupSelectAI::select() const
{
    gaCompetitorTable::instance().setVehicleClass(m_class);
    setInt(kChosenCupKey, m_cup);
    // These are the two keys start reads its class and cup from. They are written before
    // savePlayerState so that the save is made with the new choice in place.
    setInt(kCurrentClassKey, m_class);
    setInt(kCurrentCupKey, m_cup);
    savePlayerState();
    setInt(kVehiclePlayerKey, 0);
    m_controller->requestChange(kVehicleSelectScreen);
}

void gaFEScreenCupSelectAI::moveClass(bool left)
{
    // Both upper limits count: with two classes opened, right stops at class 1, and with all three
    // it stops at class 2. The cup stays as it is when the class changes.
    if (left && m_class > 0)
        --m_class;
    else if (!left && m_class < kClasses - 1 && m_class < m_classCount - 1)
        ++m_class;
    else
        return;
    refresh();
    playBrowseSound();
}

void gaFEScreenCupSelectAI::moveCup(bool left)
{
    // A press is dropped, not queued, while the XY button is reported as moving, so the cup
    // changes by one step per movement.
    if (gaFrontendSettings::instance().getXYButtonMoving())
        return;
    if (left && m_cup > 0)
        --m_cup;
    else if (!left && m_cup < kCups - 1)
        ++m_cup;
    else
        return;
    updateButtonPositions();
    refresh();
    playBrowseSound();
}

void gaFEScreenCupSelectAI::refresh() const
{
    setInt(kCupSelectLogoKey, m_cup + 1);
    setText(kLogoTextKey, text(kCupTexts, kCupNameVariants[m_cup]));
    setInt(kCupModelKey, kFirstCupModel + kCupModelsPerCup * m_cup);
    refreshStatus();
    setInt(kClassLeftKey, m_class > 0 ? 1 : 0);
    // Mirrors the test in moveClass, so the arrow is lit exactly when a step to the right would
    // succeed.
    setInt(kClassRightKey, m_class < kClasses - 1 && m_class < m_classCount - 1 ? 1 : 0);
    setInt(kCupLeftKey, m_cup > 0 ? 1 : 0);
    setInt(kCupRightKey, m_cup < kCups - 1 ? 1 : 0);
}

void gaFEScreenCupSelectAI::refreshStatus() const
{
    gaProgress& progress = gaProgress::instance();
    // Index of the cup's own status; its races follow at + 1 to + 3. Class 1, cup 3 gives 20 + 12
    // = 32, with the races at 33 to 35. The highest, class 2, cup 4, is 56, with its races at 57
    // to 59.
    const std::int32_t cupStatus = kStatusesPerClass * m_class + kStatusesPerCup * m_cup;
    const std::int32_t won = progress.getWinStatus(cupStatus);
    setInt(kCupStatusKey, won);
    setText(kCupStatusTextKey, answerText(won == kStatusWon));
    for (std::int32_t race = 0; race < kRacesPerCup; ++race)
    {
        const std::int32_t place = progress.getWinStatus(cupStatus + 1 + race);
        setInt(kRaceStatusKeys[race], place);
        setText(kRaceStatusTextKeys[race], placeText(place));
        // The class is left out on purpose of the index, as a race's time is shared by the
        // classes: cup 3, race 2 reads slot 10 + 9 + 2 = 21 whichever class is shown.
        const float best = progress.getBestTimes(kFirstCupBestTime + kRacesPerCup * m_cup + race);
        setText(kRaceBestTimeKeys[race], gaHudWidget::recordText(best));
    }
}

void gaFEScreenCupSelectAI::updateButtonPositions() const
{
    setButtonPositions(kButtonFormat, kCups, m_cup);
}

void gaFEScreenCupSelectAI::playBrowseSound()
{
    enSoundManager::instance().playSound(enName(kBrowseSound));
}

void gaFEScreenCupSelectAI::writeXYButton() const
{
    // The cup buttons form a single row, so the column is the cup and the row is always 0.
    setInt(kXValueKey, m_cup);
    setInt(kYValueKey, 0);
}
