/*
 * Lets the player edit the quick-race mode and its options as list indices held in the broker.
 * start() fills the lists and loadSettings() turns the saved choices into indices; each update
 * then redraws the panels from those indices before it takes input, and a select has
 * storeSettings() turn them back. Until then the edits live only in the broker, so back simply
 * drops them. Saved values are read through gaFEScreenQuickRaceAI, whose range checks keep each
 * index inside its list.
 */
#include "game/frontend/setup/gaFEScreenQuickModeSelectAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFEScreenQuickRaceAI.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kQuickModeSelectModeListKey = "Frontend/QuickModeSelect/ModeList";
constexpr const char* kOpponentsListKey = "Frontend/QuickModeSelect/NumOpponentsList";
constexpr const char* kDifficultyListKey = "Frontend/QuickModeSelect/RaceDifficultyList";
constexpr const char* kQuickModeSelectCountdownListKey = "Frontend/QuickModeSelect/CountdownDifficultyList";
constexpr const char* kQuickModeSelectModeKey = "Frontend/QuickModeSelect/Mode";
constexpr const char* kQuickModeSelectOpponentsKey = "Frontend/QuickModeSelect/NumOpponents";
constexpr const char* kQuickModeSelectDifficultyKey = "Frontend/QuickModeSelect/RaceDifficulty";
constexpr const char* kQuickModeSelectCountdownKey = "Frontend/QuickModeSelect/CountdownDifficulty";
constexpr const char* kQuickModeSelectMakerKey = "Frontend/QuickRace/CurrentManufacturerString";
constexpr const char* kQuickModeSelectVehicleKey = "Frontend/QuickRace/CurrentVehicleString";
using gaFrontendSharedNames::kRaceKey;
using gaFrontendSharedNames::kLogoKey;
constexpr const char* kQuickModeSelectFlagKey = "Frontend/QuickRace/FlagImageID";
constexpr const char* kQuickModeSelectArrow1Key = "Frontend/QuickModeSelect/Arrow1";
constexpr const char* kQuickModeSelectArrow2Key = "Frontend/QuickModeSelect/Arrow2";
constexpr const char* kQuickModeSelectArrow3Key = "Frontend/QuickModeSelect/Arrow3";

constexpr std::int32_t kQuickModeSelectModeNames = 62;
using gaFrontendSharedNames::kCountWords;
using gaFrontendSharedNames::kDifficultyWords;
using gaFrontendSharedNames::kMakerTexts;
using gaFrontendSharedNames::kModelTexts;
using gaFrontendSharedNames::kRaceNames;

constexpr std::int32_t kRaceMode = 1;      // panel index of a race
constexpr std::int32_t kQuickModeSelectCheckpointMode = 2; // panel index of a checkpoint race
constexpr std::int32_t kLastChoice = 2;
// The control made active when a panel opens, by mode index: 1 for practice, 4 for a race, 7 for a
// checkpoint race.
constexpr std::int32_t kQuickModeSelectFirstActive[] = {1, 4, 7};
// Results from 1 up to this one count as a select, whichever control gave them.
constexpr std::int32_t kLastResult = 8;

using gaFrontendScreenIds::kQuickRaceScreen;
using gaFrontendScreenIds::kQuickRace2Screen;

void setModeArrow(const char* key, bool shown)
{
    setInt(key, shown ? 1 : 0);
}

// Writes all three flags together, so that turning one marker on also turns the others off.
void setModeMarkers(bool first, bool second, bool third)
{
    setBool(kQuickModeSelectArrow1Key, first);
    setBool(kQuickModeSelectArrow2Key, second);
    setBool(kQuickModeSelectArrow3Key, third);
}
} // namespace

gaFEScreenQuickModeSelectAI::gaFEScreenQuickModeSelectAI() : enAI(enName(kClassName))
{
}

gaFEScreenQuickModeSelectAI::~gaFEScreenQuickModeSelectAI() = default;

