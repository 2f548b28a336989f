/*
 * Edits the race type and the checkpoint settings of a network game through a set of keys that
 * stand between the screen and the race data. Start fills the text lists and loads the current
 * values into those keys; each update then shows the page, arrows and markers that fit them.
 * Confirming a line stores the values through storeValues, while back skips that step; both end
 * the page groups and return to the lobby. Each mode has its own page, an entity group counted
 * from kFirstPageGroup.
 */
#include "game/frontend/network/gaFEScreenNetworkOptionsAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/network/gaNetworkScreenTools.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFEScreenQuickRaceAI.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"

#include <algorithm>

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kModeListKey = "Frontend/NetworkOptions/ModeList";
constexpr const char* kCheckpointListKey = "Frontend/NetworkOptions/CheckpointList";
constexpr const char* kCountdownListKey = "Frontend/NetworkOptions/CountdownDifficultyList";
constexpr const char* kRocksListKey = "Frontend/NetworkOptions/NumRocksList";
constexpr const char* kNetworkOptionsModeKey = "Frontend/NetworkOptions/Mode";
constexpr const char* kCheckpointKey = "Frontend/NetworkOptions/Checkpoint";
constexpr const char* kNetworkOptionsCountdownKey = "Frontend/NetworkOptions/CountdownDifficulty";
constexpr const char* kRocksKey = "Frontend/NetworkOptions/NumRocks";
constexpr const char* kArrow1Key = "Frontend/NetworkOptions/Arrow1";
constexpr const char* kArrow2Key = "Frontend/NetworkOptions/Arrow2";
constexpr const char* kArrow3Key = "Frontend/NetworkOptions/Arrow3";
using gaFrontendSharedNames::kMakerKey;
using gaFrontendSharedNames::kVehicleKey;
using gaFrontendSharedNames::kRaceKey;
using gaFrontendSharedNames::kLogoKey;
using gaFrontendSharedNames::kFlagKey;

using gaFrontendSharedNames::kCountWords;
using gaFrontendSharedNames::kDifficultyWords;
using gaFrontendSharedNames::kModeNames;
using gaFrontendSharedNames::kCheckpointWords;

using gaFrontendSharedNames::kFirstNetworkType;
constexpr std::int32_t kCheckpointMode = 1;
constexpr std::int32_t kLastOfferedMode = 1;   // only race and checkpoint are offered
constexpr std::int32_t kLastCheckpointType = 1; // non-cooperative
constexpr std::int32_t kLastCountdown = 2;      // hard
constexpr std::int32_t kFewestRocks = 1;        // the rocks list's first entry
constexpr std::int32_t kMostRocks = 4;          // and its last
using gaFrontendSharedNames::kModeShift;
// The control made active when a page opens, indexed by mode: mode 0 starts on 2 and mode 1 on 4,
// which are the mode lines of their pages.
constexpr std::int32_t kFirstActive[gaFEScreenNetworkOptionsAI::kPages] = {2, 4, 7, 11};

// Button ids of the lines.
constexpr std::int32_t kRaceModeLine = 2;
constexpr std::int32_t kCheckpointModeLine = 4;
constexpr std::int32_t kCheckpointLine = 5;
constexpr std::int32_t kCountdownLine = 30;

using gaFrontendScreenIds::kNetworkHostScreen;

// Guards the index into kFirstActive and the group number. loadValues doesn't limit the mode, so a
// race type from outside the pages ends up here.
bool isPage(std::int32_t mode)
{
    return mode >= 0 && mode < gaFEScreenNetworkOptionsAI::kPages;
}

void setArrow(const char* key, bool shown)
{
    setInt(key, shown ? 1 : 0);
}

void setMarkers(bool first, bool second, bool third)
{
    setBool(kArrow1Key, first);
    setBool(kArrow2Key, second);
    setBool(kArrow3Key, third);
}

// A left arrow shows when there is a lower entry and a right arrow when there is a higher one.
// With mode 1, checkpoint 0 and countdown 2, the mode line has just its left arrow, the checkpoint
// line its right and the countdown line its left. Outside the checkpoint mode the last two lines
// have none.
void writeArrows(std::int32_t mode, std::int32_t checkpoint, std::int32_t countdown)
{
    const bool checkpointMode = mode == kCheckpointMode;
    setArrow("Frontend/NetworkOptions/LeftArrow1", mode > 0);
    setArrow("Frontend/NetworkOptions/RightArrow1", mode < kLastOfferedMode);
    setArrow("Frontend/NetworkOptions/LeftArrow2-3", checkpointMode && checkpoint > 0);
    setArrow("Frontend/NetworkOptions/RightArrow2-3", checkpointMode && checkpoint < kLastCheckpointType);
    setArrow("Frontend/NetworkOptions/LeftArrow2-2", checkpointMode && countdown > 0);
    setArrow("Frontend/NetworkOptions/RightArrow2-2", checkpointMode && countdown < kLastCountdown);
}

void markActiveLine()
{
    switch (enUIBrokerAccess::instance().getActive())
    {
    case kRaceModeLine:
    case kCheckpointModeLine: setMarkers(true, false, false); break;
    case kCheckpointLine: setMarkers(false, true, false); break;
    case kCountdownLine: setMarkers(false, false, true); break;
    default: break;
    }
}

// Covers hidden pages too, since refresh just shows and hides the groups and doesn't end them.
void killPages()
{
    enEntityManager& entities = enEntityManager::instance();
    for (std::int32_t page = 0; page < gaFEScreenNetworkOptionsAI::kPages; ++page)
        entities.killGroup(gaFEScreenNetworkOptionsAI::kFirstPageGroup + page);
}
} // namespace

