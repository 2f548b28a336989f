/*
 * Runs the challenge screen around one index, m_current, which runs from 0 to kLastChallenge. On
 * start the win statuses in gaProgress decide which names are listed and which challenge is
 * highlighted, and refresh then publishes everything about that challenge through broker keys for
 * the scene to show. Each update takes one result from the controller and either steps the index,
 * followed by another refresh, or asks for a screen change. The opened flag written by refresh is
 * read back by move, so a refresh must follow each change of m_current.
 */
#include "game/frontend/gameselect/gaFEScreenChallengeAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "framework/playback/enSoundManager.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaProgress.h"
#include "game/race/hud/gaHudWidget.h"
#include "game/race/modes/gaChallengeMode.h"
#include "game/race/player/gaPlayerState.h"

#include <string>

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kChallengeListKey = "Frontend/Challenge/ChallengeList";
constexpr const char* kChallengeKey = "Frontend/Challenge/Challenge";
constexpr const char* kChallengeTextKey = "Frontend/Challenge/ChallengeText"; // its name, for the scene
constexpr const char* kOpenedKey = "Frontend/Challenge/ChallengeOpened";
constexpr const char* kChallengeLogoKey = "Frontend/Challenge/Logo";
constexpr const char* kCar1TextKey = "Frontend/Challenge/Car1Text";
constexpr const char* kCar2TextKey = "Frontend/Challenge/Car2Text";
constexpr const char* kPlayerCarKey = "Frontend/Challenge/PlayerCar";
constexpr const char* kOpponentCarKey = "Frontend/Challenge/OpponentCar";
constexpr const char* kTimeToBeatKey = "Frontend/Challenge/TimeToBeat";
constexpr const char* kLeftArrowKey = "Frontend/Challenge/ChallengeLeftArrow";
constexpr const char* kRightArrowKey = "Frontend/Challenge/ChallengeRightArrow";
constexpr const char* kChallengeScreenStatusKey = "Frontend/Challenge/ChallengeStatus";
// The status as the player reads it: "WON" for a won challenge, else nothing.
constexpr const char* kStatusTextKey = "Frontend/Challenge/StatusText";
constexpr std::int32_t kWonVariant = 8;
using gaFrontendSharedNames::kStatusWon;
constexpr const char* kBestTimeKey = "Frontend/Challenge/BestTime";
constexpr const char* kUnlockText1Key = "Frontend/Challenge/UnlockText1";
constexpr const char* kUnlockText2Key = "Frontend/Challenge/UnlockText2";
constexpr const char* kVersusTextKey = "Frontend/Challenge/VersusText";
using gaFrontendSharedNames::kBrowseSound;

using gaFrontendSharedNames::kSelectButton;
using gaFrontendSharedNames::kWon;
// Best-time slots 25 to 35 belong to challenges 0 to 10, in the same order as their win statuses.
constexpr std::int32_t kFirstBestTime = 25;
// Challenges 3 to 11 are listed once the one before is won; 1 and 2 always.
constexpr std::int32_t kAlwaysListed = 2;

// Texts of the screen (39): names from variant 10 on, the time to beat's
// label, the lock notice and "VS."; car names by car id (53).
constexpr std::int32_t kScreenTexts = 39;
// Challenge n has its name at variant 10 + n, so the eleven names take variants 10 to 20.
constexpr std::int32_t kFirstNameVariant = 10;
constexpr std::int32_t kTimeToBeatVariant = 5;
constexpr std::int32_t kLockedVariant = 6;
constexpr std::int32_t kHowToUnlockVariant = 7;
constexpr std::int32_t kVersusVariant = 9;
using gaFrontendSharedNames::kCarNames;

using gaFrontendScreenIds::kLoadingScreen;
using gaFrontendScreenIds::kGameSelectScreen;

bool challengeCheat()
{
    return gaProgress::instance().cheatUnlocks(gaProgress::kUnlockChallenges);
}

// A car's name; none for a challenge whose record names no car.
std::string carName(std::int32_t car)
{
    return car < 0 ? std::string() : text(kCarNames, car);
}

// Takes a challenge index from 0 to 10, not a status index; the offset to the first challenge's
// status is added here.
bool won(std::int32_t challenge)
{
    return gaProgress::instance().getWinStatus(gaProgress::kWinFirstChallenge + challenge) == kWon;
}
} // namespace

gaFEScreenChallengeAI::gaFEScreenChallengeAI() : enAI(enName(kClassName))
{
}

gaFEScreenChallengeAI::~gaFEScreenChallengeAI() = default;

std::unique_ptr<enAI> gaFEScreenChallengeAI::create() const
{
    return std::make_unique<gaFEScreenChallengeAI>();
}

bool gaFEScreenChallengeAI::isOpen(std::int32_t challenge)
{
    return challenge == 0 || challengeCheat() || won(challenge - 1);
}

void gaFEScreenChallengeAI::start(enEntity&)
{
    // buildList raises m_current but does not put it back to 0 when nothing is won, so a second
    // start on the same object needs this reset.
    m_current = 0;
    enCameraManager::instance().reset();
    m_controller = std::make_unique<Controller>(kScreen);
    // A control that is already active is kept; the select button is just the fallback when there
    // is none.
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(kSelectButton);
    // The list has to be in the broker before refresh, which shows an entry of it, and buildList
    // also picks the m_current that the next two calls publish.
    buildList();
    setInt(kChallengeKey, m_current);
    refresh();
}

