/*
 * Offers a new or a saved championship and turns the pressed control into a screen change. Setup
 * creates the controller and publishes one flag for the scene, and each update then works through
 * that controller, doing nothing until it exists.
 */
#include "game/frontend/gameselect/gaFEScreenKorlanStartAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/modes/gaKorlanChampionship.h"

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kGameSavedKey = "Korlan/GameSaved";
constexpr const char* kSavedSplitScreenKey = "Korlan/SplitScreenMode";
constexpr const char* kValidGameKey = "Frontend/KorlanStart/ValidGameSaved";

constexpr std::int32_t kNewButton = 1;
constexpr std::int32_t kContinueButton = 2;

using gaFrontendScreenIds::kKorlanLevelScreen;
using gaFrontendScreenIds::kGameSelectScreen;
} // namespace

gaFEScreenKorlanStartAI::gaFEScreenKorlanStartAI() : enAI(enName(kClassName))
{
}

gaFEScreenKorlanStartAI::~gaFEScreenKorlanStartAI() = default;

std::unique_ptr<enAI> gaFEScreenKorlanStartAI::create() const
{
    return std::make_unique<gaFEScreenKorlanStartAI>();
}

void gaFEScreenKorlanStartAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    // A control that is already active stays chosen; the new championship is preselected only when
    // there is none.
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(kNewButton);
    const bool sameMode = getBool(kSavedSplitScreenKey) == gaFrontendSettings::instance().getSplitScreen();
    // Written in both outcomes, so no value from an earlier visit remains. A game saved without
    // split screen gives false while split screen is on.
    setBool(kValidGameKey, getBool(kGameSavedKey) && sameMode);
}

void gaFEScreenKorlanStartAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    // Tested after the tick, so the controller keeps running during a change while no further
    // press can replace the request.
    if (m_controller->changePending())
        return;
    switch (m_controller->process(true))
    {
    case kNewButton:
        gaRaceData::instance().setRaceId(0);
        m_controller->requestChange(kKorlanLevelScreen);
        break;
    case kContinueButton:
        // The load must succeed before the details screen is asked for; otherwise the next update
        // simply reads input again.
        if (gaKorlanChampionship::instance().load())
            m_controller->requestChange(bySplitScreen(gaKorlanChampionship::kRaceDetails2Screen,
                                                      gaKorlanChampionship::kRaceDetailsScreen));
        break;
    case Controller::kBack: m_controller->requestChange(kGameSelectScreen); break;
    default: break;
    }
}
