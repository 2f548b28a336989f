/*
 * Keeps five drop-down rows in step with the display settings. start publishes a list of texts per
 * row, and the refresh methods write the index of each current setting into the broker. A
 * confirmed choice goes the other way: applyChoice reads the row's index, hands the matching entry
 * to the settings and refreshes the rows. The m_shown fields hold what was last written, so an
 * unforced refresh touches only rows whose setting has changed. start must come first, since it
 * makes the controller and finds the settings that the other methods use.
 */
#include "game/frontend/options/gaFEScreenPCGraphicsCardSetupAI.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "framework/app/wsGraphicsDevice.h"
#include "framework/app/wsSubsystems.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/controllers/gaOptionsFile.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/text/gaLocal.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/frame/wsDxGraphics.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kPCGraphicsCardSetupPrefix = "Frontend/GraphicsCardOptions/";
constexpr const char* kPCGraphicsCardSetupRows[gaFEScreenPCGraphicsCardSetupAI::kRowCount] = {"Adapter", "TNL", "Res", "Depth",
                                                                            "Fullscreen"};
enum CardRow
{
    kAdapterRow,
    kTnlRow,
    kResRow,
    kDepthRow,
    kFullscreenRow,
};
using gaFrontendSharedNames::kApplyButton;
constexpr std::int32_t kFirstRowButton = 2;
using gaFrontendScreenIds::kGraphicsMainScreen;
constexpr std::int32_t kYesNoTextId = 85;
using gaFrontendSharedNames::kYesVariant;
using gaFrontendSharedNames::kNoVariant;
constexpr std::int32_t kNotFound = -1;

constexpr float kPCGraphicsCardSetupButtonX = 20.0f;
constexpr float kPCGraphicsCardSetupTopY = 300.0f;
constexpr float kPCGraphicsCardSetupRowStep = 60.0f;
constexpr float kTilesX = 270.0f;

constexpr const char* kNameSymbols = " @!\"%^&*-+=:;#'~.,<>/?(){}[]";
constexpr unsigned char kPCGraphicsCardSetupPound = 0xA3;

enName cardKey(int row, const char* suffix)
{
    return enName((std::string(kPCGraphicsCardSetupPrefix) + kPCGraphicsCardSetupRows[row] + suffix).c_str());
}

// A forced write fills the row silently, as when the page opens; an unforced one also raises the
// row's flash flag.
void writeIndex(int row, std::int32_t index, bool force)
{
    enBroker& broker = enBroker::instance();
    broker.setInt(cardKey(row, "Index"), index);
    if (!force)
        broker.setBool(cardKey(row, "Flash"), true);
}

// The last matching entry, or none.
template <class List, class Same>
std::int32_t lastMatch(const List& list, Same same)
{
    // The search runs to the end, so among duplicates the highest index wins: looking for 32 in
    // 16, 32, 32 gives 2.
    std::int32_t found = kNotFound;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (same(list[i]))
            found = static_cast<std::int32_t>(i);
    return found;
}

// Null stands both for a missing entity and for one without a 2D part, so callers need one test.
en2d* part(const std::string& name)
{
    enEntity* entity = enEntityManager::instance().findEntity(enName(name.c_str()));
    return entity != nullptr ? entity->get2d() : nullptr;
}
} // namespace

gaFEScreenPCGraphicsCardSetupAI::gaFEScreenPCGraphicsCardSetupAI() : enAI(enName(kClassName))
{
}

// The display choice lives for the run; leaving always keeps it.
gaFEScreenPCGraphicsCardSetupAI::~gaFEScreenPCGraphicsCardSetupAI()
{
    // The controller exists only after start, so an instance that was created but never started
    // writes no file.
    if (m_controller)
        saveOptionsFile();
}

std::unique_ptr<enAI> gaFEScreenPCGraphicsCardSetupAI::create() const
{
    return std::make_unique<gaFEScreenPCGraphicsCardSetupAI>();
}

// Builds the text shown for an adapter, not the key used to select it. "Card_7 (b)" becomes "CARD7
// (B)": the underscore is not in the symbol set and is dropped. A null text gives an empty string.
std::string gaFEScreenPCGraphicsCardSetupAI::filterAdapterName(const char* text)
{
    std::string out;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c)
    {
        // Where char is signed, 0xA3 would be negative and never equal the pound constant; the
        // unsigned copy makes the comparison work.
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (ch >= 'a' && ch <= 'z')
            out += static_cast<char>(ch - 'a' + 'A');
        else if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == kPCGraphicsCardSetupPound ||
                 (ch != '\0' && std::strchr(kNameSymbols, ch) != nullptr))
            out += static_cast<char>(ch);
    }
    return out;
}