std::unique_ptr<enAI> gaFEScreenQuickModeSelectAI::create() const
{
    return std::make_unique<gaFEScreenQuickModeSelectAI>();
}

// The order matters: refreshPanels() uses the controller and reads back the indices that
// loadSettings() puts into the broker.
void gaFEScreenQuickModeSelectAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    // Entry 1 of the mode names is left out, so list indices 0, 1 and 2 show entries 0, 2 and 3.
    // gaFEScreenQuickRaceAI::refresh() picks the same names for the saved modes 1, 2 and 3.
    setTextList(kQuickModeSelectModeListKey, {{kQuickModeSelectModeNames, 0}, {kQuickModeSelectModeNames, 2}, {kQuickModeSelectModeNames, 3}});
    setTextList(kOpponentsListKey, {{kCountWords, 0}, {kCountWords, 1}, {kCountWords, 2}});
    setTextList(kDifficultyListKey, {{kDifficultyWords, 0}, {kDifficultyWords, 1}, {kDifficultyWords, 2}});
    setTextList(kQuickModeSelectCountdownListKey, {{kDifficultyWords, 0}, {kDifficultyWords, 1}, {kDifficultyWords, 2}});
    loadSettings();
    refreshPanels();
}

void gaFEScreenQuickModeSelectAI::loadSettings()
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    // The saved choices come from a file a player can edit: each list shows
    // one of its own entries (a mode of 0 reads as practice, as any other
    // mode no list holds), and a count no race has is written back as one.
    setInt(kQuickModeSelectModeKey, gaFEScreenQuickRaceAI::savedMode() - 1);
    if (settings.getQuickRaceNumOpponents() != gaFEScreenQuickRaceAI::savedOpponents())
        settings.setQuickRaceNumOpponents(gaFEScreenQuickRaceAI::savedOpponents());
    // The saved count starts at 1 and the list index at 0: a stored count of 7 is read as 3 and
    // selects index 2. Difficulties are saved from 0 and need no shift.
    setInt(kQuickModeSelectOpponentsKey, gaFEScreenQuickRaceAI::savedOpponents() - 1);
    setInt(kQuickModeSelectDifficultyKey, gaFEScreenQuickRaceAI::savedDifficulty());
    setInt(kQuickModeSelectCountdownKey, gaFEScreenQuickRaceAI::savedCountdownDifficulty());
    const std::int32_t car = settings.getQuickRaceCar(0);
    setText(kQuickModeSelectMakerKey, text(kMakerTexts, car));
    setText(kQuickModeSelectVehicleKey, text(kModelTexts, car));
    const std::int32_t track = settings.getQuickRaceTrack();
    setText(kRaceKey, text(kRaceNames, track));
    setInt(kLogoKey, gaFEScreenQuickRaceAI::logoOfRace(track));
    setInt(kQuickModeSelectFlagKey, gaFEScreenQuickRaceAI::flagOfRace(track));
}

