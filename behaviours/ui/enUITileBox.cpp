/*
 * Builds a box on the 2D part from repeated tiles of a sheet. readParams clamps the sizes, and
 * update and drawRow rely on that for their loop lengths and tile codes. update chooses the sheet
 * by comparing the active element with its own id, then places the rows through drawRow, which
 * turns one sheet row into a run of codes. The bank is set before any row is appended, because the
 * codes count tiles within it.
 */
#include "behaviours/ui/enUITileBox.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/text/enLog.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

#include <algorithm>

namespace
{
constexpr const char* kUITileBoxElementKey = "UiNo";
constexpr const char* kBankKey = "ImageBank";
constexpr const char* kActiveBankKey = "ImageBankActive";
constexpr const char* kWidthKey = "Width";
constexpr const char* kUITileBoxHeightKey = "Height";
constexpr const char* kColumnsKey = "Num Source Horizontal Tiles";
constexpr const char* kUITileBoxRowsKey = "Num Source Vertical Tiles";
constexpr std::int32_t kNoTile = -1;
// A box is a frame of a menu: no side of a screen is 256 tiles long, and the
// codes of a sheet of 256 by 256 tiles still fit the 2D part's 16 bits. The
// size is data, and its tiles are drawn again every update.
constexpr std::int32_t kMostTiles = 256;
// A sheet needs at least one column and one row, while a box may have a side of 0, which update
// takes as nothing to draw.
constexpr std::int32_t kFewestSheetTiles = 1;

// value within [lowest, kMostTiles], with a log line naming the key when it
// was not.
std::int32_t held(const char* key, std::int32_t value, std::int32_t lowest)
{
    // With a lowest of 0, 300 becomes 256 and -2 becomes 0, each with a log line; 256 passes
    // silently.
    const std::int32_t kept = std::clamp(value, lowest, kMostTiles);
    if (kept != value)
        logPrintf("enUITileBox: \"%s\" of %d tiles, held to %d\n", key, value, kept);
    return kept;
}

void readBank(const enParamNode& node, const char* key, enName& bank)
{
    enName text;
    node.getString(key, text);
    // An empty parameter is handed on as null, not as a text. writeParams goes the other way with
    // toPath.
    bank.setFromPath(text == enName() ? nullptr : text.getText());
}
}

enUITileBox::enUITileBox() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUITileBox::create() const
{
    return std::make_unique<enUITileBox>();
}

std::unique_ptr<enXmlElement> enUITileBox::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kUITileBoxElementKey, m_elementId);
    node.setString(kBankKey, m_bank.toPath());
    node.setString(kActiveBankKey, m_activeBank.toPath());
    node.setInt(kWidthKey, m_width);
    node.setInt(kUITileBoxHeightKey, m_height);
    node.setInt(kColumnsKey, m_columns);
    node.setInt(kUITileBoxRowsKey, m_rows);
    return element;
}

void enUITileBox::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kUITileBoxElementKey, m_elementId);
    readBank(node, kBankKey, m_bank);
    readBank(node, kActiveBankKey, m_activeBank);
    node.getInt(kWidthKey, m_width);
    node.getInt(kUITileBoxHeightKey, m_height);
    node.getInt(kColumnsKey, m_columns);
    node.getInt(kUITileBoxRowsKey, m_rows);
    m_width = held(kWidthKey, m_width, 0);
    m_height = held(kUITileBoxHeightKey, m_height, 0);
    m_columns = held(kColumnsKey, m_columns, kFewestSheetTiles);
    m_rows = held(kUITileBoxRowsKey, m_rows, kFewestSheetTiles);
}

void enUITileBox::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    // Returns before clearText, so a box without size leaves the part's content alone, whereas a
    // missing bank empties it.
    if (!part || m_width == 0 || m_height == 0)
        return;
    part->clearText();
    if (m_bank == enName())
        return;
    const bool focused = enUIBrokerAccess::instance().getActive() == m_elementId;
    // A focused box without an active sheet keeps the normal one.
    part->setRunImageBank(focused && m_activeBank != enName() ? m_activeBank : m_bank);
    std::int32_t unused = 0;
    std::int32_t tileHeight = 0;
    en2dGraphicAccess::instance().frameSize(&entity, 0, unused, tileHeight);
    const float th = static_cast<float>(tileHeight);
    // Sheet rows are used from last to first. With three sheet rows and a height of 5, row 2 goes
    // to y 0, row 1 to one, two and three tile heights, and row 0 to four.
    if (m_rows > 1)
        drawRow(entity, m_rows - 1, 0.0f);
    // A sheet of two rows has no middle to repeat, so the rows between the ends stay empty; a
    // sheet of four still repeats row 1.
    if (m_rows > 2)
    {
        for (std::int32_t row = 1; row < m_height - 1; ++row)
            drawRow(entity, 1, th * static_cast<float>(row));
    }
    drawRow(entity, 0, th * static_cast<float>(m_height - 1));
}

// Codes number the tiles row by row: with 3 columns, sheet row 2 gives 6, 7 and 8, and a width of
// 5 appends 6, 7, 7, 7, 8. The part is dereferenced unchecked, so the caller must have tested it,
// as update does.
void enUITileBox::drawRow(enEntity& entity, std::int32_t sheetRow, float y)
{
    en2d& part = *entity.get2d();
    const std::int32_t first = sheetRow * m_columns;
    // With two columns there is no middle, and a row is two tiles whatever the width; with one
    // column only the first is drawn.
    const std::int32_t middle = m_columns > 2 ? first + 1 : kNoTile;
    const std::int32_t last = m_columns != 1 ? first + m_columns - 1 : kNoTile;
    part.setRunPosition(0.0f, y, 0.0f);
    part.appendCode(static_cast<std::uint16_t>(first));
    for (std::int32_t i = 0; i < m_width - 2 && middle != kNoTile; ++i)
        part.appendCode(static_cast<std::uint16_t>(middle));
    if (last != kNoTile)
        part.appendCode(static_cast<std::uint16_t>(last));
}
