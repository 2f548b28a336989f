/*
 * Builds a label as text runs in the entity's 2D part, doing the work only when the redraw flag is
 * up. Setters, readParams, start, a newer broker revision and a held hotkey raise the flag; update
 * lowers it, empties the part and calls build. There a broker key takes precedence over a text
 * number, and a text number over the literal. The position is pinned to the anchor apart from the
 * matrix work, so an owner moves the label through the anchor; writing the matrix position would
 * be undone.
 */
#include "behaviours/ui/enUIText.h"

#include "behaviours/ui/enUILocalTexts.h"
#include "behaviours/ui/enUIMatrix.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enImageBankData.h"
#include "core/services/enInputDevices.h"
#include "core/broker/enParamNode.h"
#include "core/broker/enXmlData.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr const char* kUITextColourKey = "Colour";
constexpr const char* kSplitKey = "Eol at space?";
constexpr const char* kSplitNoKey = "Eol Space No";
constexpr const char* kUITextFontKey = "FontNo";
constexpr const char* kJustifyXKey = "JustifyX";
constexpr const char* kJustifyYKey = "JustifyY";
constexpr const char* kUITextScaleKey = "Scale";
constexpr const char* kTextKey = "Text";
constexpr const char* kTextNoKey = "TextNo";
constexpr const char* kUITextBrokerKeyKey = "Text*";
constexpr const char* kHotkeyKey = "Display Hotkey";

constexpr const char* kNoSuchValue = "NoSuchValue";
constexpr float kAlphaTolerance = 0.001f;
constexpr float kJustifyTolerance = 0.1f;
constexpr float kScaleTolerance = 0.0001f;
constexpr float kDegreesPerRadian = 57.29578f;

void measure(en2d& part, const char* text, std::int32_t& width, std::int32_t& height)
{
    width = 0;
    height = 0;
    // Without bank data the size stays 0 by 0, and justification then shifts nothing.
    if (const enImageBankData* bank = part.getImageBankData())
        bank->measureText(text, width, height);
}

std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0)
{
    // A float takes at most 47 characters under %f, so four of them and three blanks, 191 in all,
    // fit. Surplus arguments are ignored by snprintf, which lets one helper serve patterns with
    // fewer values.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d);
    return buffer;
}

std::string matrixText(const geF44m& m)
{
    // acos is clamped: a matrix that is not quite orthonormal must not print nan.
    const float cosine = std::fmax(-1.0f, std::fmin(1.0f, -m.m[2][2]));
    float heading = std::acos(cosine) * kDegreesPerRadian;
    // acos covers just 0 to 180 degrees; the sign of m[2][0] tells the other half of the circle.
    // With m[2][2] at 0, an m[2][0] of 1 prints 90 and one of -1 prints 270.
    if (m.m[2][0] < 0.0f)
        heading = 360.0f - heading;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%.0f %.0f %.0f (%.0f')", static_cast<double>(m.m[3][0]),
        static_cast<double>(m.m[3][1]), static_cast<double>(m.m[3][2]), static_cast<double>(heading));
    return buffer;
}

// The blank finder runs number times, each from one past the last hit; a
// miss gives -1, so the next run starts at the beginning again. The runs
// cycle through the blanks and one miss, so only the remainder is run: a
// number in the thousands of millions must not stall a redraw.
int splitPosition(const std::string& text, std::int32_t number)
{
    // Must come before the cast below, which would turn a negative number into a huge one.
    if (number <= 0)
        return -1;
    // In "a b c" the blanks are at 1 and 3, so the cycle is 3: number 2 gives 3, number 3 gives -1
    // (no split) and number 4 gives 1 again.
    const auto cycle = static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1;
    const std::size_t runs = static_cast<std::size_t>(number) % cycle;
    int position = -1;
    for (std::size_t run = 0; run < runs; ++run)
    {
        const std::size_t hit = text.find(' ', static_cast<std::size_t>(position + 1));
        position = hit == std::string::npos ? -1 : static_cast<int>(hit);
    }
    return position;
}
}

enUIText::enUIText() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUIText::create() const
{
    return std::make_unique<enUIText>();
}

std::unique_ptr<enXmlElement> enUIText::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setVector3(kUITextColourKey, geF3v{m_colour.x, m_colour.y, m_colour.z});
    node.setBool(kSplitKey, m_splitAtBlank);
    node.setInt(kSplitNoKey, m_splitBlankNo);
    node.setInt(kUITextFontKey, m_fontNo);
    node.setFloat(kJustifyXKey, m_justifyX);
    node.setFloat(kJustifyYKey, m_justifyY);
    node.setFloat(kUITextScaleKey, m_scale);
    // This is the name as it was read from the parameters. setText and setTextName change only
    // m_text, so texts set at run time are not written out.
    node.setString(kTextKey, m_textName);
    node.setInt(kTextNoKey, m_textNo);
    node.setString(kUITextBrokerKeyKey, m_brokerKey);
    node.setString(kHotkeyKey, m_hotkey);
    return element;
}

