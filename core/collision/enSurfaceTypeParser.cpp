/*
 * Holds the surface table and matches materials to it by the tag inside their names. findSurface
 * cuts the tag out of a material's name with findTag and compares it with each entry's type; the
 * static findSurfaceByMaterial does the same on the table kept in the broker. The two ByTexture
 * getters fall back to surface 0 through matchOrFirst, while access by index goes through
 * clampIndex. Reading and writing build their parameter names with the same helper, so the two
 * stay in step as long as both use the same field words.
 */
#include "core/collision/enSurfaceTypeParser.h"

#include "core/broker/enBroker.h"
#include "core/broker/enKeptXmlData.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace
{
constexpr const char* kDefaultType = "No surface";
constexpr float kDefaultQuality = 1.0f;
constexpr float kDefaultFriction = 1.0f;
constexpr float kDefaultRestitution = 1.0f;
constexpr std::string_view kTagStart = "$surfacetype(";
constexpr char kTagEnd = ')';

// The tag in the text from "$surfacetype(" to the first ")" after it, both
// included; empty when there is none.
std::string_view findTag(std::string_view text)
{
    const std::size_t start = text.find(kTagStart);
    if (start == std::string_view::npos)
        return {};
    // The search for the end starts behind the opening text, so a ")" earlier in the name does not
    // end the tag.
    const std::size_t end = text.find(kTagEnd, start + kTagStart.size());
    if (end == std::string_view::npos)
        return {};
    // For "road$surfacetype(gravel)" start is 4 and end is 23, so 20 characters are kept:
    // "$surfacetype(gravel)". The view points into the caller's text and lives no longer than
    // that.
    return text.substr(start, end + 1 - start);
}

std::string_view surfaceTypeParserTextOf(enName name)
{
    const char* text = name.getText();
    // A null text becomes an empty view, because building a string_view from a null pointer is
    // undefined.
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// "Surface_<field>_<index>"; short enough for every field and index.
struct ParamName
{
    // The longest name made here, "Surface_TrackTexture_15", takes 23 characters and a terminator,
    // well within the 48. A longer field would be cut short by snprintf, and two indices could
    // then share one name.
    ParamName(const char* field, int index) { std::snprintf(text, sizeof text, "Surface_%s_%d", field, index); }
    char text[48];
};
}

enSurfaceTypeParser::enSurfaceTypeParser() : enParams(enName(kClassName))
{
    // The default type holds no tag, so an entry left at its defaults matches no material:
    // findSurface compares only with texts that begin with "$surfacetype(".
    m_type.fill(enName(kDefaultType));
    m_quality.fill(kDefaultQuality);
    m_friction.fill(kDefaultFriction);
    m_restitution.fill(kDefaultRestitution);
    m_trackTexture.fill(enName());
    m_solid.fill(false);
}

std::unique_ptr<enParams> enSurfaceTypeParser::create() const
{
    return std::make_unique<enSurfaceTypeParser>();
}

std::unique_ptr<enParams> enSurfaceTypeParser::clone() const
{
    return std::make_unique<enSurfaceTypeParser>(*this);
}

std::unique_ptr<enXmlElement> enSurfaceTypeParser::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    // The node writes through a plain pointer into the element, which the unique_ptr owns until it
    // is returned.
    enParamNode node(element.get());
    for (int i = 0; i < kSurfaceCount; ++i)
    {
        const std::size_t at = std::size_t(i);
        node.setString(ParamName("Type", i).text, m_type[at]);
        node.setFloat(ParamName("Quality", i).text, m_quality[at]);
        node.setFloat(ParamName("Restitution", i).text, m_restitution[at]);
        node.setFloat(ParamName("Friction", i).text, m_friction[at]);
        node.setString(ParamName("TrackTexture", i).text, m_trackTexture[at]);
        node.setBool(ParamName("Solid", i).text, m_solid[at]);
    }
    return element;
}

