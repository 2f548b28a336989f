/*
 * Resets the broker values the frontend relies on, picks the first screen and then waits for a
 * race to be asked for. Start reads the stored name and the command line, takes the message of a
 * failed load, and only then chooses between the return screen and the title or main menu, since
 * the command line and a failure can both change that choice. The return screen and running flag
 * in the settings decide which way a start goes. After that, each update keeps the camera in place
 * and launches the race once its data is wanted.
 */
#include "game/frontend/root/gaFrontendAI.h"

#include "core/broker/enBroker.h"
#include "core/files/enFilePath.h"
#include "core/graphics/enCameraManager.h"
#include "core/services/enFader.h"
#include "core/text/enCommandLine.h"
#include "framework/scene/enSceneManager.h"
#include "game/frontend/menus/gaFEScreenMainMenuAI.h"
#include "game/frontend/root/gaFrontendMusicCallback.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace
{
constexpr const char* kBoolsMadeFalse[] = {"Frontend/Active", "Frontend/OutputRaceData", "Frontend/Running",
                                           "Race/GhostPlayback", "Race/Car0/RecordSpline", "Race/Car1/RecordSpline"};
constexpr const char* kIntsMadeZero[] = {"UI/ChangeTo", "UI/Active", "UI/Control", "UI/LastControl"};

constexpr const char* kForceFeedbackPath = "Controller/ForceFeedback/Enabled";
constexpr const char* kHostActivePath = "Internet/Host/Active";
constexpr const char* kClientActivePath = "Internet/Client/Active";
constexpr const char* kListingActivePath = "Internet/GameSpy/Active";
constexpr const char* kHostAddressPath = "Internet/Host/IpAddress";
using gaFrontendSharedNames::kPlayer1NameKey;
using gaFrontendSharedNames::kStartMusicPath;
// What the main menu tells the player: why the race asked for did not load.
constexpr const char* kNoticePath = "Frontend/Notice";
constexpr const char* kNoticeReasonPath = "Frontend/NoticeReason";
const std::string kCannotLoad = "CANNOT LOAD ";

constexpr const char* kHostArgument = "-host";
constexpr const char* kClientArgument = "-client";
constexpr const char* kNameArgument = "-name";
constexpr std::size_t kMaxNameLength = 254; // a longer name is ignored
constexpr std::int32_t kInternetOptionsScreen = 20;
using gaFrontendScreenIds::kTitleScreen;

constexpr float kReturnFallSpeed = 0.8f;  // level per second
constexpr float kStartFadeSpeed = 0.85f; // level per second
constexpr std::int32_t kStartMusicTrack = 2;

const char* argumentAt(const enCommandLine& arguments, int index)
{
    return index < arguments.getCount() ? arguments.get(index) : "";
}

// The screens place their models in front of the origin along +z, x to the
// right as on the 2D screen: the first view's camera looks that way (it
// looks along -row 2), still and uncut.
void faceTheScreensModels()
{
    geF44m facing = geF44m::identity;
    facing.m[2][2] = -1.0f;
    enCamera& camera = enCameraManager::instance().getCamera(0);
    camera.current = facing;
    camera.previous = facing;
}

// "a.b.c.d" packed with a in the top byte; a part that does not parse reads 0.
// Shifted unsigned, so out-of-range parts give the same bits without overflow.
std::int32_t packAddress(const char* text)
{
    std::uint32_t parts[4] = {0, 0, 0, 0};
    const char* at = text;
    const char* const end = text + std::strlen(text);
    for (std::uint32_t& part : parts)
    {
        std::int32_t value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        // Reached for text that is no number and for a number too large for 32 bits. Stopping here
        // leaves this part and the later ones at 0, so "1.x" gives 0x01000000 and an empty text 0.
        if (error != std::errc())
            break;
        part = static_cast<std::uint32_t>(value);
        if (next == end || *next != '.')
            break;
        at = next + 1;
    }
    return static_cast<std::int32_t>(parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3]);
}

std::string upperCase(const char* text)
{
    std::string upper(text);
    // toupper is defined only for unsigned char values and EOF, so a char, which may be negative,
    // is cast first.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}
} // namespace

// The values are set even where they exist, so leftovers of an earlier run are cleared whenever a
// root is made, and before its start runs.
gaFrontendAI::gaFrontendAI() : enAI(enName(kClassName))
{
    enBroker& broker = enBroker::instance();
    for (const char* path : kBoolsMadeFalse)
        broker.setBool(enName(path), false);
    for (const char* path : kIntsMadeZero)
        broker.setInt(enName(path), 0);
}

// Start returns early while the running flag is set, so clearing it here lets a later root open a
// screen.
gaFrontendAI::~gaFrontendAI()
{
    gaFrontendSettings::instance().setRunning(false);
}

std::unique_ptr<enAI> gaFrontendAI::create() const
{
    return std::make_unique<gaFrontendAI>();
}

std::string gaFrontendAI::screenName(std::int32_t screen)
{
    return gaFrontendScreenNames::name(screen);
}

void gaFrontendAI::update(enEntity&)
{
    // Kept each step: a screen may reset the cameras (the challenge select does).
    faceTheScreensModels();
    if (gaFrontendSettings::instance().getOutputRaceData())
        launchRace();
}