void enUIText::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    // The parameters carry three colour components; alpha keeps its current value.
    geF3v colour;
    node.getVector3(kUITextColourKey, colour);
    m_colour.x = colour.x;
    m_colour.y = colour.y;
    m_colour.z = colour.z;
    node.getBool(kSplitKey, m_splitAtBlank);
    node.getInt(kSplitNoKey, m_splitBlankNo);
    node.getInt(kUITextFontKey, m_fontNo);
    node.getFloat(kJustifyXKey, m_justifyX);
    node.getFloat(kJustifyYKey, m_justifyY);
    node.getFloat(kUITextScaleKey, m_scale);
    node.getString(kTextKey, m_textName);
    const char* text = m_textName.getText();
    // A std::string must not be built from a null pointer, so a name without text becomes the
    // empty literal.
    m_text = text ? text : "";
    node.getInt(kTextNoKey, m_textNo);
    node.getString(kUITextBrokerKeyKey, m_brokerKey);
    node.getString(kHotkeyKey, m_hotkey);
    m_redraw = true;
}

void enUIText::start(enEntity& entity)
{
    if (en2d* part = entity.get2d())
        anchor = part->matrix.row(3);
    // Makes an entry with a revision of 1 or more count as new again.
    m_seenRevision = 0;
    m_redraw = true;
}

void enUIText::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    if (m_brokerKey != enName())
    {
        // Looked up without creating the entry, so a key no one set still shows as missing.
        const enXmlData* entry = enBroker::instance().findEntry(m_brokerKey.getId());
        if (entry && entry->getRevision() > m_seenRevision)
        {
            m_seenRevision = entry->getRevision();
            m_redraw = true;
        }
    }
    // Just the first character of the hotkey matters. Without a hotkey the visible flag is left as
    // it is.
    const char* hotkey = m_hotkey != enName() ? m_hotkey.getText() : nullptr;
    if (hotkey && hotkey[0] != '\0')
    {
        if (enInputDevices::instance().getKeyboard().isCharHeld(hotkey[0]))
        {
            // The text is rebuilt on each update while the key is down.
            m_redraw = true;
            part->flags = static_cast<std::uint8_t>(part->flags | en2d::kVisible);
        }
        else
        {
            part->flags = static_cast<std::uint8_t>(part->flags & ~en2d::kVisible);
        }
    }
    if (m_redraw)
    {
        // Lowered before build, so a label that cannot be drawn waits for the next change and is
        // not retried on each update.
        m_redraw = false;
        part->clearText();
        // Font 0 leaves the part empty. Both ways out skip the pinning for this update; the next
        // one without a redraw pins again.
        if (m_fontNo == 0 || !build(*part))
            return;
    }
    part->matrix.m[3][0] = anchor.x;
    part->matrix.m[3][1] = anchor.y;
    part->matrix.m[3][2] = anchor.z;
    part->matrix.m[3][3] = 1.0f;
}

bool enUIText::build(en2d& part)
{
    // The bank goes in before any measuring, since measure asks the part for its bank data.
    part.setRunImageBank(enUILocalTexts::get().textAsBank(m_fontNo));
    part.colour = m_colour;
    // Rebuilds the whole matrix apart from the position, so a rotation put on the part is lost at
    // each redraw.
    enUIMatrix::setUniformScale(part.matrix, m_scale);
    part.raiseAppearanceRevision();

    std::string text;
    if (m_brokerKey != enName())
    {
        // The literal serves as a prefix: "Lives: " and an Int of 3 give "Lives: 3". For a string
        // list the call has already drawn the lines and adds nothing here.
        text = m_text + brokerText(part);
    }
    else if (m_textNo != 0)
    {
        text = enUILocalTexts::get().textVariant(m_textNo, m_textIndex);
    }
    else
    {
        text = m_text;
        if (text.empty())
        {
            part.clearText();
            return false;
        }
    }
    // Reached with a string list and no prefix, where the lines are already in the part, or with
    // an empty value or localised text. Returning true keeps the label pinned, unlike the empty
    // literal above.
    if (text.empty())
        return true;

    const int split = m_splitAtBlank ? splitPosition(text, m_splitBlankNo) : -1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (split >= 0)
    {
        const std::string first = text.substr(0, static_cast<std::size_t>(split));
        // The blank at the split belongs to neither line.
        const std::string second = text.substr(static_cast<std::size_t>(split) + 1);
        measure(part, first.c_str(), width, height);
        // The first line goes up by half its height and the second down by half of its own. At
        // height 20 and JustifyY 0 they sit at 10 and -10. Each line is measured separately, so
        // JustifyX 0.5 centres both even when their widths differ.
        part.setRunPosition(-width * m_justifyX, height / 2 - height * m_justifyY, 0.0f);
        part.appendText(first.c_str());
        measure(part, second.c_str(), width, height);
        part.setRunPosition(-width * m_justifyX, -height * m_justifyY - height / 2, 0.0f);
        part.appendText(second.c_str());
        return true;
    }
    measure(part, text.c_str(), width, height);
    part.setRunPosition(-width * m_justifyX, -height * m_justifyY, 0.0f);
    part.appendText(text.c_str());
    return true;
}

