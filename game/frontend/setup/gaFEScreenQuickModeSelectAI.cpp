#include "game/frontend/setup/gaFEScreenQuickModeSelectAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/setup/gaFEScreenQuickRaceAI.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kModeListKey = "Frontend/QuickModeSelect/ModeList";
constexpr const char* kOpponentsListKey = "Frontend/QuickModeSelect/NumOpponentsList";
constexpr const char* kDifficultyListKey = "Frontend/QuickModeSelect/RaceDifficultyList";
constexpr const char* kCountdownListKey = "Frontend/QuickModeSelect/CountdownDifficultyList";
constexpr const char* kModeKey = "Frontend/QuickModeSelect/Mode";
constexpr const char* kOpponentsKey = "Frontend/QuickModeSelect/NumOpponents";
constexpr const char* kDifficultyKey = "Frontend/QuickModeSelect/RaceDifficulty";
constexpr const char* kCountdownKey = "Frontend/QuickModeSelect/CountdownDifficulty";
constexpr const char* kMakerKey = "Frontend/QuickRace/CurrentManufacturerString";
constexpr const char* kVehicleKey = "Frontend/QuickRace/CurrentVehicleString";
constexpr const char* kRaceKey = "Frontend/QuickRace/CurrentRaceString";
constexpr const char* kLogoKey = "Frontend/QuickRace/LogoImageID";
constexpr const char* kFlagKey = "Frontend/QuickRace/FlagImageID";
constexpr const char* kArrow1Key = "Frontend/QuickModeSelect/Arrow1";
constexpr const char* kArrow2Key = "Frontend/QuickModeSelect/Arrow2";
constexpr const char* kArrow3Key = "Frontend/QuickModeSelect/Arrow3";

constexpr std::int32_t kModeNames = 62;
constexpr std::int32_t kCountWords = 64;
constexpr std::int32_t kDifficultyWords = 65;
constexpr std::int32_t kMakerTexts = 51;
constexpr std::int32_t kModelTexts = 52;
constexpr std::int32_t kRaceNames = 78;

constexpr std::int32_t kRaceMode = 1;      // panel index of a race
constexpr std::int32_t kCheckpointMode = 2; // panel index of a checkpoint race
constexpr std::int32_t kLastChoice = 2;
constexpr std::int32_t kFirstActive[] = {1, 4, 7};
constexpr std::int32_t kLastResult = 8;

constexpr std::int32_t kQuickRaceScreen = 27;
constexpr std::int32_t kQuickRace2Screen = 23;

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
} // namespace

gaFEScreenQuickModeSelectAI::gaFEScreenQuickModeSelectAI() : enAI(enName(kClassName))
{
}

gaFEScreenQuickModeSelectAI::~gaFEScreenQuickModeSelectAI() = default;

std::unique_ptr<enAI> gaFEScreenQuickModeSelectAI::create() const
{
    return std::make_unique<gaFEScreenQuickModeSelectAI>();
}

void gaFEScreenQuickModeSelectAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    setTextList(kModeListKey, {{kModeNames, 0}, {kModeNames, 2}, {kModeNames, 3}});
    setTextList(kOpponentsListKey, {{kCountWords, 0}, {kCountWords, 1}, {kCountWords, 2}});
    setTextList(kDifficultyListKey, {{kDifficultyWords, 0}, {kDifficultyWords, 1}, {kDifficultyWords, 2}});
    setTextList(kCountdownListKey, {{kDifficultyWords, 0}, {kDifficultyWords, 1}, {kDifficultyWords, 2}});
    loadSettings();
    refreshPanels();
}