void gaFrontendAI::start(enEntity&)
{
    faceTheScreensModels();
    enBroker& broker = enBroker::instance();
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    broker.setBool(enName(kForceFeedbackPath), false);
    broker.setBool(enName(kHostActivePath), false);
    broker.setBool(enName(kClientActivePath), false);
    // No name stays no name (not the text "Null"), so the network browser
    // can still offer the host's.
    const enName stored = broker.isDefined(enName(kPlayer1NameKey)) ? broker.getString(enName(kPlayer1NameKey)) : enName();
    // The stored name goes in first, so that a -name argument read next replaces it.
    if (stored != enName())
        gaRaceData::instance().setPlayer1Name(stored.getText());
    // Must come after the host and client flags are cleared, since it may set them again, and
    // before the return screen is fetched, since -host and -client choose that screen.
    readCommandLine();

    enFader& fader = enFader::instance();
    fader.resettable = false;
    std::int32_t returnScreen = settings.getReturnScreen();
    // A race that could not be loaded never ran: no results of it, but the
    // main menu, which says why.
    const std::string failure = takeLoadFailure(enSceneManager::kLoadFailurePath);
    // Both texts are taken whatever the first one holds, so no old reason is left for a later
    // failure. Without a failure both notices are written empty, which removes those of an earlier
    // start.
    const std::string reason = takeLoadFailure(enSceneManager::kLoadFailureReasonPath);
    broker.setString(enName(kNoticePath), enName(failure.empty() ? "" : (kCannotLoad + failure).c_str()));
    broker.setString(enName(kNoticeReasonPath), enName(failure.empty() ? "" : reason.c_str()));
    // Without a return screen a failure changes only the notices, and the start goes on as usual.
    if (!failure.empty() && returnScreen != 0)
    {
        settings.setInQuickRaceMode(false);
        returnScreen = gaFEScreenMainMenuAI::kScreen;
    }
    // The return screen is good for one start: it is set back to 0 below, so the next start opens
    // the title or main menu unless a new one is set.
    if (returnScreen != 0)
    {
        openScreen(returnScreen);
        settings.setActive(true);
        settings.setRunning(true);
        fader.listener = &gaFrontendMusicCallback::instance();
        fader.fallSpeed = kReturnFallSpeed;
        fader.fadeOut();
        settings.setReturnScreen(0);
        return;
    }
    if (settings.getRunning())
        return;

    fader.fallSpeed = kStartFadeSpeed;
    fader.riseSpeed = kStartFadeSpeed;
    fader.fadeOut();
    fader.trackName = enName(gaPlayerState::getMusicTrackName(kStartMusicTrack));
    fader.loop = true;
    settings.setActive(true);
    settings.setRunning(true);
    std::int32_t screen = kTitleScreen;
    // Skipping the titles goes straight to the main menu, so the start music flag is set here.
    if (settings.getSkipTitles())
    {
        broker.setBool(enName(kStartMusicPath), true);
        screen = gaFEScreenMainMenuAI::kScreen;
    }
    openScreen(screen);
}

// Taking a text empties its key, so a second call returns an empty string and a failure is told
// once. An undefined key, or an entry that is not a String, also gives an empty string.
std::string gaFrontendAI::takeLoadFailure(const char* path)
{
    enBroker& broker = enBroker::instance();
    const enName key(path);
    const enXmlData* entry = broker.isDefined(key) ? broker.getEntry(key) : nullptr;
    const char* text = entry != nullptr && entry->getType() == enXmlData::kString ? entry->getString().getText() : nullptr;
    // Copied before the key is overwritten, so the result does not depend on the broker's entry.
    std::string shown = text != nullptr ? text : "";
    if (!shown.empty())
        broker.setString(key, enName(""));
    // The menus' font has capitals only.
    for (char& c : shown)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return shown;
}

void gaFrontendAI::openScreen(std::int32_t screen)
{
    enSceneManager::instance().loadScene(enName(gaFrontendScreenNames::scenePath(screen).c_str()), false, true);
}

void gaFrontendAI::readCommandLine()
{
    enBroker& broker = enBroker::instance();
    const enCommandLine& arguments = enCommandLine::instance();
    const int count = arguments.getCount();
    // Both -host and -client set the listing flag, so while it stays set a later start does not
    // read them again and go back to the internet options. A -name alone does not set it and is
    // read at each start.
    if (broker.getBool(enName(kListingActivePath)) || count <= 0)
        return;
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    // Each test reads the argument at the index as the tests before it left it.
    for (int i = 0; i < count; ++i)
    {
        if (enFilePath::equalsIgnoringCase(argumentAt(arguments, i), kHostArgument))
        {
            broker.setBool(enName(kHostActivePath), true);
            broker.setBool(enName(kListingActivePath), true);
            settings.setReturnScreen(kInternetOptionsScreen);
        }
        // Needs a following argument; a -client in last place is ignored. Its value is stepped
        // over: with "-client X -name Y" the index moves from 0 to 1, the name test below sees X,
        // and the next round begins at -name.
        if (enFilePath::equalsIgnoringCase(argumentAt(arguments, i), kClientArgument) && i + 1 < count)
        {
            broker.setInt(enName(kHostAddressPath), packAddress(arguments.get(i + 1)));
            broker.setBool(enName(kClientActivePath), true);
            broker.setBool(enName(kListingActivePath), true);
            settings.setReturnScreen(kInternetOptionsScreen);
            ++i;
        }
        if (enFilePath::equalsIgnoringCase(argumentAt(arguments, i), kNameArgument) && i + 1 < count)
        {
            const char* name = arguments.get(i + 1);
            // A name of 254 characters is still taken. A longer one leaves the current name as it
            // is, but its argument is stepped over all the same, so it is not read as a switch.
            if (std::strlen(name) <= kMaxNameLength)
                gaRaceData::instance().setPlayer1Name(upperCase(name).c_str());
            ++i;
        }
    }
}
