/*
 * Runs the main menu: start sets up the focus, the music flag and the quit popup's texts, and
 * update turns the button chosen in a step into a screen change or a quit. The choice comes from
 * the controller's process, is matched against the exit table, and goes back to the same
 * controller as a request before its tick. Once a change is pending, update returns at once. What
 * the popup and other screens must see lives in the broker under the paths below; the object
 * itself keeps the controller and the idle bookkeeping.
 */
#include "game/frontend/menus/gaFEScreenMainMenuAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/menus/gaFEScreenMusicCallback.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/text/gaLocal.h"

namespace
{
using gaFrontendSharedNames::kAttractModePath;
constexpr const char* kTimeToAttractPath = "Race/TimeToAttract";
using gaFrontendSharedNames::kStartMusicPath;
constexpr const char* kSureListPath = "Frontend/MainMenu/SureList";
constexpr const char* kSureIndexPath = "Frontend/MainMenu/SureIndex";
constexpr const char* kSurePopupPath = "Frontend/MainMenu/SurePopup";
using gaFrontendSharedNames::kQuitPath;
using gaFrontendSharedNames::kSureText;
using gaFrontendSharedNames::kSureChooser;
using gaFrontendSharedNames::kPopupSlot;

constexpr std::int32_t kDefaultAttractTime = 1800; // steps, a minute
constexpr std::int32_t kPopupIdleTime = 1800;      // steps
using gaFrontendSharedNames::kSureTexts;
using gaFrontendSharedNames::kYesVariant;
using gaFrontendSharedNames::kNoVariant;
// Positions in the list that start builds. The popup's choice is compared with them, so the order
// there and these numbers must change together.
constexpr std::int32_t kYesIndex = 0;
constexpr std::int32_t kNoIndex = 1;
constexpr std::int32_t kNoChoice = -1;

using gaFrontendSharedNames::kQuickRaceButton;
constexpr std::int32_t kQuitButton = 5;
// The short demo's "ONE PLAYER" leads straight to the quick race; this one
// opens the game select's other modes for one player.
constexpr std::int32_t kGameSelectButton = 6;
constexpr std::int32_t kQuickRaceUnchosen = 0; // "Race/Type" before the quick race's mode

// Button id and the screen it leads to.
struct gaMainMenuExit
{
    std::int32_t button;
    std::int32_t screen;
};
// The ids differ, so at most one row matches a result: 3 asks for screen 12. Button 5 has no row
// because it leads to the popup, not to a screen.
constexpr gaMainMenuExit kExits[] = {{1, 27}, {2, 18}, {3, 12}, {4, 8}, {kGameSelectButton, 2}};

gaFEScreenMusicCallback& mainMenuMusic()
{
    // Static because the fader keeps a plain pointer to its listener until the old music has
    // fallen, which may be after the menu that asked has gone.
    static gaFEScreenMusicCallback callback(1);
    return callback;
}
} // namespace

gaFEScreenMainMenuAI::gaFEScreenMainMenuAI() : enAI(enName(kClassName))
{
}

// Defined here, where the controller's type is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
gaFEScreenMainMenuAI::~gaFEScreenMainMenuAI() = default;

std::unique_ptr<enAI> gaFEScreenMainMenuAI::create() const
{
    return std::make_unique<gaFEScreenMainMenuAI>();
}

void gaFEScreenMainMenuAI::start(enEntity&)
{
    enBroker& broker = enBroker::instance();
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    // Read after the controller has been built: a control remembered for this screen is active by
    // then and stays. Only -1 falls back to button 1.
    if (ui.getActive() == kNoChoice)
        ui.setActive(1);
    gaNetworkManager::instance().setActive(false);
    broker.setBool(enName(kAttractModePath), false);

    m_attractTime = broker.getInt(enName(kTimeToAttractPath));
    // A path never set reads as 0, so 0 means the default and cannot ask for no wait.
    if (m_attractTime == 0)
        m_attractTime = kDefaultAttractTime;
    m_idleCountdown = m_attractTime;

    if (broker.getBool(enName(kStartMusicPath)))
    {
        // Cleared as it is used, so a later visit to the menu does not restart the track already
        // playing.
        broker.setBool(enName(kStartMusicPath), false);
        gaFEScreenMusicCallback::changeTrack(mainMenuMusic());
    }

    gaLocal& texts = gaLocal::instance();
    enStringList sure;
    sure.emplace_back(texts.textVariant(kSureTexts, kYesVariant));
    sure.emplace_back(texts.textVariant(kSureTexts, kNoVariant));
    broker.setStringList(enName(kSureListPath), std::move(sure));
    // Starts on "NO", so a second select straight after opening the popup does not quit.
    broker.setInt(enName(kSureIndexPath), kNoIndex);
}

void gaFEScreenMainMenuAI::update(enEntity&)
{
    if (!m_controller || m_controller->changePending())
        return;
    const std::int32_t result = m_controller->process(true);

    const std::int32_t active = enUIBrokerAccess::instance().getActive();
    // A move restarts the countdown, which still loses a step below: with an attract time of 100
    // it reads 99 after this update.
    if (active != m_lastActive)
        m_idleCountdown = m_attractTime;
    m_lastActive = active;

    const bool popupShown = enBroker::instance().getBool(enName(kSurePopupPath));
    // The text may be absent from the scene or have no 2D part; the menu then works without it.
    if (enEntity* text = enEntityManager::instance().findEntity(enName(kSureText)); text && text->get2d())
    {
        en2d& part = *text->get2d();
        part.flags = static_cast<std::uint8_t>(popupShown ? part.flags | en2d::kVisible : part.flags & ~en2d::kVisible);
    }
    if (popupShown)
        m_idleCountdown = kPopupIdleTime;
    else
        --m_idleCountdown;

    if (result == kQuitButton)
        confirmQuit();
    for (const gaMainMenuExit& exit : kExits)
    {
        if (result != exit.button)
            continue;
        if (exit.button == kQuickRaceButton)
            gaRaceData::instance().setRaceType(kQuickRaceUnchosen);
        // A two players' game left through the retry screen keeps its split
        // screen; these ways in are one player's (the quick race's stage
        // choice would otherwise lead back to the two players' quick race).
        if (exit.button == kGameSelectButton || exit.button == kQuickRaceButton)
            gaFrontendSettings::instance().setSplitScreen(false);
        m_controller->requestChange(exit.screen);
    }
    m_controller->tick();
}

void gaFEScreenMainMenuAI::confirmQuit()
{
    // An absent chooser, an empty slot and an AI of another type all end as a null popup, since
    // dynamic_cast gives null for the last two.
    const enEntity* chooser = enEntityManager::instance().findEntity(enName(kSureChooser));
    const auto* popup = chooser ? dynamic_cast<const gaFrontendPopupAI*>(chooser->getAI(kPopupSlot)) : nullptr;
    if (!popup)
        return;
    enBroker& broker = enBroker::instance();
    // The index alone is not enough: it may already be at "YES" while the popup is closed, and the
    // select that opens the popup must not quit.
    if (popup->isOpen() && broker.getInt(enName(kSureIndexPath)) == kYesIndex)
        broker.setBool(enName(kQuitPath), true);
}
