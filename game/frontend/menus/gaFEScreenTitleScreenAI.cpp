/*
 * Takes the title from the intro videos to the prompt, and from there to the main menu or an
 * attract race. Until the videos count as played, update runs playVideos; after that it runs
 * waitAtPrompt. The title mode in the broker carries the progress: gaTitleVideoDone moves it on as
 * a video ends, and at 3 waitAtPrompt sets up the prompt and makes it 4.
 */
#include "game/frontend/menus/gaFEScreenTitleScreenAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/services/enFader.h"
#include "framework/playback/enVideoRequest.h"
#include "game/frontend/menus/gaFEScreenMainMenuAI.h"
#include "game/frontend/menus/gaTitleVideoDone.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/text/gaLocal.h"

namespace
{
using gaFrontendSharedNames::kVideosPlayedPath;
using gaFrontendSharedNames::kTitleModePath;
constexpr const char* kTitleScreenPath = "Frontend/TitleScreen";
using gaFrontendSharedNames::kStartMusicPath;
constexpr const char* kContinueTextPath = "Frontend/TitleScreen/ContinueText";
constexpr const char* kPressSpaceTextPath = "Frontend/TitleScreen/PressSpaceText";
using gaFrontendSharedNames::kAttractModePath;

constexpr std::int32_t kVideosOver = 3;
constexpr std::int32_t kPromptShown = 4;
constexpr std::int32_t kTitleScreenVideos = -1;
constexpr std::int32_t kTitleScreenPrompt = 3;
constexpr std::int32_t kPromptTexts = 60;
constexpr std::int32_t kPressSpaceVariant = 0;
constexpr std::int32_t kLoadingVariant = 1;
using gaFrontendSharedNames::kGlobalLevel;
using gaFrontendScreenIds::kLoadingScreen;

void setBrokerText(const char* path, const char* text)
{
    enBroker::instance().setStringText(path, text);
}
} // namespace

gaFEScreenTitleScreenAI::gaFEScreenTitleScreenAI() : enAI(enName(kClassName))
{
}

gaFEScreenTitleScreenAI::~gaFEScreenTitleScreenAI()
{
    m_controller.reset();
    // The request holds a plain pointer to m_videoDone, which is destroyed after this body, so it
    // must be detached first.
    enVideoRequest::instance().listener = nullptr;
}

std::unique_ptr<enAI> gaFEScreenTitleScreenAI::create() const
{
    return std::make_unique<gaFEScreenTitleScreenAI>();
}

void gaFEScreenTitleScreenAI::start(enEntity&)
{
    enBroker& broker = enBroker::instance();
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    // Once the videos have played the mode stays as it was left: after an attract race it is 3,
    // which brings the prompt back without the videos.
    if (!broker.getBool(enName(kVideosPlayedPath)))
        broker.setInt(enName(kTitleModePath), 0);
    broker.setInt(enName(kTitleScreenPath), kTitleScreenVideos);
    broker.setBool(enName(kStartMusicPath), false);
    setBrokerText(kContinueTextPath, "");
    setBrokerText(kPressSpaceTextPath, "");
    m_videoDone = std::make_unique<gaTitleVideoDone>();
}

void gaFEScreenTitleScreenAI::update(enEntity&)
{
    if (!m_controller)
        return;
    // Ticked before the pending check, so the controller goes on running while its change is under
    // way.
    m_controller->tick();
    if (m_controller->changePending())
        return;
    enBroker& broker = enBroker::instance();
    if (broker.getBool(enName(kAttractModePath)))
        return;
    gaFrontendSettings::instance().setShowEffects(false);
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    if (!broker.getBool(enName(kVideosPlayedPath)))
        playVideos();
    else
        waitAtPrompt();
}

void gaFEScreenTitleScreenAI::playVideos()
{
    const std::int32_t mode = enBroker::instance().getInt(enName(kTitleModePath));
    enVideoRequest& request = enVideoRequest::instance();
    // The range check guards the index into kVideos, and isRequested keeps a running video from
    // being asked for again at the next step. When video 0 ends the mode becomes 1, and a later
    // update asks for the second.
    if (mode >= 0 && mode < gaTitleVideoDone::kVideoCount && !request.isRequested())
    {
        // Set before the request, so that a video failing at once is reported too and the title
        // does not stay on it.
        request.listener = m_videoDone.get();
        request.videoName = enName(kVideos[mode]);
        request.request();
    }
    // Only back counts while a video plays: select must not reach the menu.
    if (m_controller->process(false) == gaFrontendScreenController::kBack)
        request.clear();
}

void gaFEScreenTitleScreenAI::showPrompt()
{
    enBroker& broker = enBroker::instance();
    // Read and cleared by the main menu's start, which then changes to its own track.
    broker.setBool(enName(kStartMusicPath), true);
    enFader::instance().start();
    broker.setInt(enName(kTitleModePath), kPromptShown);
    broker.setInt(enName(kTitleScreenPath), kTitleScreenPrompt);
    setBrokerText(kContinueTextPath, gaLocal::instance().textVariant(kPromptTexts, kPressSpaceVariant));
    enVideoRequest::instance().listener = nullptr;
    m_attractCountdown = kAttractSteps;
}

void gaFEScreenTitleScreenAI::waitAtPrompt()
{
    enBroker& broker = enBroker::instance();
    // showPrompt sets the mode to 4, so this runs once and does not refill the countdown at each
    // step.
    if (broker.getInt(enName(kTitleModePath)) == kVideosOver)
        showPrompt();
    if (m_controller->process(true) == gaFrontendScreenController::kSelectNoControl)
    {
        setBrokerText(kContinueTextPath, "");
        setBrokerText(kPressSpaceTextPath, gaLocal::instance().textVariant(kPromptTexts, kLoadingVariant));
        m_controller->requestChange(gaFEScreenMainMenuAI::kScreen);
    }
    // The update that shows the prompt already takes a step off, 1200 to 1199, so the race is
    // asked for in the 1200th update counted from that one. At -1 the countdown is off and the
    // test fails at once.
    if (m_attractCountdown > 0 && --m_attractCountdown == 0)
    {
        m_attractCountdown = -1;
        broker.setBool(enName(kAttractModePath), true);
        // Back from 4 to 3, so that the next title screen sets its prompt and countdown up again.
        broker.setInt(enName(kTitleModePath), kVideosOver);
        broker.setLevel(enName(kTitleModePath), kGlobalLevel);
        m_controller->requestChange(kLoadingScreen);
    }
}
