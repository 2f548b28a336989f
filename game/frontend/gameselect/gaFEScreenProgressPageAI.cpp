/*
 * Publishes one page's titles, chooser position and progress figures to the broker when the scene
 * starts, then watches the chooser's value to decide when to leave. The start step creates the
 * screen controller that the updates depend on, so an update before it does nothing. Each later
 * update ticks the controller, turns a changed chooser value into a screen change, and handles
 * select and back last. Data goes one way for the figures, from the progress store to text in the
 * broker, and they are not refreshed after the start.
 */
#include "game/frontend/gameselect/gaFEScreenProgressPageAI.h"

#include "core/broker/enBroker.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaProgress.h"
#include "game/race/hud/gaHudWidget.h"

#include <iterator>

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kProgressPageClassListKey = "Frontend/Progress/ClassList";
constexpr const char* kProgressPageClassKey = "Frontend/Progress/Class";
constexpr const char* kKorlanBestTimeKey = "Frontend/Progress/KorlanBestTime";
// The figures as a player reads them: the page's class's cups (Torvel,
// Calvek, Mirelo, Sondral, Vethra) and championship, the challenges, the
// invitation.
constexpr const char* kCupStatusKeys[] = {"Frontend/Progress/Cup1Status", "Frontend/Progress/Cup2Status",
                                          "Frontend/Progress/Cup3Status", "Frontend/Progress/Cup4Status",
                                          "Frontend/Progress/Cup5Status"};
constexpr const char* kKorlanStatusKey = "Frontend/Progress/KorlanStatus";
constexpr const char* kChallengeStatusKey = "Frontend/Progress/ChallengeStatus";
constexpr const char* kInvitationStatusKey = "Frontend/Progress/InvitationStatus";
constexpr std::int32_t kWholeCup = -1; // a cup's race index for the cup itself
constexpr std::int32_t kWholeChampionship = 0;
constexpr std::int32_t kChallengesWon = 1;

using gaFrontendSharedNames::kFirstControl;
constexpr std::int32_t kSelect = 1;
using gaFrontendScreenIds::kMainMenuScreen;
} // namespace

// The page is kept by reference, not copied, so the caller's Page must outlive this object; a
// temporary would leave it dangling.
gaFEScreenProgressPageAI::gaFEScreenProgressPageAI(const char* className, const Page& page)
    : enAI(enName(className)), m_page(page)
{
}

// Defined here because the header only forward-declares the controller, and unique_ptr needs the
// complete type to delete it.
gaFEScreenProgressPageAI::~gaFEScreenProgressPageAI() = default;

void gaFEScreenProgressPageAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(m_page.screen);
    m_controller->setActiveControl(kFirstControl);
    enStringList list;
    for (const auto& [id, variant] : m_page.titles)
    {
        if (id != 0)
            list.emplace_back(text(id, variant).c_str());
    }
    enBroker::instance().setStringList(enName(kProgressPageClassListKey), std::move(list));
    // The update looks this value up in the page's next table, so the entry at startClass has to
    // be kStays or the page would leave by itself.
    setInt(kProgressPageClassKey, m_page.startClass);
    showFigures();
}

void gaFEScreenProgressPageAI::showFigures() const
{
    gaProgress& progress = gaProgress::instance();
    // The overall page has no class: its cups' indices are none, read as 0.
    for (std::int32_t cup = 0; cup < static_cast<std::int32_t>(std::size(kCupStatusKeys)); ++cup)
        setText(kCupStatusKeys[cup],
                placeText(progress.getWinStatus(gaProgress::cupRaceIndex(m_page.carClass, cup, kWholeCup))));
    setText(kKorlanStatusKey,
            placeText(progress.getWinStatus(gaProgress::korlanStageIndex(m_page.carClass, kWholeChampionship))));
    // Just the value 1 gives the yes answer; a 2, for example, reads as no.
    setText(kChallengeStatusKey, answerText(progress.getWinStatus(gaProgress::kWinChallenges) == kChallengesWon));
    setText(kInvitationStatusKey, placeText(progress.getWinStatus(gaProgress::kWinInvitation)));
    // The store keeps seconds, 600 for none.
    setText(kKorlanBestTimeKey, gaHudWidget::recordText(progress.getBestTimes(gaProgress::kBestTimeChampionship)));
}

void gaFEScreenProgressPageAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending() || m_moved)
        return;
    const std::int32_t chosen = getInt(kProgressPageClassKey);
    // The value comes from the broker, so its range is checked before it indexes the table: 0 to 2
    // pass, while -1 or 3 is ignored.
    if (chosen >= 0 && chosen < static_cast<std::int32_t>(m_page.next.size()) &&
        m_page.next[static_cast<std::size_t>(chosen)] != kStays)
    {
        m_controller->requestChange(m_page.next[static_cast<std::size_t>(chosen)]);
        m_moved = true;
    }
    const std::int32_t result = m_controller->process(true);
    if (result == kSelect || result == Controller::kBack)
        m_controller->requestChange(kMainMenuScreen);
}
