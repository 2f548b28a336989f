/*
 * Lets three two-way settings be edited as copies in the broker. start() fills each row's list of
 * texts and copies the setting into the row's value, refreshArrows() derives the arrows from that
 * value, and storeSettings() copies it back and saves. update() decides from the controller's
 * result whether to store before leaving, so moving a choice does not touch the setting itself.
 * start() must run first, as it makes the controller.
 */
#include "game/frontend/options/gaFEScreenGameOptionsAI.h"

#include "core/broker/enBroker.h"
#include "game/frontend/options/gaFEScreenOptionsAI.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/player/gaEventResult.h"
#include "game/race/text/gaLocal.h"

#include <string>

namespace
{
constexpr std::int32_t kNameScreen = 3;
using gaFrontendSharedNames::kFirstControl;
constexpr std::int32_t kPlayer1NameButton = 4;
constexpr std::int32_t kPlayer2NameButton = 5;
constexpr std::int32_t kLastStoreButton = 6;
constexpr const char* kNamePath = "Frontend/Name";
constexpr const char* kPlayer1Name = "Settings/Player1Name";
constexpr const char* kPlayer2Name = "Settings/Player2Name";

// One row's broker names and texts. Choice n is shown as variant firstVariant + n of the text
// textId, so the gearbox rows, with text 7 and first variant 15, offer variants 15 and 16.
struct GameOptionRow
{
    const char* list;
    const char* value;
    const char* setting;
    const char* leftArrow;
    const char* rightArrow;
    std::int32_t textId;
    std::int32_t firstVariant;
};
constexpr std::int32_t kChoiceCount = 2;
constexpr GameOptionRow kRows[] = {
    {"Frontend/GameOptions/SpeedUnitsList", "Frontend/GameOptions/SpeedUnits", "Settings/SpeedUnits",
     "Frontend/GameOptions/SpeedLeftArrow", "Frontend/GameOptions/SpeedRightArrow", 14, 5},
    {"Frontend/GameOptions/GearTypeList", "Frontend/GameOptions/GearType", "Settings/Gearbox1",
     "Frontend/GameOptions/GearLeftArrow", "Frontend/GameOptions/GearRightArrow", 7, 15},
    {"Frontend/GameOptions/Gear2TypeList", "Frontend/GameOptions/Gear2Type", "Settings/Gearbox2",
     "Frontend/GameOptions/Gear2LeftArrow", "Frontend/GameOptions/Gear2RightArrow", 7, 15},
};

constexpr std::int32_t kGearboxTextId = 7;
constexpr std::int32_t kGearboxTextVariant = 13;
constexpr const char* kGearboxCaptions[] = {"Frontend/GameOptions/Gearbox1Text", "Frontend/GameOptions/Gearbox2Text"};
constexpr const char* kGearboxSuffixes[] = {" 1", " 2"};
} // namespace

gaFEScreenGameOptionsAI::gaFEScreenGameOptionsAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFEScreenGameOptionsAI::create() const
{
    return std::make_unique<gaFEScreenGameOptionsAI>();
}

void gaFEScreenGameOptionsAI::start(enEntity&)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    // Set whatever is active, so the page opens on its first control also on the way back from the
    // name entry.
    m_controller->setActiveControl(kFirstControl);
    enBroker& broker = enBroker::instance();
    gaLocal& local = gaLocal::instance();
    for (const GameOptionRow& row : kRows)
    {
        enStringList list;
        for (std::int32_t choice = 0; choice < kChoiceCount; ++choice)
            list.emplace_back(local.textVariant(row.textId, row.firstVariant + choice));
        broker.setStringList(enName(row.list), std::move(list));
        // The value is a working copy. Back can simply leave it behind, because the next start()
        // overwrites it from the setting.
        broker.setInt(enName(row.value), broker.getInt(enName(row.setting)));
    }
    // Both gearbox captions are this one text with a number added, so a translation needs only one
    // entry.
    const std::string gearbox = local.textVariant(kGearboxTextId, kGearboxTextVariant);
    for (std::size_t i = 0; i < 2; ++i)
        broker.setStringText(kGearboxCaptions[i], (gearbox + kGearboxSuffixes[i]).c_str());
}

void gaFEScreenGameOptionsAI::refreshArrows()
{
    enBroker& broker = enBroker::instance();
    for (const GameOptionRow& row : kRows)
    {
        const std::int32_t value = broker.getInt(enName(row.value));
        // With two choices, value 0 gives left 0 and right 1, and value 1 gives left 1 and right
        // 0, so an arrow is on only where there is a choice to move to.
        broker.setInt(enName(row.leftArrow), value > 0 ? 1 : 0);
        broker.setInt(enName(row.rightArrow), value < kChoiceCount - 1 ? 1 : 0);
    }
}

void gaFEScreenGameOptionsAI::storeSettings()
{
    enBroker& broker = enBroker::instance();
    for (const GameOptionRow& row : kRows)
        broker.setInt(enName(row.setting), broker.getInt(enName(row.value)));
    // Saving waits until the loop has written all the rows, so the settings are complete when it
    // runs.
    gaEventResult::saveProgress();
}

void gaFEScreenGameOptionsAI::update(enEntity&)
{
    if (!m_controller)
        return;
    // Runs before the check for a pending change, so the controller is still ticked while the page
    // waits to leave.
    m_controller->tick();
    if (m_controller->changePending())
        return;
    refreshArrows();
    const std::int32_t result = m_controller->process(true);
    enBroker& broker = enBroker::instance();
    // Has to be tested before the range below: 4 and 5 lie under kLastStoreButton, 6, and would
    // otherwise lead to the options menu instead of the name entry.
    if (result == kPlayer1NameButton || result == kPlayer2NameButton)
    {
        // Stored before leaving, because start() copies the settings again on return and would
        // drop choices that were only in the values.
        storeSettings();
        // The name entry gets the broker name of the setting to edit, such as
        // Settings/Player1Name, and not the player's name itself.
        broker.setStringText(kNamePath, result == kPlayer1NameButton ? kPlayer1Name : kPlayer2Name);
        m_controller->requestChange(kNameScreen);
    }
    else if (result >= kFirstControl && result <= kLastStoreButton)
    {
        storeSettings();
        m_controller->requestChange(gaFEScreenOptionsAI::kScreen);
    }
    else if (result == gaFrontendScreenController::kBack)
        m_controller->requestChange(gaFEScreenOptionsAI::kScreen);
}