std::string enUIText::brokerText(en2d& part)
{
    const enXmlData* entry = enBroker::instance().findEntry(m_brokerKey.getId());
    // The placeholder is drawn after the prefix, which makes a mistyped or unset key visible on
    // screen.
    if (!entry)
        return kNoSuchValue;
    switch (entry->getType())
    {
    case enXmlData::kBool:
        return entry->getBool() ? "True" : "False";
    case enXmlData::kFloat:
        return format("%f", entry->getFloat());
    case enXmlData::kInt:
        return std::to_string(entry->getInt());
    case enXmlData::kString:
    {
        const char* text = entry->getString().getText();
        return text ? text : "";
    }
    case enXmlData::kVector2:
        return format("%f %f", entry->getVector2().x, entry->getVector2().y);
    case enXmlData::kVector3:
        return format("%f %f %f", entry->getVector3().x, entry->getVector3().y, entry->getVector3().z);
    case enXmlData::kVector4:
        return format("%f %f %f %f", entry->getVector4().x, entry->getVector4().y, entry->getVector4().z,
            entry->getVector4().w);
    case enXmlData::kMatrix:
        return matrixText(entry->getMatrix());
    case enXmlData::kMarkerListName:
    {
        const char* text = entry->getMarkerListName().getText();
        return text ? text : "";
    }
    case enXmlData::kStringList:
    {
        // Grows downwards by the height of each line drawn: three lines of height 20 at JustifyY 0
        // land at 10, -10 and -30.
        std::int32_t offset = 0;
        for (const enString& line : *entry->getStringList())
        {
            const char* text = line.getText() ? line.getText() : "";
            std::int32_t width = 0;
            std::int32_t height = 0;
            measure(part, text, width, height);
            part.setRunPosition(-width * m_justifyX, static_cast<float>(height / 2) - height * m_justifyY + offset, 0.0f);
            part.appendText(text);
            offset -= height;
        }
        // Empty, so that build does not draw the list a second time as one text.
        return {};
    }
    default:
        // A type without a printed form leaves just the prefix.
        return {};
    }
}

// Drops all three text sources, since a leftover key or number would hide a literal set
// afterwards. Font, colour, scale, justification and hotkey stay.
void enUIText::clear()
{
    m_textNo = 0;
    m_textIndex = 0;
    m_brokerKey = enName();
    m_text.clear();
    m_redraw = true;
}

void enUIText::setColour(float red, float green, float blue)
{
    store(m_colour.x, red);
    store(m_colour.y, green);
    store(m_colour.z, blue);
}

void enUIText::setAlpha(float alpha)
{
    // The comparison is with the last value set, not the last one drawn. Going from 0.5 to 0.5005
    // is stored without a redraw and shows when something else causes one.
    if (std::fabs(m_colour.w - alpha) > kAlphaTolerance)
        m_redraw = true;
    m_colour.w = alpha;
}

void enUIText::setColourAndAlpha(float red, float green, float blue, float alpha)
{
    setColour(red, green, blue);
    setAlpha(alpha);
}

void enUIText::setTextNo(std::int32_t id)
{
    store(m_textNo, id);
    // The index belongs to the previous text, so a new number starts at variant 0.
    store(m_textIndex, 0);
}

void enUIText::setTextNoAndIndex(std::int32_t id, std::int32_t index)
{
    store(m_textNo, id);
    store(m_textIndex, index);
}

// Raises the flag even for an identical text, so calling this on each update rebuilds the label
// each time. The literal shows alone only while no broker key and no text number are set.
void enUIText::setText(const char* text)
{
    m_text = text ? text : "";
    m_redraw = true;
}

void enUIText::setTextName(enName name)
{
    const char* text = name.getText();
    m_text = text ? text : "";
    m_redraw = true;
}

void enUIText::setBrokerKey(enName key)
{
    // A different key forces a redraw by itself, so its value appears even if its revision is not
    // above the one last seen.
    store(m_brokerKey, key);
}

void enUIText::setFontNo(std::int32_t font)
{
    store(m_fontNo, font);
}

void enUIText::setSplitAtBlank(bool split)
{
    store(m_splitAtBlank, split);
}

void enUIText::setSplitBlankNo(std::int32_t number)
{
    // Has no visible effect until splitting is switched on, though a change still causes a redraw.
    store(m_splitBlankNo, number);
}

void enUIText::setJustifyX(float justify)
{
    // The tolerance is coarse: 0.5 to 0.55 is stored but waits for another redraw, while 0.5 to 1
    // shows at the next update.
    if (std::fabs(m_justifyX - justify) > kJustifyTolerance)
        m_redraw = true;
    m_justifyX = justify;
}

void enUIText::setJustifyY(float justify)
{
    if (std::fabs(m_justifyY - justify) > kJustifyTolerance)
        m_redraw = true;
    m_justifyY = justify;
}

void enUIText::setScale(float scale)
{
    // Much finer than the justification's tolerance, so gradual scaling redraws at steps as small
    // as 0.001.
    if (std::fabs(m_scale - scale) > kScaleTolerance)
        m_redraw = true;
    m_scale = scale;
}