gaFEScreenNetworkOptionsAI::gaFEScreenNetworkOptionsAI() : enAI(enName(kClassName))
{
}

gaFEScreenNetworkOptionsAI::~gaFEScreenNetworkOptionsAI() = default;

std::unique_ptr<enAI> gaFEScreenNetworkOptionsAI::create() const
{
    return std::make_unique<gaFEScreenNetworkOptionsAI>();
}

void gaFEScreenNetworkOptionsAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    // The position of a text in its list is the value its key holds, so the order here has to
    // match what loadValues and storeValues use.
    setTextList(kModeListKey, {{kModeNames, 0}, {kModeNames, 1}});
    setTextList(kCheckpointListKey, {{kCheckpointWords, 0}, {kCheckpointWords, 1}});
    setTextList(kCountdownListKey, {{kDifficultyWords, 0}, {kDifficultyWords, 1}, {kDifficultyWords, 2}});
    setTextList(kRocksListKey, {{kCountWords, 0}, {kCountWords, 1}, {kCountWords, 2}, {kCountWords, 3}});
    loadValues();
    refresh();
}

void gaFEScreenNetworkOptionsAI::loadValues()
{
    gaRaceData& race = gaRaceData::instance();
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    const std::int32_t type = race.getRaceType();
    // A race type of 0 counts as the first network type and gives mode 0; other types become their
    // distance from that first type. storeValues adds it back.
    setInt(kNetworkOptionsModeKey, (type == 0 ? kFirstNetworkType : type) - kFirstNetworkType);
    // Saved choices, from a file a player can edit: each list shows one of
    // its own entries, and a count no game has is written back as one.
    setInt(kCheckpointKey, std::clamp(settings.getNetworkCheckpointMode(), 0, kLastCheckpointType));
    // The key holds a list position, not the count: a saved 7 is cut to 4, written back as 4 and
    // shown as entry 3.
    const std::int32_t rocks = std::clamp(settings.getQuickRaceNumOpponents(), kFewestRocks, kMostRocks);
    if (settings.getQuickRaceNumOpponents() != rocks)
        settings.setQuickRaceNumOpponents(rocks);
    setInt(kRocksKey, rocks - kFewestRocks);
    setInt(kNetworkOptionsCountdownKey, gaFEScreenQuickRaceAI::savedCountdownDifficulty());
    gaNetworkScreenTools::writeCarAndRace({kMakerKey, kVehicleKey, kRaceKey, kLogoKey, kFlagKey});
}

// Brings the screen in line with the keys. Pages change just when the mode does, but arrows and
// markers are written on each call, because a value or the active line can change while the mode
// stays the same.
void gaFEScreenNetworkOptionsAI::refresh()
{
    enEntityManager& entities = enEntityManager::instance();
    // Update clears the flag after its own call, so while it is set each refresh starts from a
    // state with all pages hidden.
    if (m_firstRefresh)
        for (std::int32_t page = 0; page < kPages; ++page)
            entities.showGroup(kFirstPageGroup + page, false, true);
    const std::int32_t mode = getInt(kNetworkOptionsModeKey);
    if (mode != m_shownMode || m_firstRefresh)
    {
        // Going from mode 0 to 1 hides the first page, shows the second and makes control 4
        // active, so the player stays on the mode line. On a first refresh the old page needs no
        // hiding, as the loop above has done it.
        if (!m_firstRefresh && isPage(m_shownMode))
            entities.showGroup(kFirstPageGroup + m_shownMode, false, true);
        if (isPage(mode))
        {
            entities.showGroup(kFirstPageGroup + mode, true, true);
            m_controller->setActiveControl(kFirstActive[mode]);
        }
        m_shownMode = mode;
    }
    writeArrows(mode, getInt(kCheckpointKey), getInt(kNetworkOptionsCountdownKey));
    markActiveLine();
}

void gaFEScreenNetworkOptionsAI::storeValues()
{
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t mode = getInt(kNetworkOptionsModeKey);
    // The type is stored for every mode, ahead of the early return, so a change to a mode without
    // a parameter still takes effect.
    race.setRaceType(mode + kFirstNetworkType);
    if (mode != kCheckpointMode)
        return; // the race parameter belongs to the checkpoint mode
    const std::int32_t checkpoint = getInt(kCheckpointKey);
    const std::int32_t countdown = getInt(kNetworkOptionsCountdownKey);
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    settings.setNetworkCheckpointMode(checkpoint);
    settings.setQuickRaceCountdownDifficulty(countdown);
    // The lobby's writeTexts takes this apart again with the same shift and a four-bit mask.
    // Checkpoint 1 with countdown 2 gives (1 << kModeShift) | 2; a countdown that reached bit
    // kModeShift would change the checkpoint mode.
    race.setRaceParam((checkpoint << kModeShift) | countdown);
}

void gaFEScreenNetworkOptionsAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    refresh();
    // Cleared after refresh, not before, so that this first call still hides all the pages and
    // opens the right one.
    m_firstRefresh = false;
    const std::int32_t result = m_controller->process(true);
    // Any of the four lines stores all the values, not just its own. Back goes to the shared exit
    // below without storing, and every other result keeps the screen open.
    if (result == kRaceModeLine || result == kCheckpointModeLine || result == kCheckpointLine ||
        result == kCountdownLine)
        storeValues();
    else if (result != Controller::kBack)
        return;
    // The page groups are ended here on both ways out, before the lobby is requested.
    killPages();
    m_controller->requestChange(kNetworkHostScreen);
}
