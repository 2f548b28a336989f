/*
 * Lays a paragraph out as positioned text runs in the entity's 2D part. Each update fetches the
 * source text again, cuts it into lines with takeLine and appends one run per line, so a changed
 * broker string or text id shows without further calls. Moving the entity is separate: the setters
 * only store values and mark the placement as due, and the next update carries it out from anchor,
 * alignment and offset together.
 */
#include "behaviours/ui/enUIFormattedTextAI.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "behaviours/ui/enUILocalTexts.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enTextAlign.h"

namespace
{
constexpr const char* kUIFormattedTextAIFontKey = "Font#";
constexpr const char* kBrokerKeyKey = "Text*";
constexpr const char* kTextIdKey = "Text ID#";
constexpr const char* kTextIdIndexKey = "Text ID Index#";
constexpr const char* kLiteralKey = "Text String";
constexpr const char* kUIFormattedTextAIOffsetKey = "Offset";
constexpr const char* kHJustifyKey = "Horizontal Justification";
constexpr const char* kVJustifyKey = "Vertical Justification";
constexpr const char* kMaxWidthKey = "Max. Width";
constexpr const char* kUIFormattedTextAIMaxHeightKey = "Max. Height";
constexpr const char* kColourKey = "Colour";
constexpr const char* kLineHeightText = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct Line
{
    std::string text;
    std::size_t consumed = 0; // characters to drop from the front of the rest
    bool finished = false;    // the end of the text was reached
};

// Needs both characters, so a lone backslash at the end of the text stays ordinary text.
bool isBreak(const std::string& text, std::size_t at)
{
    return at + 1 < text.size() && text[at] == '\\' && text[at + 1] == 'n';
}

// Takes one line from the front of rest; measure gives a piece's width.
template <class Measure>
Line takeLine(const std::string& rest, std::int32_t maxWidth, Measure measure)
{
    Line line;
    std::size_t at = 0;
    // Blanks left over from the previous cut are skipped here, so a wrapped line does not start
    // indented.
    while (at < rest.size() && rest[at] == ' ')
        ++at;
    std::int32_t running = 0;
    for (;;)
    {
        std::size_t word = at;
        while (word < rest.size() && rest[word] == ' ')
            ++word;
        if (word >= rest.size())
        {
            // Only blanks are left: they still join the line, and the whole rest counts as used.
            line.text += rest.substr(at);
            line.consumed = rest.size();
            line.finished = true;
            return line;
        }
        if (isBreak(rest, word))
        {
            // Drops the blanks before the break and the two characters of the break itself, so the
            // next line starts right after them.
            line.consumed = word + 2;
            return line;
        }
        std::size_t end = word;
        while (end < rest.size() && rest[end] != ' ' && !isBreak(rest, end))
            ++end;
        // A piece is a word with the blanks before it, so the gaps count towards the width.
        const std::string piece = rest.substr(at, end - at);
        running += measure(piece);
        // A line that would exactly reach the maximum is cut too. With a maximum of 100 and pieces
        // of 40, 45 and 45 for "AAA BBB CCC", the sum runs 40, 85, 130: the line is "AAA BBB",
        // consumed is 7, and " CCC" stays for the next call. If the first piece is already too
        // wide, the line comes back empty.
        if (maxWidth > 0 && running >= maxWidth)
        {
            line.consumed = at;
            return line;
        }
        line.text += piece;
        at = end;
    }
}
}

enUIFormattedTextAI::enUIFormattedTextAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUIFormattedTextAI::create() const
{
    return std::make_unique<enUIFormattedTextAI>();
}

std::unique_ptr<enXmlElement> enUIFormattedTextAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kUIFormattedTextAIFontKey, m_font);
    node.setString(kBrokerKeyKey, m_brokerKey);
    node.setInt(kTextIdKey, m_textId);
    node.setInt(kTextIdIndexKey, m_textIdIndex);
    node.setString(kLiteralKey, enName(m_literal.c_str()));
    node.setVector3(kUIFormattedTextAIOffsetKey, geF3v{0.0f, 0.0f, 0.0f});
    node.setInt(kHJustifyKey, 0);
    node.setInt(kVJustifyKey, 0);
    node.setInt(kMaxWidthKey, m_maxWidth);
    node.setInt(kUIFormattedTextAIMaxHeightKey, m_maxHeight);
    node.setVector4(kColourKey, geF4v{1.0f, 1.0f, 1.0f, 1.0f});
    return element;
}

void enUIFormattedTextAI::readParams(enEntity* entity, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kUIFormattedTextAIFontKey, m_font);
    node.getString(kBrokerKeyKey, m_brokerKey);
    node.getInt(kTextIdKey, m_textId);
    node.getInt(kTextIdIndexKey, m_textIdIndex);
    enName literal;
    node.getString(kLiteralKey, literal);
    // A name without text has a null pointer, which a std::string must not be given.
    m_literal = literal.getText() ? literal.getText() : "";
    node.getVector3(kUIFormattedTextAIOffsetKey, m_offset);
    node.getInt(kHJustifyKey, m_hJustification);
    node.getInt(kVJustifyKey, m_vJustification);
    node.getInt(kMaxWidthKey, m_maxWidth);
    node.getInt(kUIFormattedTextAIMaxHeightKey, m_maxHeight);
    geF4v colour;
    node.getVector4(kColourKey, colour);
    if (!entity || !entity->get2d())
        return;
    en2dGraphicAccess::instance().setColour(entity, colour.x, colour.y, colour.z, colour.w);
    // The anchor is the part's position as it stands now, so it has to be read before placeNow
    // moves the entity.
    m_anchor = entity->get2d()->matrix.row(3);
    layout(*entity);
    placeNow(*entity);
}

