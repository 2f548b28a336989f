/*
 * Turns the control picked on a menu into a request for the next screen. start builds the
 * controller, and update ticks it, holds off while a change is pending, then switches on the
 * control that process returns. The replay flag in the broker and the quick-race setting are
 * written before the change is requested.
 */
#include "game/frontend/afterrace/gaFEScreenRaceRetryAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/xml/enXmlElement.h"
#include "game/frontend/menus/gaFEScreenMainMenuAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/data/gaFrontendSettings.h"

namespace
{
constexpr std::int32_t kRaceAgain = 1;
using gaFrontendSharedNames::kWatchReplay;
constexpr std::int32_t kOtherRace = 3;
constexpr std::int32_t kLeave = 4;

using gaFrontendScreenIds::kRaceSelectScreen;
using gaFrontendScreenIds::kLoadingScreen;
using gaFrontendScreenIds::kQuickRace2Screen;
using gaFrontendScreenIds::kQuickRaceScreen;

using gaFrontendSharedNames::kFirstControl;
using gaFrontendSharedNames::kReplayKey;
} // namespace

gaFEScreenRaceRetryAI::gaFEScreenRaceRetryAI() : enAI(enName(kClassName)) {}

gaFEScreenRaceRetryAI::~gaFEScreenRaceRetryAI() = default;

std::unique_ptr<enAI> gaFEScreenRaceRetryAI::create() const { return std::make_unique<gaFEScreenRaceRetryAI>(); }

std::unique_ptr<enXmlElement> gaFEScreenRaceRetryAI::writeParams() const { return nullptr; }

void gaFEScreenRaceRetryAI::start(enEntity& /*entity*/)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    // A control that is already active is kept; the first one is chosen only when there is none.
    if (enUIBrokerAccess::instance().getActive() == gaFrontendScreenController::kNothing)
        m_controller->setActiveControl(kFirstControl);
}

void gaFEScreenRaceRetryAI::update(enEntity& /*entity*/)
{
    if (!m_controller)
        return;
    m_controller->tick();
    // Input is not processed while a change waits, so a second press cannot replace the first
    // choice.
    if (m_controller->changePending())
        return;
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    switch (m_controller->process(true))
    {
    case kRaceAgain: m_controller->requestChange(kLoadingScreen); break;
    case kWatchReplay:
        // The screen loaded is the same as for racing again; in this switch the flag is the only
        // difference.
        enBroker::instance().setBool(enName(kReplayKey), true);
        m_controller->requestChange(kLoadingScreen);
        break;
    case kOtherRace:
        // Outside quick-race mode this leads to race select; inside it, split screen decides
        // between the two quick-race screens.
        if (!settings.getInQuickRaceMode())
            m_controller->requestChange(kRaceSelectScreen);
        else
            m_controller->requestChange(settings.getSplitScreen() ? kQuickRace2Screen : kQuickRaceScreen);
        break;
    case kLeave:
    case gaFrontendScreenController::kBack:
        // Back counts as leaving. The other choices do not touch the mode, so they stay in a quick
        // race.
        settings.setInQuickRaceMode(false);
        m_controller->requestChange(gaFEScreenMainMenuAI::kScreen);
        break;
    default: break;
    }
}