// Works from the broker's current indices and can be called at each update: groups are switched
// only when the mode changes, while arrows and markers are written every time.
void gaFEScreenQuickModeSelectAI::refreshPanels()
{
    const std::int32_t mode = getInt(kQuickModeSelectModeKey);
    const std::int32_t opponents = getInt(kQuickModeSelectOpponentsKey);
    const std::int32_t difficulty = getInt(kQuickModeSelectDifficultyKey);
    const std::int32_t countdown = getInt(kQuickModeSelectCountdownKey);
    enEntityManager& entities = enEntityManager::instance();
    // On the first step m_shownMode does not yet tell what the scene shows, so every panel is
    // hidden first. The flag is cleared only in update(), so the call from start() and the one
    // from the first full update both do this.
    if (m_firstStep)
        for (std::int32_t panel = 0; panel < kPanels; ++panel)
            entities.showGroup(kFirstPanelGroup + panel, false, true);
    // Later only the old panel is hidden: going from mode 0 to 1 hides group 2, shows group 3 and
    // makes control 4 active. m_shownMode must keep the old mode until its group has been hidden.
    if (mode != m_shownMode || m_firstStep)
    {
        if (!m_firstStep)
            entities.showGroup(kFirstPanelGroup + m_shownMode, false, true);
        entities.showGroup(kFirstPanelGroup + mode, true, true);
        m_shownMode = mode;
        // The mode comes from the broker, so it is checked before it indexes the table of three.
        if (mode >= 0 && mode < kPanels)
            m_controller->setActiveControl(kQuickModeSelectFirstActive[mode]);
    }
    const bool race = mode == kRaceMode;
    const bool checkpoint = mode == kQuickModeSelectCheckpointMode;
    // An arrow shows while the list has an entry on that side: index 0 has only the right one, 1
    // has both, 2 only the left.
    setModeArrow("Frontend/QuickModeSelect/LeftArrow1", mode > 0);
    setModeArrow("Frontend/QuickModeSelect/RightArrow1", mode < kLastChoice);
    // The option arrows also need their own mode on show. Moving from race to checkpoint turns
    // these four off, though the indices behind them stay as they were.
    setModeArrow("Frontend/QuickModeSelect/LeftArrow2-2", difficulty > 0 && race);
    setModeArrow("Frontend/QuickModeSelect/RightArrow2-2", difficulty < kLastChoice && race);
    setModeArrow("Frontend/QuickModeSelect/LeftArrow2-3", opponents > 0 && race);
    setModeArrow("Frontend/QuickModeSelect/RightArrow2-3", opponents < kLastChoice && race);
    setModeArrow("Frontend/QuickModeSelect/LeftArrow3-2", countdown > 0 && checkpoint);
    setModeArrow("Frontend/QuickModeSelect/RightArrow3-2", countdown < kLastChoice && checkpoint);

    // Each control maps to the marker of its row. An active control outside 1 to 8 leaves the
    // markers as they last were.
    switch (enUIBrokerAccess::instance().getActive())
    {
    case 1:
    case 2:
    case 4:
    case 7: setModeMarkers(true, false, false); break;
    case 3:
    case 5:
    case 8: setModeMarkers(false, true, false); break;
    case 6: setModeMarkers(false, false, true); break;
    default: break;
    }
}

void gaFEScreenQuickModeSelectAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    refreshPanels();
    // Cleared only after the refresh, which still needs it to set up the panels.
    m_firstStep = false;
    const std::int32_t result = m_controller->process(true);
    // Back and select share the exit below and differ only in what they write first. Any other
    // result leaves the player on this screen.
    if (result == Controller::kBack)
        gaRaceData::instance().setRaceType(0);
    else if (result >= 1 && result <= kLastResult)
        storeSettings();
    else
        return;
    enEntityManager& entities = enEntityManager::instance();
    // Every panel group is removed, the hidden ones too, before the change is asked for.
    for (std::int32_t panel = 0; panel < kPanels; ++panel)
        entities.killGroup(kFirstPanelGroup + panel);
    m_controller->requestChange(bySplitScreen(kQuickRace2Screen, kQuickRaceScreen));
}

void gaFEScreenQuickModeSelectAI::storeSettings()
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    const std::int32_t mode = getInt(kQuickModeSelectModeKey);
    // Undoes the shift made in loadSettings(): index 2 is saved as mode 3.
    settings.setQuickRaceMode(mode + 1);
    // Only the options of the chosen mode are stored. An opponent count changed on the race panel
    // is dropped if the player then selects on the checkpoint panel, and practice stores no
    // options.
    if (mode == kRaceMode)
    {
        settings.setQuickRaceNumOpponents(getInt(kQuickModeSelectOpponentsKey) + 1);
        settings.setQuickRaceDifficulty(getInt(kQuickModeSelectDifficultyKey));
    }
    else if (mode == kQuickModeSelectCheckpointMode)
        settings.setQuickRaceCountdownDifficulty(getInt(kQuickModeSelectCountdownKey));
    // Comes last, when the settings already hold the new choices.
    savePlayerState();
}