void gaFEScreenChallengeAI::buildList()
{
    const bool all = challengeCheat();
    enStringList list;
    for (std::int32_t variant = 0; variant < kAlwaysListed; ++variant)
        list.emplace_back(text(kScreenTexts, kFirstNameVariant + variant).c_str());
    // Winning challenge k opens k + 1 and lists k + 2, so that the first locked one can be seen
    // too. With 0 and 1 won, k = 0 adds challenge 2 and k = 1 adds challenge 3; m_current ends at
    // 2, the first not yet won, and 3 is listed but locked. The loop ends at k = 8, which adds
    // challenge 10.
    for (std::int32_t k = 0; k + kAlwaysListed <= kLastChallenge; ++k)
    {
        if (!all && !won(k))
            continue;
        list.emplace_back(text(kScreenTexts, kFirstNameVariant + kAlwaysListed + k).c_str());
        m_current = k + 1;
    }
    // The loop can raise m_current no further than 9, because its last k is 8. Winning challenge 9
    // opens challenge 10 without listing anything new, so that step is made here; with the cheat
    // the screen also starts on 10.
    if (all || won(kLastChallenge - 1))
        m_current = kLastChallenge;
    enBroker::instance().setStringList(enName(kChallengeListKey), std::move(list));
}

void gaFEScreenChallengeAI::update(enEntity&)
{
    // The controller exists once start has run; before that there is nothing to update.
    if (!m_controller)
        return;
    m_controller->tick();
    // Once a screen change is requested, input is no longer processed, so a second press can't set
    // up another race or move the highlight.
    if (m_controller->changePending())
        return;
    switch (m_controller->process(true))
    {
    case kSelectButton:
        gaChallengeMode::instance().setupRace(m_current);
        m_controller->requestChange(kLoadingScreen);
        break;
    case Controller::kLeft: move(true); break;
    case Controller::kRight: move(false); break;
    case Controller::kBack: m_controller->requestChange(kGameSelectScreen); break;
    default: break;
    }
}

void gaFEScreenChallengeAI::move(bool left)
{
    // The opened flag is the one refresh wrote for the current challenge. If 2 is open and 3 is
    // locked, right goes from 2 to 3 and then stops, as the flag is now false. A step that changes
    // nothing returns before the refresh and the sound.
    if (left && m_current > 0)
        --m_current;
    else if (!left && m_current < kLastChallenge && getBool(kOpenedKey))
        ++m_current;
    else
        return;
    refresh();
    playBrowseSound();
}

void gaFEScreenChallengeAI::refresh() const
{
    const bool open = isOpen(m_current);
    const gaChallengeMode& mode = gaChallengeMode::instance();
    // The race table holds the challenges in a row from kFirstRace, so this one entry supplies
    // both car ids for the names and the raw keys below. A negative id gives an empty name but is
    // still written as it is to the car keys.
    const gaRaceTableEntry& race = gaPlayerState::instance().getRaceEntry(gaChallengeMode::kFirstRace + m_current);
    setBool(kOpenedKey, open);
    showListEntry(kChallengeListKey, m_current, kChallengeTextKey);
    setInt(kChallengeLogoKey, mode.logoImage(m_current));
    setText(kCar1TextKey, carName(race.playerCar));
    setText(kCar2TextKey, carName(race.opponentCar));
    setInt(kPlayerCarKey, race.playerCar);
    setInt(kOpponentCarKey, race.opponentCar);
    setText(kTimeToBeatKey, text(kScreenTexts, kTimeToBeatVariant) + gaHudWidget::recordText(mode.timeToBeat(m_current)));
    setInt(kLeftArrowKey, m_current > 0 ? 1 : 0);
    // This is the same condition move tests for a step to the right, so the two must change
    // together: the arrow is off on challenge 10 and on a locked challenge.
    setInt(kRightArrowKey, m_current < kLastChallenge && open ? 1 : 0);
    const std::int32_t status = gaProgress::instance().getWinStatus(gaProgress::kWinFirstChallenge + m_current);
    setInt(kChallengeScreenStatusKey, status);
    setText(kStatusTextKey, status == kStatusWon ? text(kScreenTexts, kWonVariant) : std::string());
    setText(kBestTimeKey, gaHudWidget::recordText(gaProgress::instance().getBestTimes(kFirstBestTime + m_current)));
    // Both lock texts and the versus text are written on each refresh, as empty strings where they
    // don't apply, so that none stays behind from the challenge shown before.
    setText(kUnlockText1Key, open ? "" : text(kScreenTexts, kLockedVariant));
    setText(kUnlockText2Key, open ? "" : text(kScreenTexts, kHowToUnlockVariant));
    setText(kVersusTextKey, open ? text(kScreenTexts, kVersusVariant) : "");
}

void gaFEScreenChallengeAI::playBrowseSound()
{
    enSoundManager::instance().playSound(enName(kBrowseSound));
}
