#include "game/frontend/gameselect/gaFEScreenGameSelectAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "game/frontend/menus/gaFEScreenMusicCallback.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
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
constexpr const char* kUnlockText1Key = "Frontend/GameSelect/UnlockText1";
constexpr const char* kUnlockText2Key = "Frontend/GameSelect/UnlockText2";
constexpr const char* kInvitationCupKey = "Frontend/CupSelect/VandorCup";
constexpr const char* kVehiclePlayerKey = "Frontend/VehicleSelect/PlayerID";

// Buttons.
constexpr std::int32_t kQuickRaceButton = 1;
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
constexpr std::int32_t kInvitationCup = 5;

// A quick-race track past the tracks the menu offers, put back on the first.
constexpr std::int32_t kQuickRaceTrackPastEnd = 10;

// Lock texts: "LOCKED" and each mode's condition.
constexpr std::int32_t kLockedText = 7;
constexpr std::int32_t kLockedVariant = 51;
constexpr std::int32_t kConditionText = 6;
constexpr std::int32_t kKorlanConditionVariant = 29;
constexpr std::int32_t kInvitationConditionVariant = 21;

constexpr std::int32_t kQuickRaceScreen = 27;
constexpr std::int32_t kQuickRace2Screen = 23;
constexpr std::int32_t kCupSelectScreen = 17;
constexpr std::int32_t kKorlanStartScreen = 29;
constexpr std::int32_t kVehicleSelectScreen = 6;
constexpr std::int32_t kChallengeScreen = 39;
constexpr std::int32_t kMultiplayerSelectScreen = 18;
constexpr std::int32_t kMainMenuScreen = 1;

gaFEScreenMusicCallback& menuMusic()
{
    static gaFEScreenMusicCallback callback(1);
    return callback;
}

void setUnlockTexts(const std::string& first, const std::string& second)
{
    setText(kUnlockText1Key, first);
    setText(kUnlockText2Key, second);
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
    if (!getBool(kStartMenuMusicKey))
        return;
    setBool(kStartMenuMusicKey, false);
    gaFEScreenMusicCallback::changeTrack(menuMusic());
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
    refreshUnlockTexts();
    act(m_controller->process(true));
}

void gaFEScreenGameSelectAI::act(std::int32_t result)
{
    gaRaceData& race = gaRaceData::instance();
    switch (result)
    {
    case kQuickRaceButton:
        race.setRaceType(kQuickRaceType);
        m_controller->requestChange(bySplitScreen(kQuickRace2Screen, kQuickRaceScreen));
        break;
    case kCupButton:
        chooseMode(kCupType);
        m_controller->requestChange(kCupSelectScreen);
        break;
    case kKorlanButton:
        chooseMode(kKorlanType);
        setBool(kStartKorlanMusicKey, true);
        m_controller->requestChange(kKorlanStartScreen);
        break;
    case kInvitationButton:
        chooseMode(kInvitationType);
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
        race.setRaceType(kQuickRaceType);
        m_controller->requestChange(bySplitScreen(kMultiplayerSelectScreen, kMainMenuScreen));
        break;
    default: break;
    }
}

void gaFEScreenGameSelectAI::refreshUnlockTexts()
{
    const std::int32_t active = enUIBrokerAccess::instance().getActive();
    if (active == m_lastActive)
        return;
    m_lastActive = active;
    if (active == kKorlanButton && !gaProgress::instance().isKorlanOpen())
        setUnlockTexts(text(kLockedText, kLockedVariant), text(kConditionText, kKorlanConditionVariant));
    else if (active == kInvitationButton && !gaProgress::instance().isInvitationOpen())
        setUnlockTexts(text(kLockedText, kLockedVariant), text(kConditionText, kInvitationConditionVariant));
    else
        setUnlockTexts("", "");
}
