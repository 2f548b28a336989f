/*
 * Edits the graphics choices as index copies in the broker and writes them to the settings only on
 * apply. start() builds the lists of texts and has readSettings() load the copies, and update()
 * places the rows once and then handles input. applySettings() writes the copies back, releases
 * the device data that a changed option made stale and saves the options file. Each of these steps
 * walks kOptions, so the table sets both the order of the rows and the number of choices in each.
 */
#include "game/frontend/options/gaFEScreenGraphicsOptionsAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/controllers/gaOptionsFile.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/text/gaLocal.h"
#include "resources/managers/enModelManager.h"
#include "resources/managers/enResourceManager.h"
#include "resources/managers/enTextureManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using gaFrontendSharedNames::kFirstButton;
using gaFrontendSharedNames::kApplyButton;
using gaFrontendScreenIds::kGraphicsMainScreen;
constexpr std::int32_t kChoiceTextsId = 91;
constexpr const char* kPrefix = "Frontend/GraphicsOptions/";
using gaFrontendSharedNames::kGlobalLevel;

constexpr float kGraphicsOptionsTopY = 320.0f;
constexpr float kGraphicsOptionsRowStep = 35.0f;
using gaFrontendSharedNames::kLabelX;
constexpr float kGraphicsOptionsValueX = 440.0f;
constexpr float kValueDropY = 12.0f;

// What a changed option makes stale, and so what applySettings() has to release.
enum class GraphicsRelease
{
    none,
    textures,
    models,
};

// The setting stores an index into variants, not a variant number. SkyQuality with {10, 12} can
// hold 0 or 1, and 1 shows variant 12.
struct GraphicsOption
{
    const char* name;
    const char* setting;
    std::vector<std::int32_t> variants;
    GraphicsRelease release;
};

// kOptionCount has to match the rows: with too few, the entries left over would have null names,
// from which optionKey() cannot build a string.
const GraphicsOption kOptions[gaFEScreenGraphicsOptionsAI::kOptionCount] = {
    {"ViewDistance", "DirectX/Options/ViewDist", {10, 11, 12}, GraphicsRelease::none},
    {"TextureQuality", "DirectX/Options/TextureQuality", {10, 11, 12}, GraphicsRelease::textures},
    {"TextureDepth", "DirectX/Options/TextureDepth", {13, 14}, GraphicsRelease::textures},
    {"DetailPasses", "DirectX/Options/DetailPasses", {9, 10, 12}, GraphicsRelease::models},
    {"ParticleQuality", "DirectX/Options/ParticleQuality", {9, 10, 11, 12}, GraphicsRelease::none},
    {"TyretrackQuality", "DirectX/Options/TyretrackQuality", {9, 10, 11, 12}, GraphicsRelease::none},
    {"SkyQuality", "DirectX/Options/SkyQuality", {10, 12}, GraphicsRelease::none},
    {"ShadowQuality", "DirectX/Options/ShadowQuality", {9, 16}, GraphicsRelease::none},
    {"Reflections", "DirectX/Options/Reflections", {9, 16}, GraphicsRelease::models},
};

// Builds a row's broker name from its parts: ViewDistance with the suffix "List" gives
// Frontend/GraphicsOptions/ViewDistanceList.
enName optionKey(const GraphicsOption& option, const char* suffix)
{
    return enName((std::string(kPrefix) + option.name + suffix).c_str());
}
} // namespace

gaFEScreenGraphicsOptionsAI::gaFEScreenGraphicsOptionsAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFEScreenGraphicsOptionsAI::create() const
{
    return std::make_unique<gaFEScreenGraphicsOptionsAI>();
}