void enUIFormattedTextAI::update(enEntity& entity)
{
    layout(entity);
    // The mark stays set while there is no 2D part, so the move is made up for once one exists.
    if (m_place && entity.get2d())
        placeNow(entity);
}

void enUIFormattedTextAI::setAnchor(float x, float y)
{
    m_anchor = geF3v{x, y, 0.0f};
    m_place = true;
}

void enUIFormattedTextAI::setOffset(float x, float y, float z)
{
    m_offset = geF3v{x, y, z};
    m_place = true;
}

void enUIFormattedTextAI::placeNow(enEntity& entity)
{
    en2dGraphicAccess::instance().setPosition(&entity, m_anchor.x + static_cast<float>(m_alignedX) + m_offset.x,
        m_anchor.y + static_cast<float>(m_alignedY) + m_offset.y);
    m_place = false;
}

// Works on the text of the last layout, so a source set since then is not measured yet. The result
// only reaches the entity at the next placement.
void enUIFormattedTextAI::alignWholeText(enEntity& entity)
{
    std::int32_t width = 0;
    std::int32_t unused = 0;
    std::int32_t lineHeight = 0;
    en2dGraphicAccess& access = en2dGraphicAccess::instance();
    access.measureText(&entity, m_text.c_str(), width, unused);
    access.measureText(&entity, kLineHeightText, unused, lineHeight);
    m_alignedX = 0;
    m_alignedY = 0;
    alignOffsets(width, lineHeight, m_hJustification, m_vJustification, m_alignedX, m_alignedY);
    m_place = true;
}

void enUIFormattedTextAI::setText(const char* text)
{
    // sourceText asks the broker key first and the id second, so both must be cleared for the
    // literal to show.
    m_brokerKey = enName();
    m_textId = 0;
    m_literal = text ? text : "";
}

void enUIFormattedTextAI::setTextById(std::int32_t id)
{
    setTextByIdAndIndex(id, 0);
}

void enUIFormattedTextAI::setTextByIdAndIndex(std::int32_t id, std::int32_t index)
{
    // The literal is kept: an id of 0 makes sourceText fall back to it.
    m_brokerKey = enName();
    m_textId = id;
    m_textIdIndex = index;
}

void enUIFormattedTextAI::setJustification(std::int32_t horizontal, std::int32_t vertical)
{
    m_hJustification = horizontal;
    m_vJustification = vertical;
}

std::string enUIFormattedTextAI::sourceText() const
{
    // A set key decides alone: if its string has no text the result is empty, and neither id nor
    // literal steps in.
    if (m_brokerKey != enName())
    {
        const char* text = enBroker::instance().getString(m_brokerKey).getText();
        return text ? text : "";
    }
    if (m_textId != 0)
        return enUILocalTexts::get().textVariant(m_textId, m_textIdIndex);
    return m_literal;
}

void enUIFormattedTextAI::layout(enEntity& entity)
{
    en2d* part = entity.get2d();
    // Leaves before anything is cleared, so the runs and getText keep the state of the last
    // layout.
    if (!part || m_font == 0)
        return;
    m_text = sourceText();
    part->clearText();
    part->setRunImageBank(enName(enUILocalTexts::get().fontName(m_font)));
    part->setRunPosition(0.0f, 0.0f, 0.0f);
    en2dGraphicAccess& access = en2dGraphicAccess::instance();
    const auto measure = [&](const std::string& text) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        access.measureText(&entity, text.c_str(), width, height);
        return width;
    };
    std::int32_t unused = 0;
    std::int32_t lineHeight = 0;
    access.measureText(&entity, kLineHeightText, unused, lineHeight);
    // A third of the line height is added as a gap, in whole units: a height of 10 gives a pitch
    // of 13, and the third line lies at -26.
    const std::int32_t pitch = lineHeight + lineHeight / 3;

    std::string rest = m_text;
    // A text without width draws nothing at all.
    bool lastDrawn = measure(m_text) > 0;
    for (std::int32_t n = 0; lastDrawn; ++n)
    {
        const Line line = takeLine(rest, m_maxWidth, measure);
        const std::int32_t width = measure(line.text);
        std::int32_t x = 0;
        std::int32_t y = 0;
        // Only x is wanted here; the vertical place of a line comes from its number and the pitch.
        alignOffsets(width, 0, m_hJustification, 0, x, y);
        part->setRunPosition(static_cast<float>(x), static_cast<float>(-(n * pitch)), 0.0f);
        part->appendText(line.text.c_str());
        rest.erase(0, line.consumed);
        // An empty line (a word too wide, a break after a break) ends the box.
        lastDrawn = width > 0 && !line.finished;
    }
}
