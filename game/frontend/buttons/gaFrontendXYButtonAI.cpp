/*
 * Draws and slides the cells of a choice grid, one object per cell. readParams sorts objects into
 * row titles and cells; update sends a title to showTitle, and a cell to showCell and then scroll.
 * The selected row and column are only read here. scroll glides x towards the broker value under
 * m_positionKey and writes that value only when a position is forced. The force and moving flags
 * live in gaFrontendSettings, shared by all cells.
 */
#include "game/frontend/buttons/gaFrontendXYButtonAI.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/buttons/gaFrontendButtonLook.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/data/gaFrontendSettings.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace
{
using gaFrontendSharedNames::kEnabledKey;
using gaFrontendSharedNames::kButtonIdKey;
constexpr const char* kRowKey = "Y ID";
constexpr const char* kColumnKey = "X ID";
constexpr const char* kXYButtonPositionKey = "XPos*";
constexpr const char* kShowOnLeftKey = "Show On Left";
constexpr const char* kShowOnRightKey = "Show On Right";
constexpr const char* kHighlightKey = "Highlight Inactive";
constexpr const char* kColumnPath = "UI/XYButton/XValue";
constexpr const char* kRowPath = "UI/XYButton/YValue";
constexpr std::int32_t kTitleColumn = -1;
constexpr float kMinimumStep = 5.0f; // 2D units a scroll step moves at least
constexpr float kStepShare = 0.5f;   // of the remaining gap

// The look of a cell on the selected row by its distance from the
// selected column, when the grid is active: (shade, alpha).
struct CellShade
{
    float shade;
    float alpha;
};
// Used on the selected row, despite its name: for cells while the grid is neither active nor set
// to highlight, and for the selected cell when it is disabled. Cells of other rows are hidden and
// need no shade.
constexpr CellShade kOffRowShade{0.6f, 0.5f};
// Indexed by the distance in columns, 0 to 4. From 5 on kFarShade applies, whose alpha of 0 leaves
// the cell flagged visible but transparent.
constexpr CellShade kDistanceShades[] = {{1.0f, 1.0f}, {0.4f, 0.8f}, {0.3f, 0.3f}, {0.3f, 0.2f}, {0.3f, 0.1f}};
constexpr CellShade kFarShade{0.3f, 0.0f};

// The part's x as an int; a coordinate no int holds is clamped, NaN is 0.
std::int32_t truncated(float x)
{
    // NaN is the only value unequal to itself. It must be caught first, as both range checks below
    // are false for it and the cast would be undefined.
    if (!(x == x))
        return 0;
    // The largest float below 2 to the power 31; the next one up, 2147483648, no longer fits the
    // int.
    if (x >= 2147483520.0f)
        return 2147483520;
    if (x <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(x);
}
}

gaFrontendXYButtonAI::gaFrontendXYButtonAI() : enAI(enName(kClassName))
{
    // Creating a cell forces positions for the whole grid, so new cells start in place rather than
    // gliding in. This class never clears the flag.
    gaFrontendSettings::instance().setXYButtonForcePosition(true);
    gaFrontendSettings::instance().setXYButtonMoving(false);
}

gaFrontendXYButtonAI::~gaFrontendXYButtonAI()
{
    gaFrontendSettings::instance().setXYButtonMoving(false);
}

std::unique_ptr<enAI> gaFrontendXYButtonAI::create() const
{
    return std::make_unique<gaFrontendXYButtonAI>();
}

std::unique_ptr<enXmlElement> gaFrontendXYButtonAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setBool(kEnabledKey, m_enabled);
    node.setInt(kButtonIdKey, m_buttonId);
    node.setInt(kRowKey, m_row);
    node.setInt(kColumnKey, m_column);
    node.setString(kXYButtonPositionKey, m_positionKey);
    node.setInt(kShowOnLeftKey, m_showOnLeft);
    node.setInt(kShowOnRightKey, m_showOnRight);
    node.setBool(kHighlightKey, m_highlightInactive);
    return element;
}

