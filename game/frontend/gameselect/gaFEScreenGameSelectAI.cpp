/*
 * Turns the chosen button into a race type, the settings that mode needs and a request for its
 * first screen. The setup is written to shared singletons and broker keys before the change is
 * requested, so the next screen finds it there. Each update first brings the lock texts in line
 * with the active control and then passes the controller's result to act. Start also handles a
 * one-time request, left in a broker key, to change to the menu music.
 */
#include "game/frontend/gameselect/gaFEScreenGameSelectAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "game/frontend/menus/gaFEScreenMusicCallback.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kStartMenuMusicKey = "Frontend/StartFrontend2Music";
constexpr const char* kStartKorlanMusicKey = "Frontend/StartKorlanMusic";
constexpr const char* kGameSelectUnlockText1Key = "Frontend/GameSelect/UnlockText1";
constexpr const char* kGameSelectUnlockText2Key = "Frontend/GameSelect/UnlockText2";
// The key under which the cup select stores its chosen cup; the invitation fills it in directly
// because it skips that screen.
constexpr const char* kInvitationCupKey = "Frontend/CupSelect/VandorCup";
using gaFrontendSharedNames::kVehiclePlayerKey;

// Buttons.
using gaFrontendSharedNames::kQuickRaceButton;
constexpr std::int32_t kCupButton = 2;
constexpr std::int32_t kKorlanButton = 3;
constexpr std::int32_t kInvitationButton = 4;
constexpr std::int32_t kChallengeButton = 5;

// "Race/Type" of each mode.
constexpr std::int32_t kQuickRaceType = 0;
constexpr std::int32_t kKorlanType = 5;
constexpr std::int32_t kCupType = 6;
constexpr std::int32_t kChallengeType = 7;
constexpr std::int32_t kInvitationType = 8;

// The invitation is cup 5 of the T3 cups.
constexpr std::int32_t kInvitationClass = 2;
// One past the cup select's own range of 0 to 4, so that row can't produce it.
constexpr std::int32_t kInvitationCup = 5;

// A quick-race track past the tracks the menu offers, put back on the first.
constexpr std::int32_t kQuickRaceTrackPastEnd = 10;

// Lock texts: "LOCKED" and each mode's condition.
constexpr std::int32_t kLockedText = 7;
constexpr std::int32_t kGameSelectLockedVariant = 51;
constexpr std::int32_t kConditionText = 6;
constexpr std::int32_t kKorlanConditionVariant = 29;
constexpr std::int32_t kInvitationConditionVariant = 21;

using gaFrontendScreenIds::kQuickRaceScreen;
using gaFrontendScreenIds::kQuickRace2Screen;
using gaFrontendScreenIds::kCupSelectScreen;
using gaFrontendScreenIds::kKorlanStartScreen;
using gaFrontendScreenIds::kVehicleSelectScreen;
constexpr std::int32_t kChallengeScreen = 39;
using gaFrontendScreenIds::kMultiplayerSelectScreen;
using gaFrontendScreenIds::kMainMenuScreen;

// A function-local static is built on the first call and lives until the program ends, so the
// callback handed to changeTrack outlives this screen and is the same object on each visit.
gaFEScreenMusicCallback& gameSelectMusic()
{
    static gaFEScreenMusicCallback callback(1);
    return callback;
}

// Writes both lines together, so a condition can't be left standing beside an empty first line;
// two empty strings clear the notice.
void setUnlockTexts(const std::string& first, const std::string& second)
{
    setText(kGameSelectUnlockText1Key, first);
    setText(kGameSelectUnlockText2Key, second);
}

// A mode other than the quick race leaves quick-race mode.
void chooseMode(std::int32_t raceType)
{
    gaFrontendSettings::instance().setInQuickRaceMode(false);
    gaRaceData::instance().setRaceType(raceType);
}
} // namespace

gaFEScreenGameSelectAI::gaFEScreenGameSelectAI() : enAI(enName(kClassName))
{
}

gaFEScreenGameSelectAI::~gaFEScreenGameSelectAI() = default;

std::unique_ptr<enAI> gaFEScreenGameSelectAI::create() const
{
    return std::make_unique<gaFEScreenGameSelectAI>();
}

void gaFEScreenGameSelectAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(kQuickRaceButton);
    // Without the request start ends here, which also skips the track check at the end: the
    // quick-race track is put back just on entries that change the music.
    if (!getBool(kStartMenuMusicKey))
        return;
    // Cleared as soon as it is seen, so that coming back from another screen does not change the
    // track again unless the key is set anew.
    setBool(kStartMenuMusicKey, false);
    gaFEScreenMusicCallback::changeTrack(gameSelectMusic());
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    if (settings.getQuickRaceTrack() == kQuickRaceTrackPastEnd)
        settings.setQuickRaceTrack(0);
}

void gaFEScreenGameSelectAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    // Runs before process, so a highlight that moves during process gets its texts in the next
    // update.
    refreshUnlockTexts();
    act(m_controller->process(true));
}

void gaFEScreenGameSelectAI::act(std::int32_t result)
{
    gaRaceData& race = gaRaceData::instance();
    switch (result)
    {
    case kQuickRaceButton:
        // The quick race sets its type directly rather than through chooseMode, which would switch
        // quick-race mode off. The flag is left as it was.
        race.setRaceType(kQuickRaceType);
        m_controller->requestChange(bySplitScreen(kQuickRace2Screen, kQuickRaceScreen));
        break;
    case kCupButton:
        chooseMode(kCupType);
        m_controller->requestChange(kCupSelectScreen);
        break;
    case kKorlanButton:
        chooseMode(kKorlanType);
        // Leaves a request for the championship's music in the broker, in the same way as the menu
        // music is requested from this screen.
        setBool(kStartKorlanMusicKey, true);
        m_controller->requestChange(kKorlanStartScreen);
        break;
    case kInvitationButton:
        chooseMode(kInvitationType);
        // The invitation has a fixed class and cup, so what the cup select would have written is
        // written here: class 2, cup 5 and vehicle player 0. The vehicle select can then be opened
        // directly.
        gaCompetitorTable::instance().setVehicleClass(kInvitationClass);
        setInt(kInvitationCupKey, kInvitationCup);
        setInt(kVehiclePlayerKey, 0);
        m_controller->requestChange(kVehicleSelectScreen);
        break;
    case kChallengeButton:
        chooseMode(kChallengeType);
        m_controller->requestChange(kChallengeScreen);
        break;
    case Controller::kBack:
        // Leaving puts the race type back to 0, so a mode chosen on an earlier visit doesn't carry
        // over to the menus.
        race.setRaceType(kQuickRaceType);
        m_controller->requestChange(bySplitScreen(kMultiplayerSelectScreen, kMainMenuScreen));
        break;
    default: break;
    }
}

void gaFEScreenGameSelectAI::refreshUnlockTexts()
{
    const std::int32_t active = enUIBrokerAccess::instance().getActive();
    // The lock state is looked up when the active control changes, not while it stays the same. A
    // mode that opens under an unmoved highlight would therefore keep its old texts.
    if (active == m_lastActive)
        return;
    m_lastActive = active;
    if (active == kKorlanButton && !gaProgress::instance().isKorlanOpen())
        setUnlockTexts(text(kLockedText, kGameSelectLockedVariant), text(kConditionText, kKorlanConditionVariant));
    else if (active == kInvitationButton && !gaProgress::instance().isInvitationOpen())
        setUnlockTexts(text(kLockedText, kGameSelectLockedVariant), text(kConditionText, kInvitationConditionVariant));
    else
        setUnlockTexts("", "");
}
