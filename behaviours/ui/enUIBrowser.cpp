/*
 * Draws a window of lines from a broker string list and moves the selection in it with the UI
 * control codes. The list and the selected index both live in the broker under configurable keys;
 * only the scroll position and the identity of the last list are kept here. Each update handles
 * the control code before it draws, so a step shows in the same update. Input needs the focus,
 * drawing does not.
 */
#include "behaviours/ui/enUIBrowser.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUILocalTexts.h"
#include "behaviours/ui/enUIMatrix.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enImageBankData.h"
#include "core/broker/enParamNode.h"
#include "core/text/enLog.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr const char* kElementKey = "UiNo";
constexpr const char* kAcceptKey = "UiSelect";
constexpr const char* kBackKey = "UiUnselect";
constexpr const char* kFontKey = "FontNo";
constexpr const char* kRowsKey = "Height";
constexpr const char* kUIBrowserScaleKey = "Scale";
constexpr const char* kIndexKey = "Index*";
constexpr const char* kUIBrowserListKey = "List*";
constexpr const char* kSpacingKey = "HeightSpacing";
// The codes that enUIController publishes for down and up.
constexpr std::int32_t kDown = 1;
constexpr std::int32_t kUp = 7;
constexpr char kLineHeightLetter[] = "X";
constexpr geF4v kSelectedColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr geF4v kOtherColour{0.8f, 0.8f, 0.5f, 1.0f};
// Far more lines than any screen shows; it keeps the scroll arithmetic
// inside the ints.
constexpr std::int32_t kMaxRows = 4096;
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
}

enUIBrowser::enUIBrowser() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUIBrowser::create() const
{
    return std::make_unique<enUIBrowser>();
}

std::unique_ptr<enXmlElement> enUIBrowser::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kElementKey, m_elementId);
    node.setInt(kAcceptKey, m_onAccept);
    node.setInt(kBackKey, m_onBack);
    node.setInt(kFontKey, m_fontNo);
    node.setInt(kRowsKey, m_rows);
    node.setFloat(kUIBrowserScaleKey, m_scale);
    node.setString(kIndexKey, m_indexKey);
    node.setString(kUIBrowserListKey, m_listKey);
    node.setInt(kSpacingKey, m_rowSpacing);
    return element;
}

void enUIBrowser::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kElementKey, m_elementId);
    node.getInt(kAcceptKey, m_onAccept);
    node.getInt(kBackKey, m_onBack);
    node.getInt(kFontKey, m_fontNo);
    node.getInt(kRowsKey, m_rows);
    node.getFloat(kUIBrowserScaleKey, m_scale);
    node.getString(kIndexKey, m_indexKey);
    node.getString(kUIBrowserListKey, m_listKey);
    node.getInt(kSpacingKey, m_rowSpacing);
    if (m_rows > kMaxRows)
        logPrintf("enUIBrowser: %d rows are more than %d - capped\n", m_rows, kMaxRows);
    // No rows shows no line whatever the sign.
    m_rows = std::clamp(m_rows, 0, kMaxRows);
}

void enUIBrowser::update(enEntity& entity)
{
    input();
    draw(entity);
}

void enUIBrowser::input()
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    enBroker& broker = enBroker::instance();
    const enStringList* list = broker.getStringList(m_listKey);
    if (ui.getActive() != m_elementId || !list)
        return;
    std::int32_t index = broker.getInt(m_indexKey);
    const std::int32_t code = ui.getControl();
    // The code is taken out of the shared slot once read, so that an element updated later in the
    // same step does not act on it as well.
    ui.setControl(0);
    if (code == kDown)
        ++index;
    else if (code == kUp)
        --index;
    ui.handFocus(code, m_onAccept, m_onBack);
    const std::int32_t count = static_cast<std::int32_t>(list->size());
    // The lower bound is applied last, so an empty list stores 0: min(index, -1) gives -1 and max
    // lifts it to 0. With 5 items, a step down from 4 stays at 4.
    broker.setInt(m_indexKey, std::max(0, std::min(index, count - 1)));
}

void enUIBrowser::draw(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    part->clearText();
    enBroker& broker = enBroker::instance();
    const enStringList* list = broker.getStringList(m_listKey);
    if (!list)
        return;
    const std::int32_t revision = broker.getRevision(m_listKey);
    if (list != m_lastList || revision != m_lastRevision)
        m_scrollOffset = 0;
    // Recorded before the font check, so a list replaced while no font is set has its scroll reset
    // then and not again once a font appears.
    m_lastList = list;
    m_lastRevision = revision;
    if (m_fontNo == 0)
        return;
    part->setRunImageBank(enUILocalTexts::get().textAsBank(m_fontNo));
    enUIMatrix::setUniformScale(part->matrix, m_scale);

    const enImageBankData* font = part->getImageBankData();
    const auto* letter = font ? font->findFrame(static_cast<std::uint16_t>(kLineHeightLetter[0])) : nullptr;
    // Without a font, or without its frame for the letter, a line still counts as 1 high.
    const std::int64_t lineHeight = std::int64_t{letter ? letter->size.height : 0} + 1;

    // The index comes from the broker and the spacing from the scene: the
    // arithmetic is wide so that neither can overflow it.
    const std::int32_t index = broker.getInt(m_indexKey);
    // With 5 rows and offset 0, index 7 moves the offset to 7 - 5 + 1 = 3, which shows items 3 to
    // 7. Going back to index 2 then moves it to 2, while index 4 would leave it at 3.
    std::int64_t offset = m_scrollOffset;
    if (index < offset)
        offset = index;
    if (index >= offset + m_rows)
        offset = std::int64_t{index} - m_rows + 1;
    // A negative index from the broker has pulled the offset below 0 by now; the clamp keeps the
    // first item shown at 0 or later.
    m_scrollOffset = static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, 0, kIntMax));
    const std::int32_t count = static_cast<std::int32_t>(list->size());
    const std::int64_t rowHeight = std::int64_t{m_rowSpacing} + lineHeight;
    for (std::int32_t i = 0; i < count && i < m_rows; ++i)
    {
        const std::int64_t item = std::int64_t{m_scrollOffset} + i;
        // A list shorter than the window leaves its remaining rows blank.
        if (item >= count)
            continue;
        // Rows are counted from the bottom, which is at y 0: with 5 rows of height 12 the first
        // line lies at 48 and the fifth at 0. A short list therefore stays at the top of the
        // window.
        part->setRunPosition(0.0f, static_cast<float>((m_rows - i - 1) * rowHeight), 0.0f);
        const geF4v& colour = item == index ? kSelectedColour : kOtherColour;
        part->setRunColour(colour.x, colour.y, colour.z, colour.w);
        const char* text = (*list)[static_cast<std::size_t>(item)].getText();
        part->appendText(text ? text : "");
    }
}
