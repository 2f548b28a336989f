/*
 * Translates the unlock values in the broker into six texts for the screen, and swaps the music on
 * the way in and out. start does all the text work once, so the values must be stored before the
 * screen starts. update then only waits for a select with no control active, starts the change
 * back to the menu music and requests the screen stored under the return key.
 */
#include "game/frontend/afterrace/gaFEScreenTrophyAI.h"

#include "core/broker/enBroker.h"
#include "core/xml/enXmlElement.h"
#include "game/frontend/afterrace/gaTrophyMusicFade.h"
#include "game/frontend/menus/gaFEScreenMusicCallback.h"
#include "game/frontend/root/gaFrontendMusicCallback.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/race/text/gaLocal.h"

#include <iterator>

namespace
{
// Serves both as the broker value for nothing won and as trophyVariant's answer for an unknown id.
constexpr std::int32_t kNone = -1;

constexpr const char* kTrophyWonKey = "Frontend/Trophy/TrophyWon";
constexpr const char* kCarUnlockedKey = "Frontend/Trophy/CarUnlocked";
constexpr const char* kModeOpenedKey = "Frontend/Trophy/ModeOpened";
constexpr const char* kModeOpened2Key = "Frontend/Trophy/ModeOpened2";
constexpr const char* kReturnScreenKey = "Frontend/Trophy/ReturnScreen";
constexpr const char* kTrophyTextKey = "Frontend/Trophy/TrophyText";
constexpr const char* kCarUnlockedTextKey = "Frontend/Trophy/CarUnlockedText";
constexpr const char* kCarUnlockedText2Key = "Frontend/Trophy/CarUnlockedText2";
constexpr const char* kModeOpenedTextKey = "Frontend/Trophy/ModeOpenedText";
constexpr const char* kModeOpenedText2Key = "Frontend/Trophy/ModeOpenedText2";
constexpr const char* kModeOpenedText3Key = "Frontend/Trophy/ModeOpenedText3";

constexpr std::int32_t kTrophyTextId = 43;
constexpr std::int32_t kChampionshipVariants[] = {25, 26, 27}; // tiers T1 to T3
constexpr std::int32_t kCupVariants[] = {1, 2, 3, 37, 5};       // cups 0 to 4
// Cup trophies take ids 3 to 17: five cups with three tiers each.
constexpr std::int32_t kFirstCupTrophy = 3;
constexpr std::int32_t kTiersPerCup = 3;
constexpr std::int32_t kChallengesTrophy = 18;
constexpr std::int32_t kChallengesVariant = 13;
constexpr std::int32_t kInvitationTrophy = 19;
constexpr std::int32_t kInvitationVariant = 14;

// Text 42 is used in two ways: variants 3 and 5 are fixed lines, and an opened mode's number is
// itself a variant.
constexpr std::int32_t kUnlockTextId = 42;
constexpr std::int32_t kCarUnlockedVariant = 3;
constexpr std::int32_t kModeOpenedVariant = 5;
constexpr std::int32_t kCarNameTextId = 53;

// The variant of text 43 that names a trophy, or none for an id outside the table.
std::int32_t trophyVariant(std::int32_t trophy)
{
    // The ranges follow the table sizes. The cup range is tested before the two single ids, so a
    // sixth cup would cover ids 18 to 20 and hide both of them.
    const auto championships = static_cast<std::int32_t>(std::size(kChampionshipVariants));
    const auto cups = static_cast<std::int32_t>(std::size(kCupVariants));
    if (trophy >= 0 && trophy < championships)
        return kChampionshipVariants[trophy];
    // The division drops the tier, since a cup has one name for all three: trophy 13 gives (13 -
    // 3) / 3 = 3, which is variant 37.
    if (trophy >= kFirstCupTrophy && trophy < kFirstCupTrophy + cups * kTiersPerCup)
        return kCupVariants[(trophy - kFirstCupTrophy) / kTiersPerCup];
    if (trophy == kChallengesTrophy)
        return kChallengesVariant;
    if (trophy == kInvitationTrophy)
        return kInvitationVariant;
    return kNone;
}

void setLocalText(const char* key, std::int32_t id, std::int32_t variant)
{
    enBroker::instance().setString(enName(key), enName(gaLocal::instance().textVariant(id, variant)));
}

// Replaces what an earlier visit may have stored under the key, so an old unlock does not linger.
void setEmpty(const char* key) { enBroker::instance().setString(enName(key), enName("")); }

} // namespace

gaFEScreenTrophyAI::gaFEScreenTrophyAI() : enAI(enName(kClassName)) {}

gaFEScreenTrophyAI::~gaFEScreenTrophyAI() = default;

std::unique_ptr<enAI> gaFEScreenTrophyAI::create() const { return std::make_unique<gaFEScreenTrophyAI>(); }

std::unique_ptr<enXmlElement> gaFEScreenTrophyAI::writeParams() const { return nullptr; }

void gaFEScreenTrophyAI::start(enEntity& /*entity*/)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    enBroker& broker = enBroker::instance();
    const std::int32_t variant = trophyVariant(broker.getInt(enName(kTrophyWonKey)));
    if (variant == kNone)
        setEmpty(kTrophyTextKey);
    else
        setLocalText(kTrophyTextKey, kTrophyTextId, variant);
    // The new track does not start here: the current music falls first, and the listener passed in
    // starts the trophy track when it is told of the end.
    gaFEScreenMusicCallback::changeTrack(gaTrophyMusicFade::instance());

    // Only -1 means no car. A 0 counts as a car and would show variant 0 of the name text.
    const std::int32_t car = broker.getInt(enName(kCarUnlockedKey));
    if (car == kNone)
    {
        setEmpty(kCarUnlockedTextKey);
        setEmpty(kCarUnlockedText2Key);
    }
    else
    {
        setLocalText(kCarUnlockedTextKey, kUnlockTextId, kCarUnlockedVariant);
        setLocalText(kCarUnlockedText2Key, kCarNameTextId, car);
    }
    const std::int32_t mode = broker.getInt(enName(kModeOpenedKey));
    if (mode == kNone)
    {
        setEmpty(kModeOpenedTextKey);
        setEmpty(kModeOpenedText2Key);
    }
    else
    {
        setLocalText(kModeOpenedTextKey, kUnlockTextId, kModeOpenedVariant);
        setLocalText(kModeOpenedText2Key, kUnlockTextId, mode);
    }
    // The second mode does not depend on the first, so this text can be filled while the two above
    // are empty.
    const std::int32_t mode2 = broker.getInt(enName(kModeOpened2Key));
    if (mode2 == kNone)
        setEmpty(kModeOpenedText3Key);
    else
        setLocalText(kModeOpenedText3Key, kUnlockTextId, mode2);
}

void gaFEScreenTrophyAI::update(enEntity& /*entity*/)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    // Back, and select on an active control, give other values and end here.
    if (m_controller->process(true) != gaFrontendScreenController::kSelectNoControl)
        return;
    gaFEScreenMusicCallback::changeTrack(gaFrontendMusicCallback::instance());
    // The return screen is read on leaving, not in start, so its key must keep its value while the
    // screen is up.
    m_controller->requestChange(enBroker::instance().getInt(enName(kReturnScreenKey)));
}