void gaFrontendXYButtonAI::readParams(enEntity* entity, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getBool(kEnabledKey, m_enabled);
    node.getInt(kButtonIdKey, m_buttonId);
    node.getInt(kRowKey, m_row);
    node.getInt(kColumnKey, m_column);
    node.getString(kXYButtonPositionKey, m_positionKey);
    node.getInt(kShowOnLeftKey, m_showOnLeft);
    node.getInt(kShowOnRightKey, m_showOnRight);
    node.getBool(kHighlightKey, m_highlightInactive);
    m_rowTitle = m_column == kTitleColumn;

    en2d* part = entity ? entity->get2d() : nullptr;
    if (!part)
        return;
    // The target starts where the cell is put, so that a forced position
    // on the first step leaves it there.
    if (m_positionKey != enName())
    {
        m_targetX = enBroker::instance().getInt(m_positionKey);
        part->matrix.m[3][0] = static_cast<float>(m_targetX);
    }
    else
    {
        m_targetX = truncated(part->matrix.m[3][0]);
    }
}

void gaFrontendXYButtonAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    if (m_rowTitle)
    {
        showTitle(entity);
        return;
    }
    showCell(entity);
    // Cells of other rows scroll too, although hidden, so their x keeps up with the position key.
    if (entity.get2d())
        scroll(entity);
}

void gaFrontendXYButtonAI::showTitle(enEntity& entity) const
{
    const std::int32_t row = enBroker::instance().getInt(enName(kRowPath));
    const std::int32_t image = (row == m_row ? gaFrontendButtonLook::kImageActive : gaFrontendButtonLook::kImageNormal) +
                               (m_enabled ? 0 : gaFrontendButtonLook::kImageDisabled);
    gaFrontendButtonLook::showFace(entity, image, m_enabled);
}

void gaFrontendXYButtonAI::showCell(enEntity& entity) const
{
    enBroker& broker = enBroker::instance();
    const en2dGraphicAccess& graphic = en2dGraphicAccess::instance();
    if (broker.getInt(enName(kRowPath)) != m_row)
    {
        graphic.setVisible(&entity, false);
        return;
    }
    graphic.setVisible(&entity, true);
    CellShade look = kOffRowShade;
    if (enUIBrokerAccess::instance().getActive() == m_buttonId || m_highlightInactive)
    {
        const std::int32_t column = broker.getInt(enName(kColumnPath));
        if (column == m_column)
        {
            // Only the cell in the selected column reports, so the enabled state is that of the
            // choice itself. A disabled one keeps kOffRowShade.
            gaFrontendButtonLook::setEnabled(m_enabled);
            if (m_enabled)
                look = kDistanceShades[0];
        }
        else
        {
            // Wide: the selected column comes from the broker.
            const std::int64_t distance = std::llabs(std::int64_t{column} - m_column);
            look = distance < static_cast<std::int64_t>(std::size(kDistanceShades)) ? kDistanceShades[distance]
                                                                                     : kFarShade;
        }
    }
    graphic.setColour(&entity, look.shade, look.shade, look.shade, look.alpha);
}

void gaFrontendXYButtonAI::scroll(enEntity& entity)
{
    en2d& part = *entity.get2d();
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    enBroker& broker = enBroker::instance();
    float& x = part.matrix.m[3][0];
    // A forced step jumps to the kept target, not to the broker's value, and writes the target
    // back. The lookup at the end then finds no difference and starts no glide.
    if (settings.getXYButtonForcePosition())
    {
        x = static_cast<float>(m_targetX);
        if (m_positionKey != enName())
            broker.setInt(m_positionKey, m_targetX);
        settings.setXYButtonMoving(false);
        m_moving = false;
    }
    if (m_moving)
    {
        const float target = static_cast<float>(m_targetX);
        float step = (target - x) * kStepShare;
        // The least step keeps the glide from creeping ever more slowly, and the check below cuts
        // off the overshoot. From 0 to 100, x goes 50, 75, 87.5, 93.75, 98.75, 100.
        if (std::fabs(step) < kMinimumStep)
            step = step < 0.0f ? -kMinimumStep : kMinimumStep;
        float next = x + step;
        if ((target > x && next >= target) || (target <= x && next <= target))
        {
            next = target;
            m_moving = false;
        }
        x = next;
        // Still reported as moving on the step that lands; the flag falls on the next one.
        settings.setXYButtonMoving(true);
    }
    else if (m_positionKey != enName())
    {
        // The key is looked at only at rest, so a change made during a glide takes effect after
        // landing. Comparing the truncated x lets a part resting at 96.5 count as being at 96.
        const std::int32_t wanted = broker.getInt(m_positionKey);
        m_targetX = truncated(x);
        if (wanted != m_targetX)
        {
            m_targetX = wanted;
            m_moving = true;
        }
        settings.setXYButtonMoving(false);
    }
}
