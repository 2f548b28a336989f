/*
 * Offers the three championship levels and stores the chosen one as both a vehicle class and a
 * difficulty before it opens the vehicle select. Start publishes whether the first two levels were
 * won, for the scene to use; update then maps the button number straight to the level, and going
 * back clears the class.
 */
#include "game/frontend/gameselect/gaFEScreenKorlanLevelAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kWonT1Key = "Frontend/KorlanLevel/Won_T1Korlan";
constexpr const char* kWonT2Key = "Frontend/KorlanLevel/Won_T2Korlan";
constexpr const char* kKorlanLevelClassKey = "Korlan/VehicleClass";
using gaFrontendSharedNames::kVehiclePlayerKey;

constexpr std::int32_t kWinT1Korlan = 60;
constexpr std::int32_t kWinT2Korlan = 71;
using gaFrontendSharedNames::kWon;

// The buttons must keep consecutive numbers, because update tests them as a range and computes the
// class from the number.
constexpr std::int32_t kFirstClassButton = 1;
constexpr std::int32_t kLastClassButton = 3;
constexpr std::int32_t kNoClass = -1;

using gaFrontendScreenIds::kVehicleSelectScreen;
using gaFrontendScreenIds::kKorlanStartScreen;
} // namespace

gaFEScreenKorlanLevelAI::gaFEScreenKorlanLevelAI() : enAI(enName(kClassName))
{
}

gaFEScreenKorlanLevelAI::~gaFEScreenKorlanLevelAI() = default;

std::unique_ptr<enAI> gaFEScreenKorlanLevelAI::create() const
{
    return std::make_unique<gaFEScreenKorlanLevelAI>();
}

void gaFEScreenKorlanLevelAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(kFirstClassButton);
    gaProgress& progress = gaProgress::instance();
    // Read once on entry; update does not write these flags again.
    setBool(kWonT1Key, progress.getWinStatus(kWinT1Korlan) == kWon);
    setBool(kWonT2Key, progress.getWinStatus(kWinT2Korlan) == kWon);
}

void gaFEScreenKorlanLevelAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    const std::int32_t result = m_controller->process(true);
    if (result >= kFirstClassButton && result <= kLastClassButton)
    {
        // Class 0 to 2, each a difficulty above the one before.
        setInt(kKorlanLevelClassKey, result - kFirstClassButton);
        // The difficulty counts from 1 while the class counts from 0, so the button number is used
        // unchanged: button 2 gives class 1 and difficulty 2.
        gaRaceData::instance().setDifficultyLevel(result);
        setInt(kVehiclePlayerKey, 0);
        m_controller->requestChange(kVehicleSelectScreen);
    }
    else if (result == Controller::kBack)
    {
        // Sets the competitor table's class to -1, so no class from an earlier choice is still set
        // when the start screen opens.
        gaCompetitorTable::instance().setVehicleClass(kNoClass);
        m_controller->requestChange(kKorlanStartScreen);
    }
}
