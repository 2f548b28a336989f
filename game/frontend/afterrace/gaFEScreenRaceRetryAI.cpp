#include "game/frontend/afterrace/gaFEScreenRaceRetryAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/xml/enXmlElement.h"
#include "game/frontend/menus/gaFEScreenMainMenuAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/race/data/gaFrontendSettings.h"

namespace
{
constexpr std::int32_t kRaceAgain = 1;
constexpr std::int32_t kRaceRetryWatchReplay = 2;
constexpr std::int32_t kOtherRace = 3;
constexpr std::int32_t kRaceRetryLeave = 4;

constexpr std::int32_t kRaceRetryRaceSelectScreen = 9;
constexpr std::int32_t kRaceRetryLoadingScreen = 10;
constexpr std::int32_t kRaceRetryQuickRace2Screen = 23; // split screen
constexpr std::int32_t kRaceRetryQuickRaceScreen = 27;

constexpr std::int32_t kRaceRetryFirstControl = 1;
constexpr const char* kRaceRetryReplayKey = "FrontEnd/Replay";
} // namespace

gaFEScreenRaceRetryAI::gaFEScreenRaceRetryAI() : enAI(enName(kClassName)) {}

gaFEScreenRaceRetryAI::~gaFEScreenRaceRetryAI() = default;

std::unique_ptr<enAI> gaFEScreenRaceRetryAI::create() const { return std::make_unique<gaFEScreenRaceRetryAI>(); }

std::unique_ptr<enXmlElement> gaFEScreenRaceRetryAI::writeParams() const { return nullptr; }

void gaFEScreenRaceRetryAI::start(enEntity& /*entity*/)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == gaFrontendScreenController::kNothing)
        m_controller->setActiveControl(kRaceRetryFirstControl);
}

void gaFEScreenRaceRetryAI::update(enEntity& /*entity*/)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    switch (m_controller->process(true))
    {
    case kRaceAgain: m_controller->requestChange(kRaceRetryLoadingScreen); break;
    case kRaceRetryWatchReplay:
        enBroker::instance().setBool(enName(kRaceRetryReplayKey), true);
        m_controller->requestChange(kRaceRetryLoadingScreen);
        break;
    case kOtherRace:
        if (!settings.getInQuickRaceMode())
            m_controller->requestChange(kRaceRetryRaceSelectScreen);
        else
            m_controller->requestChange(settings.getSplitScreen() ? kRaceRetryQuickRace2Screen : kRaceRetryQuickRaceScreen);
        break;
    case kRaceRetryLeave:
    case gaFrontendScreenController::kBack:
        settings.setInQuickRaceMode(false);
        m_controller->requestChange(gaFEScreenMainMenuAI::kScreen);
        break;
    default: break;
    }
}