void gaFEScreenGraphicsOptionsAI::start(enEntity&)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    // Keeps a control that is already active and falls back to the first button only when there is
    // none.
    if (enUIBrokerAccess::instance().getActive() == gaFrontendScreenController::kNothing)
        m_controller->setActiveControl(kFirstButton);
    gaLocal& local = gaLocal::instance();
    for (const GraphicsOption& option : kOptions)
    {
        enStringList list;
        for (const std::int32_t variant : option.variants)
            list.emplace_back(local.textVariant(kChoiceTextsId, variant));
        enBroker::instance().setStringList(optionKey(option, "List"), std::move(list));
    }
    readSettings();
}

void gaFEScreenGraphicsOptionsAI::readSettings()
{
    enBroker& broker = enBroker::instance();
    // A saved choice comes from a file a player can edit: its list shows one
    // of its own entries.
    for (const GraphicsOption& option : kOptions)
    {
        // The highest valid index: TextureDepth has two variants, so last is 1, and a saved 5
        // becomes 1 while -2 becomes 0. std::clamp needs last to be at least 0, so no option may
        // have an empty list of variants.
        const auto last = static_cast<std::int32_t>(option.variants.size()) - 1;
        broker.setInt(optionKey(option, "Value"), std::clamp(broker.getInt(enName(option.setting)), 0, last));
    }
}

// Each row's y is 35 less than the one before: the first is at 320, the second at 285 and the
// ninth at 40. The value is a separate entity, named after the option with "Text" added, and its y
// is 12 more than the row's, 332 for the first.
void gaFEScreenGraphicsOptionsAI::layout()
{
    float y = kGraphicsOptionsTopY;
    for (const GraphicsOption& option : kOptions)
    {
        gaFrontendScreenTools::place2d(option.name, kLabelX, y);
        gaFrontendScreenTools::place2d(std::string(option.name) + "Text", kGraphicsOptionsValueX, y + kValueDropY);
        y -= kGraphicsOptionsRowStep;
    }
}

void gaFEScreenGraphicsOptionsAI::applySettings()
{
    enBroker& broker = enBroker::instance();
    bool texturesStale = false;
    bool modelsStale = false;
    for (const GraphicsOption& option : kOptions)
    {
        const enName setting(option.setting);
        // Read before the new value is written; afterwards every option would look unchanged and
        // nothing would be released.
        const std::int32_t old = broker.getInt(setting);
        const std::int32_t chosen = broker.getInt(optionKey(option, "Value"));
        broker.setInt(setting, chosen);
        // The level and the options flag are set before the check for a change, so options left as
        // they were get them too; the check skips only the release marks.
        broker.setLevel(setting, kGlobalLevel);
        broker.setOptionsFlag(setting, true);
        if (old == chosen)
            continue;
        // The marks gather over the loop, so a change to both TextureQuality and TextureDepth
        // still releases the textures just once.
        texturesStale |= option.release == GraphicsRelease::textures;
        modelsStale |= option.release == GraphicsRelease::models;
    }
    // Device data is made again in the new quality when next drawn.
    if (enResourceManager* resources = enResourceManager::instance())
    {
        if (texturesStale)
            resources->textures().releaseDeviceTextures();
        if (modelsStale)
            resources->models().releaseDeviceData();
    }
    // Outside the check for a resource manager, so the choices are saved even when there is none.
    saveOptionsFile();
}

void gaFEScreenGraphicsOptionsAI::update(enEntity&)
{
    if (!m_controller || m_controller->changePending())
        return;
    // Clearing the flag keeps the rows from being looked up and placed again on every update.
    if (m_needsLayout)
    {
        layout();
        m_needsLayout = false;
    }
    const std::int32_t result = m_controller->process(true);
    // Only apply writes the settings. Back has nothing to undo, since the choices moved so far are
    // in the copies, which the next start() reads afresh.
    if (result == kApplyButton)
    {
        applySettings();
        m_controller->requestChange(kGraphicsMainScreen);
    }
    else if (result == gaFrontendScreenController::kBack)
        m_controller->requestChange(kGraphicsMainScreen);
    m_controller->tick();
}