void gaFEScreenPCGraphicsCardSetupAI::start(enEntity&)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    m_controller->setActiveControl(kApplyButton);
    // Borrowed, not owned. It has to be set before the lists are built and before refreshAll, as
    // both read through it.
    m_settings = &wsDxGraphics::instance().displaySettings();

    gaLocal& local = gaLocal::instance();
    const char* yes = local.textVariant(kYesNoTextId, kYesVariant);
    const char* no = local.textVariant(kYesNoTextId, kNoVariant);
    enStringList lists[kRowCount];
    // Entries keep the order of the settings' own list, because applyChoice uses the row's index
    // to look up the unfiltered name there. Sorting or skipping entries here would select the
    // wrong adapter.
    for (const enName name : m_settings->adapterNames())
        lists[kAdapterRow].emplace_back(filterAdapterName(name.getText()).c_str());
    lists[kTnlRow] = {enString(yes), enString(no)};
    for (const wsDxResolution& resolution : m_settings->resolutions())
    {
        // Two 32-bit numbers take at most 11 characters each, so with the star and the terminator
        // 24 bytes are enough.
        char text[32];
        std::snprintf(text, sizeof text, "%d*%d", static_cast<int>(resolution.width),
                      static_cast<int>(resolution.height));
        lists[kResRow].emplace_back(text);
    }
    for (const wsDxModeFilter& format : m_settings->colourFormats())
        lists[kDepthRow].emplace_back(std::to_string(format.total).c_str());
    for (const std::int32_t value : m_settings->fullscreenValues())
        if (value == 0 || value == 1)
            lists[kFullscreenRow].emplace_back(value == 1 ? yes : no);
    for (int row = 0; row < kRowCount; ++row)
        enBroker::instance().setStringList(cardKey(row, "List"), std::move(lists[row]));
    // Forced, because the m_shown fields still hold their defaults and a setting equal to a
    // default would otherwise leave its index unwritten.
    refreshAll(true);
}

void gaFEScreenPCGraphicsCardSetupAI::layout()
{
    // The rows land at y 300, 240, 180, 120 and 60. A button or tiles part that is not found is
    // skipped without affecting the others.
    for (int row = 0; row < kRowCount; ++row)
    {
        if (en2d* button = part(std::string(kPCGraphicsCardSetupRows[row]) + "Button"))
        {
            button->matrix.m[3][0] = kPCGraphicsCardSetupButtonX;
            button->matrix.m[3][1] = kPCGraphicsCardSetupTopY - kPCGraphicsCardSetupRowStep * static_cast<float>(row);
        }
        if (en2d* tiles = part(std::string(kPCGraphicsCardSetupRows[row]) + "Tiles"))
            tiles->matrix.m[3][0] = kTilesX;
    }
}

void gaFEScreenPCGraphicsCardSetupAI::refreshAll(bool force)
{
    refreshAdapter(force);
    refreshDepth(force);
    refreshFullscreen(force);
    refreshResolution(force);
    refreshHardwarePreference(force);
}

void gaFEScreenPCGraphicsCardSetupAI::refreshAdapter(bool force)
{
    const enName current = m_settings->adapter();
    if (!force && wsDxDisplaySettings::sameAdapter(current, m_shownAdapter))
        return;
    m_shownAdapter = current;
    const std::int32_t index = lastMatch(m_settings->adapterNames(),
                                         [current](enName a) { return wsDxDisplaySettings::sameAdapter(a, current); });
    if (index == kNotFound)
        logPrintf("Error: Couldn't find selected adapter in available adapters list.\n");
    // The index is written even when nothing matched. It is then -1, which applyChoice turns into
    // no change for this row.
    writeIndex(kAdapterRow, index, force);
}

void gaFEScreenPCGraphicsCardSetupAI::refreshDepth(bool force)
{
    const wsDxModeFilter current = m_settings->format();
    if (!force && current.matches(m_shownFormat))
        return;
    m_shownFormat = current;
    const std::int32_t index =
        lastMatch(m_settings->colourFormats(), [&current](const wsDxModeFilter& f) { return f.matches(current); });
    if (index == kNotFound)
        logPrintf("Error: Couldn't find selected depth in available depths list.\n");
    writeIndex(kDepthRow, index, force);
}

