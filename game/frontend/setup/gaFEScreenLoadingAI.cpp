/*
 * Counts updates after a start and, once enough have passed, raises the output flag in the
 * frontend settings. start() resets the counter and the fired flag, so one object can be started
 * again, and update() lets fire() run once per start. The number of starts is kept outside the
 * objects, so it carries on from one loading screen to the next.
 */
#include "game/frontend/setup/gaFEScreenLoadingAI.h"

#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaFrontendSettings.h"

namespace
{
constexpr const char* kStarterKey = "Race/Starter";
// A stage's country is shown on its own loading only, not on the next race's.
constexpr const char* kCountryTextKeys[] = {"Frontend/CountryDetails/CountryText",
                                            "Frontend/CountryDetails/DescriptionText"};
constexpr std::int32_t kFramesBeforeFire = 3;

std::int32_t g_starts = 0; // loading screens started in this run
} // namespace

gaFEScreenLoadingAI::gaFEScreenLoadingAI() : enAI(enName(kClassName))
{
}

gaFEScreenLoadingAI::~gaFEScreenLoadingAI() = default;

std::unique_ptr<enAI> gaFEScreenLoadingAI::create() const
{
    return std::make_unique<gaFEScreenLoadingAI>();
}

std::int32_t gaFEScreenLoadingAI::startCount()
{
    return g_starts;
}

void gaFEScreenLoadingAI::resetStartCountForTests()
{
    g_starts = 0;
}

void gaFEScreenLoadingAI::start(enEntity&)
{
    m_frames = 0;
    m_fired = false;
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    // Tested before the increment, so it sees the number of earlier starts: 0 sets nothing, 1 sets
    // the key, 2 leaves it alone.
    if (g_starts % 2 == 1)
        gaFrontendScreenTools::setInt(kStarterKey, 1);
    ++g_starts;
}

void gaFEScreenLoadingAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    ++m_frames;
    // Counts 1, 2 and 3 pass without effect; 4 is the first above the limit. Updates with a change
    // pending are not counted.
    if (m_frames > kFramesBeforeFire && !m_fired)
        fire();
}

// The flag is set here but tested only in update(), so a direct call raises the request again.
void gaFEScreenLoadingAI::fire()
{
    gaFrontendSettings::instance().setOutputRaceData(true);
    m_fired = true;
    for (const char* key : kCountryTextKeys)
        gaFrontendScreenTools::setText(key, std::string());
}