void enSurfaceTypeParser::readParams(const enXmlElement* element)
{
    const enParamNode node(element);
    for (int i = 0; i < kSurfaceCount; ++i)
    {
        const std::size_t at = std::size_t(i);
        node.getString(ParamName("Type", i).text, m_type[at]);
        node.getFloat(ParamName("Quality", i).text, m_quality[at]);
        node.getFloat(ParamName("Restitution", i).text, m_restitution[at]);
        node.getFloat(ParamName("Friction", i).text, m_friction[at]);
        node.getString(ParamName("TrackTexture", i).text, m_trackTexture[at]);
        // Starts at false for each entry, so the value set by an earlier read or by setSurface is
        // not carried over through this variable.
        bool solid = false;
        node.getBool(ParamName("Solid", i).text, solid);
        m_solid[at] = solid;
    }
}

enSurfaceTypeParser* enSurfaceTypeParser::instance()
{
    // Both statics are shared by all callers; the look-up itself still runs on each call, so the
    // result can become null or another table and has to be checked each time.
    static const enName path(kBrokerPath); // interned once: asked for many times a step
    static enKeptXmlData kept(kClassName);
    return kept.findAs<enSurfaceTypeParser>(enBroker::instance(), path);
}

std::int32_t enSurfaceTypeParser::findSurfaceByMaterial(enName material)
{
    const enSurfaceTypeParser* parser = instance();
    return parser != nullptr ? parser->findSurface(material) : -1;
}

enName enSurfaceTypeParser::surfaceTypeOfTexture(const char* name)
{
    const std::string_view tag = findTag(name != nullptr ? std::string_view(name) : std::string_view());
    if (tag.empty())
        return enName();
    // Takes off the 13 characters of the opening text and the closing ")": "$surfacetype(gravel)"
    // has 20, leaving the 6 of "gravel". The copy is needed because c_str() must end there, while
    // the view runs on into the rest of the name.
    const std::string inner(tag.substr(kTagStart.size(), tag.size() - kTagStart.size() - 1));
    return enName(inner.c_str());
}

std::int32_t enSurfaceTypeParser::findSurface(enName material) const
{
    const std::string_view tag = findTag(surfaceTypeParserTextOf(material));
    if (tag.empty())
        return -1;
    for (int i = 0; i < kSurfaceCount; ++i)
    {
        // The whole type text must equal the tag, so a type stored as plain "gravel", the form
        // surfaceTypeOfTexture returns, does not match. Going up from 0 makes the lowest index win
        // when two entries share a tag.
        if (surfaceTypeParserTextOf(m_type[std::size_t(i)]) == tag)
            return i;
    }
    return -1;
}

float enSurfaceTypeParser::getFrictionByTexture(enName material) const
{
    return m_friction[matchOrFirst(material)];
}

float enSurfaceTypeParser::getRestitutionByTexture(enName material) const
{
    return m_restitution[matchOrFirst(material)];
}

void enSurfaceTypeParser::setSurface(std::int32_t index, enName type, float quality, float friction,
                                     float restitution, enName trackTexture, bool solid)
{
    // Writing is clamped as well: index 20 overwrites entry 15 and -1 overwrites entry 0.
    const std::size_t at = clampIndex(index);
    m_type[at] = type;
    m_quality[at] = quality;
    m_friction[at] = friction;
    m_restitution[at] = restitution;
    m_trackTexture[at] = trackTexture;
    m_solid[at] = solid;
}

// The -1 that stands for no surface becomes 0, so the getters then give surface 0's values, the
// same fallback as matchOrFirst.
std::size_t enSurfaceTypeParser::clampIndex(std::int32_t index)
{
    // Surface indices come from data and from cached look-ups: an index past
    // the table reads its last entry rather than memory beyond it.
    return std::size_t(std::clamp(index, 0, kSurfaceCount - 1));
}

std::size_t enSurfaceTypeParser::matchOrFirst(enName material) const
{
    // findSurface gives -1 or an index from 0 to 15, so only the -1 needs replacing before the
    // arrays are indexed.
    const std::int32_t index = findSurface(material);
    return index >= 0 ? std::size_t(index) : 0;
}
