/*
 * Offers two ways on from a finished race: hand it to the game mode chosen by its race type, or
 * load it again as a replay. start builds the controller, update reads the choice, and
 * finishWithMode runs the mode's own bookkeeping and passes back the screen it names. A replay
 * leaves the race unhanded and stores this screen as the return screen, so that continue can still
 * be chosen afterwards.
 */
#include "game/frontend/afterrace/gaFEScreenReplayTheatreAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/xml/enXmlElement.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/modes/gaChallengeMode.h"
#include "game/race/modes/gaKorlanChampionship.h"
#include "game/race/modes/gaVandorCup.h"

#include <optional>

namespace
{
constexpr std::int32_t kContinue = 1;
using gaFrontendSharedNames::kWatchReplay;

using gaFrontendSharedNames::kChampionship;
using gaFrontendSharedNames::kRallyCup;
using gaFrontendSharedNames::kChallenge;
using gaFrontendSharedNames::kInvitation;

using gaFrontendScreenIds::kLoadingScreen;
using gaFrontendSharedNames::kFirstControl;
using gaFrontendSharedNames::kReplayKey;

// The game mode's answer to a finished race, or none for a race no mode owns.
std::optional<std::int32_t> finishWithMode(std::int32_t raceType)
{
    // Cup and invitation races share one handler. Any type outside these four gives an empty
    // answer, and the player then stays on this screen.
    switch (raceType)
    {
    case kChampionship: return gaKorlanChampionship::instance().finishStage();
    case kRallyCup:
    case kInvitation: return gaVandorCup::instance().finishRace();
    case kChallenge:
        // The result is recorded before the trophy check runs, and only the check supplies a
        // screen.
        gaChallengeMode::instance().recordResult();
        return gaChallengeMode::instance().checkTrophy();
    default: return std::nullopt;
    }
}
} // namespace

gaFEScreenReplayTheatreAI::gaFEScreenReplayTheatreAI() : enAI(enName(kClassName)) {}

gaFEScreenReplayTheatreAI::~gaFEScreenReplayTheatreAI() = default;

std::unique_ptr<enAI> gaFEScreenReplayTheatreAI::create() const
{
    return std::make_unique<gaFEScreenReplayTheatreAI>();
}

std::unique_ptr<enXmlElement> gaFEScreenReplayTheatreAI::writeParams() const { return nullptr; }

void gaFEScreenReplayTheatreAI::start(enEntity& /*entity*/)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == gaFrontendScreenController::kNothing)
        m_controller->setActiveControl(kFirstControl);
}

void gaFEScreenReplayTheatreAI::update(enEntity& /*entity*/)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    switch (m_controller->process(true))
    {
    case kContinue:
        // This call records the race as well as naming the screen, so it must not run twice for
        // one race; the pending test above stops a repeated select once a change is requested.
        if (const std::optional<std::int32_t> next = finishWithMode(gaRaceData::instance().getRaceType()))
            m_controller->requestChange(*next);
        break;
    case kWatchReplay:
        enBroker::instance().setBool(enName(kReplayKey), true);
        gaFrontendSettings::instance().setReturnScreen(kScreen);
        m_controller->requestChange(kLoadingScreen);
        break;
    default: break;
    }
}
