/*
 * Publishes two texts for the coming stage's country and asks for the loading screen, all within
 * start(). The texts stay in the broker when control passes on, and gaFEScreenLoadingAI empties
 * the same two keys when it fires. update() ticks the controller and takes input only while no
 * change is pending.
 */
#include "game/frontend/setup/gaFEScreenCountryDetailsAI.h"

#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaFrontendSettings.h"

namespace
{
constexpr const char* kDescriptionKey = "Frontend/CountryDetails/DescriptionText";
constexpr const char* kCountryKey = "Frontend/CountryDetails/CountryText";
constexpr std::int32_t kDescriptionText = 59;
constexpr std::int32_t kWelcomeText = 31;
using gaFrontendScreenIds::kLoadingScreen;
using gaFrontendScreenIds::kRaceDetailsScreen;
} // namespace

gaFEScreenCountryDetailsAI::gaFEScreenCountryDetailsAI() : enAI(enName(kClassName))
{
}

gaFEScreenCountryDetailsAI::~gaFEScreenCountryDetailsAI() = default;

std::unique_ptr<enAI> gaFEScreenCountryDetailsAI::create() const
{
    return std::make_unique<gaFEScreenCountryDetailsAI>();
}

void gaFEScreenCountryDetailsAI::start(enEntity&)
{
    using namespace gaFrontendScreenTools;
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    const std::int32_t country = gaFrontendSettings::instance().getCountryID();
    setText(kDescriptionKey, text(kDescriptionText, country));
    // The two tables are indexed differently: country 4 takes entry 4 of table 59 but entry 5 of
    // table 31.
    setText(kCountryKey, text(kWelcomeText, country + 1));
    m_controller->requestChange(kLoadingScreen);
}

void gaFEScreenCountryDetailsAI::update(enEntity&)
{
    // The controller is made in start(), so an update that comes before it does nothing.
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    if (m_controller->process(true) == gaFrontendScreenController::kSelectNoControl)
        m_controller->requestChange(kRaceDetailsScreen);
}