void gaFEScreenPCGraphicsCardSetupAI::refreshFullscreen(bool force)
{
    const bool current = m_settings->isFullscreen();
    if (!force && current == m_shownFullscreen)
        return;
    m_shownFullscreen = current;
    const std::int32_t wanted = current ? 1 : 0;
    const std::int32_t index =
        lastMatch(m_settings->fullscreenValues(), [wanted](std::int32_t value) { return value == wanted; });
    if (index == kNotFound)
        logPrintf("Error: Couldn't find selected fullscreen state in available fullscreen state list.\n");
    writeIndex(kFullscreenRow, index, force);
}

void gaFEScreenPCGraphicsCardSetupAI::refreshResolution(bool force)
{
    const wsDxResolution current = m_settings->resolution();
    if (!force && current == m_shownResolution)
        return;
    m_shownResolution = current;
    const std::int32_t index =
        lastMatch(m_settings->resolutions(), [&current](const wsDxResolution& r) { return r == current; });
    if (index == kNotFound)
        logPrintf("Error: Couldn't find selected resolution in available resolutions list.\n");
    writeIndex(kResRow, index, force);
}

void gaFEScreenPCGraphicsCardSetupAI::refreshHardwarePreference(bool force)
{
    const bool current = m_settings->preferHardware();
    if (!force && current == m_shownHardware)
        return;
    m_shownHardware = current;
    // Index 0 is yes and 1 is no, the order in which start fills this list; applyChoice relies on
    // the same order.
    writeIndex(kTnlRow, current ? 0 : 1, force);
}

bool gaFEScreenPCGraphicsCardSetupAI::anyPopupOpen() const
{
    for (int row = 0; row < kRowCount; ++row)
        if (enBroker::instance().getBool(cardKey(row, "Popup")))
            return true;
    return false;
}

void gaFEScreenPCGraphicsCardSetupAI::applyChoice(int row)
{
    enBroker& broker = enBroker::instance();
    // A select while the popup is closed only opens it.
    if (row < 0 || row >= kRowCount || !broker.getBool(cardKey(row, "Popup")))
        return;
    // The index is read from the broker at the moment of confirmation, so it is checked against
    // the list before use.
    const std::int32_t i = broker.getInt(cardKey(row, "Index"));
    // Gives a pointer to the chosen entry, or null when the index is negative or past the end. The
    // sign is tested first, since -1 cast to an unsigned size would become a huge number.
    const auto at = [i](const auto& list) -> const auto* {
        return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
    };
    switch (row)
    {
    case kAdapterRow:
        if (const enName* name = at(m_settings->adapterNames()))
            m_settings->setAdapter(*name);
        break;
    case kTnlRow: m_settings->setPreferHardware(i == 0); break;
    case kResRow:
        if (const wsDxResolution* resolution = at(m_settings->resolutions()))
            m_settings->setResolution(*resolution);
        break;
    case kDepthRow:
        if (const wsDxModeFilter* format = at(m_settings->colourFormats()))
            m_settings->setFormat(*format);
        break;
    case kFullscreenRow:
        if (const std::int32_t* value = at(m_settings->fullscreenValues()))
            m_settings->setFullscreen(*value == 1);
        break;
    default: break;
    }
    // A setter may move other settings too, so all five rows are compared again. Any row that
    // differs from its last shown value, the chosen one included, gets a new index and flashes.
    refreshAll(false);
}

void gaFEScreenPCGraphicsCardSetupAI::update(enEntity&)
{
    if (!m_controller)
        return;
    if (m_firstUpdate)
    {
        layout();
        m_firstUpdate = false;
    }
    if (m_controller->changePending())
        return;
    const std::int32_t result = m_controller->process(true);
    // Buttons 2 to 6 stand for rows 0 to 4, so button 4 is row 2, the resolution. Back is ignored
    // while any row's popup is open, so it cannot leave the page from inside a chooser.
    if (result == kApplyButton)
    {
        wsSubsystems::instance().graphics().toggleFullscreen();
        // Compared again after the call, so a setting it changed shows in its row.
        refreshAll(false);
    }
    else if (result >= kFirstRowButton && result < kFirstRowButton + kRowCount)
        applyChoice(result - kFirstRowButton);
    else if (result == gaFrontendScreenController::kBack && !anyPopupOpen())
        m_controller->requestChange(kGraphicsMainScreen);
    // Ticking last lets a change requested above be served in this same update.
    m_controller->tick();
}