void gaFEScreenQuickModeSelectAI::loadSettings()
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    // The saved choices come from a file a player can edit: each list shows
    // one of its own entries (a mode of 0 reads as practice, as any other
    // mode no list holds), and a count no race has is written back as one.
    setInt(kModeKey, gaFEScreenQuickRaceAI::savedMode() - 1);
    if (settings.getQuickRaceNumOpponents() != gaFEScreenQuickRaceAI::savedOpponents())
        settings.setQuickRaceNumOpponents(gaFEScreenQuickRaceAI::savedOpponents());
    setInt(kOpponentsKey, gaFEScreenQuickRaceAI::savedOpponents() - 1);
    setInt(kDifficultyKey, gaFEScreenQuickRaceAI::savedDifficulty());
    setInt(kCountdownKey, gaFEScreenQuickRaceAI::savedCountdownDifficulty());
    const std::int32_t car = settings.getQuickRaceCar(0);
    setText(kMakerKey, text(kMakerTexts, car));
    setText(kVehicleKey, text(kModelTexts, car));
    const std::int32_t track = settings.getQuickRaceTrack();
    setText(kRaceKey, text(kRaceNames, track));
    setInt(kLogoKey, gaFEScreenQuickRaceAI::logoOfRace(track));
    setInt(kFlagKey, gaFEScreenQuickRaceAI::flagOfRace(track));
}

void gaFEScreenQuickModeSelectAI::refreshPanels()
{
    const std::int32_t mode = getInt(kModeKey);
    const std::int32_t opponents = getInt(kOpponentsKey);
    const std::int32_t difficulty = getInt(kDifficultyKey);
    const std::int32_t countdown = getInt(kCountdownKey);
    enEntityManager& entities = enEntityManager::instance();
    if (m_firstStep)
        for (std::int32_t panel = 0; panel < kPanels; ++panel)
            entities.showGroup(kFirstPanelGroup + panel, false, true);
    if (mode != m_shownMode || m_firstStep)
    {
        if (!m_firstStep)
            entities.showGroup(kFirstPanelGroup + m_shownMode, false, true);
        entities.showGroup(kFirstPanelGroup + mode, true, true);
        m_shownMode = mode;
        if (mode >= 0 && mode < kPanels)
            m_controller->setActiveControl(kFirstActive[mode]);
    }
    const bool race = mode == kRaceMode;
    const bool checkpoint = mode == kCheckpointMode;
    setArrow("Frontend/QuickModeSelect/LeftArrow1", mode > 0);
    setArrow("Frontend/QuickModeSelect/RightArrow1", mode < kLastChoice);
    setArrow("Frontend/QuickModeSelect/LeftArrow2-2", difficulty > 0 && race);
    setArrow("Frontend/QuickModeSelect/RightArrow2-2", difficulty < kLastChoice && race);
    setArrow("Frontend/QuickModeSelect/LeftArrow2-3", opponents > 0 && race);
    setArrow("Frontend/QuickModeSelect/RightArrow2-3", opponents < kLastChoice && race);
    setArrow("Frontend/QuickModeSelect/LeftArrow3-2", countdown > 0 && checkpoint);
    setArrow("Frontend/QuickModeSelect/RightArrow3-2", countdown < kLastChoice && checkpoint);

    switch (enUIBrokerAccess::instance().getActive())
    {
    case 1:
    case 2:
    case 4:
    case 7: setMarkers(true, false, false); break;
    case 3:
    case 5:
    case 8: setMarkers(false, true, false); break;
    case 6: setMarkers(false, false, true); break;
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
    m_firstStep = false;
    const std::int32_t result = m_controller->process(true);
    if (result == Controller::kBack)
        gaRaceData::instance().setRaceType(0);
    else if (result >= 1 && result <= kLastResult)
        storeSettings();
    else
        return;
    enEntityManager& entities = enEntityManager::instance();
    for (std::int32_t panel = 0; panel < kPanels; ++panel)
        entities.killGroup(kFirstPanelGroup + panel);
    m_controller->requestChange(bySplitScreen(kQuickRace2Screen, kQuickRaceScreen));
}

void gaFEScreenQuickModeSelectAI::storeSettings()
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    const std::int32_t mode = getInt(kModeKey);
    settings.setQuickRaceMode(mode + 1);
    if (mode == kRaceMode)
    {
        settings.setQuickRaceNumOpponents(getInt(kOpponentsKey) + 1);
        settings.setQuickRaceDifficulty(getInt(kDifficultyKey));
    }
    else if (mode == kCheckpointMode)
        settings.setQuickRaceCountdownDifficulty(getInt(kCountdownKey));
    savePlayerState();
}
