/*
 * Reads and writes typed parameters as the children of one XML element, and merges two such
 * elements into a new one. Getters pass a codec reader and a default to find, which lets
 * firstValue try that reader on the children in order. Setters have the codec build a complete
 * child and hand it to append. mergeParamElement stands on both halves: it reads a base child,
 * asks the getter of the same type for an override, and writes the result through the codec.
 */
#include "core/broker/enParamNode.h"

#include "core/broker/enXmlValueCodec.h"

#include <cassert>

void enParamNode::setElement(enXmlElement* element)
{
    m_element = element;
    // Both pointers name the same element: getters go through m_element, append only through
    // m_writable.
    m_writable = element;
}

void enParamNode::setElement(const enXmlElement* element)
{
    m_element = element;
    // Dropping an earlier writable element matters when a handle is pointed elsewhere; otherwise
    // append would still write into the old element while getters read the new one.
    m_writable = nullptr;
}

namespace
{
// The first child that reads as a valid value of T with that name, and its
// value; null when none does.
template <class T, class Element, class Read>
Element* firstValue(Element* element, const char* name, Read read, T& value)
{
    // A handle without an element reads like one without children, so getters on it give their
    // defaults. mergeParamElement relies on this when it has no override element.
    if (element == nullptr)
        return nullptr;
    enXmlValueCodec codec;
    const enName wanted(name);
    for (Element* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        // Made afresh for each child, because a reader can set the name, or part of a matrix,
        // before it fails. The caller's value is written only on a full match.
        enName found;
        T candidate{};
        // A child of the right name but another type, or with a value that does not parse, is
        // passed over and the walk goes on. With an Int "Speed" followed by a Float "Speed",
        // getFloat finds the second.
        if ((codec.*read)(*child, found, candidate) && found == wanted)
        {
            value = candidate;
            return child;
        }
    }
    return nullptr;
}
} // namespace

template <class T, class Read>
bool enParamNode::find(const char* name, T& value, Read read, const T& fallback) const
{
    if (firstValue(m_element, name, read, value) != nullptr)
        return true;
    // firstValue leaves value alone when it finds nothing, so the default has to be stored here;
    // whatever the caller had in it is lost.
    value = fallback;
    return false;
}

void enParamNode::append(std::unique_ptr<enXmlElement> child)
{
    // Writing through a read-only handle is a programmer error.
    assert(m_writable != nullptr);
    // With asserts compiled out, a child given to a read-only handle is destroyed on return and
    // the element stays as it was.
    if (m_writable != nullptr)
        m_writable->appendChild(std::move(child));
}

bool enParamNode::getBool(const char* name, bool& value) const
{
    return find(name, value, &enXmlValueCodec::readBool, false);
}

bool enParamNode::getFloat(const char* name, float& value) const
{
    return find(name, value, &enXmlValueCodec::readFloat, 0.0f);
}

bool enParamNode::getInt(const char* name, std::int32_t& value) const
{
    return find(name, value, &enXmlValueCodec::readInt, std::int32_t{0});
}

bool enParamNode::getString(const char* name, enName& value) const
{
    return find(name, value, &enXmlValueCodec::readString, enName());
}

bool enParamNode::getMarkerListName(const char* name, enName& value) const
{
    return find(name, value, &enXmlValueCodec::readMarkerListName, enName());
}

bool enParamNode::getXmlFilename(const char* name, enName& value) const
{
    return find(name, value, &enXmlValueCodec::readXmlFilename, enName());
}

bool enParamNode::getVector2(const char* name, geF2v& value) const
{
    return find(name, value, &enXmlValueCodec::readVector2, geF2v{});
}

bool enParamNode::getVector3(const char* name, geF3v& value) const
{
    return find(name, value, &enXmlValueCodec::readVector3, geF3v{});
}

bool enParamNode::getVector4(const char* name, geF4v& value) const
{
    return find(name, value, &enXmlValueCodec::readVector4, geF4v{});
}

bool enParamNode::getMatrix(const char* name, geF44m& value) const
{
    // A missing matrix reads as identity here, while enXmlData::getMatrix falls back to zeros.
    return find(name, value, &enXmlValueCodec::readMatrix, geF44m::identity);
}

void enParamNode::setBool(const char* name, bool value)
{
    append(enXmlValueCodec().writeBool(enName(name), value));
}

void enParamNode::setFloat(const char* name, float value)
{
    append(enXmlValueCodec().writeFloat(enName(name), value));
}

void enParamNode::setInt(const char* name, std::int32_t value)
{
    append(enXmlValueCodec().writeInt(enName(name), value));
}

void enParamNode::setString(const char* name, enName value)
{
    append(enXmlValueCodec().writeString(enName(name), value));
}

void enParamNode::setMarkerListName(const char* name, enName value)
{
    append(enXmlValueCodec().writeMarkerListName(enName(name), value));
}

void enParamNode::setXmlFilename(const char* name, enName value)
{
    append(enXmlValueCodec().writeXmlFilename(enName(name), value));
}

void enParamNode::setVector2(const char* name, const geF2v& value)
{
    append(enXmlValueCodec().writeVector2(enName(name), value));
}

void enParamNode::setVector3(const char* name, const geF3v& value)
{
    append(enXmlValueCodec().writeVector3(enName(name), value));
}

void enParamNode::setVector4(const char* name, const geF4v& value)
{
    append(enXmlValueCodec().writeVector4(enName(name), value));
}

void enParamNode::setMatrix(const char* name, const geF44m& value)
{
    append(enXmlValueCodec().writeMatrix(enName(name), value));
}

namespace
{
// One base child as type T: false when it is not a valid value of T. Every
// base child gives one merged child, a name that repeats included.
template <class T, class Read, class Get, class Write>
bool mergeAs(const enXmlElement& child, const enParamNode& overrides, enXmlElement& merged, Read read, Get get,
             Write write)
{
    enXmlValueCodec codec;
    enName name;
    T value{};
    // False sends the caller on to the next type.
    if (!(codec.*read)(child, name, value))
        return false;
    // Kept apart from value because the getter stores its default when it finds nothing; reading
    // straight into value would wipe out the base's number.
    T overriding{};
    // The getter looks for type T only, so an Int "Speed" in the overrides does not replace a
    // Float "Speed" of the base.
    if ((overrides.*get)(name.getText(), overriding))
        value = overriding;
    // The child is written anew rather than copied, so its numbers are rounded to the codec's
    // formats even where nothing overrides them.
    merged.appendChild((codec.*write)(name, value));
    return true;
}
}

std::unique_ptr<enXmlElement> mergeParamElement(const enXmlElement* overrideElement, const enXmlElement* baseElement)
{
    if (baseElement == nullptr)
        return nullptr;

    // Only the tag is taken over; attributes on the base element itself are not copied.
    auto result = std::make_unique<enXmlElement>(baseElement->getTag());
    const enParamNode overrides(overrideElement);
    enXmlElement& merged = *result;
    using Codec = enXmlValueCodec;
    using Node = enParamNode;
    // Base children A=1 and B=2 with overrides B=5 and C=7 give A=1 and B=5. If B stands twice in
    // the base, both copies become 5, since the getter finds the first override each time.
    for (const enXmlElement* child = baseElement->getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        // The || chain stops at the first type that reads the child, so it adds at most one merged
        // child. One that no line accepts, such as a StringList, is left out.
        const enXmlElement& c = *child;
        // The order decides nothing between valid values (the type name
        // does), but it is the order of the file format's readers.
        mergeAs<bool>(c, overrides, merged, &Codec::readBool, &Node::getBool, &Codec::writeBool) ||
            mergeAs<float>(c, overrides, merged, &Codec::readFloat, &Node::getFloat, &Codec::writeFloat) ||
            mergeAs<std::int32_t>(c, overrides, merged, &Codec::readInt, &Node::getInt, &Codec::writeInt) ||
            mergeAs<geF44m>(c, overrides, merged, &Codec::readMatrix, &Node::getMatrix, &Codec::writeMatrix) ||
            mergeAs<geF4v>(c, overrides, merged, &Codec::readVector4, &Node::getVector4, &Codec::writeVector4) ||
            mergeAs<geF3v>(c, overrides, merged, &Codec::readVector3, &Node::getVector3, &Codec::writeVector3) ||
            mergeAs<geF2v>(c, overrides, merged, &Codec::readVector2, &Node::getVector2, &Codec::writeVector2) ||
            mergeAs<enName>(c, overrides, merged, &Codec::readString, &Node::getString, &Codec::writeString) ||
            mergeAs<enName>(c, overrides, merged, &Codec::readMarkerListName, &Node::getMarkerListName,
                            &Codec::writeMarkerListName) ||
            mergeAs<enName>(c, overrides, merged, &Codec::readXmlFilename, &Node::getXmlFilename,
                            &Codec::writeXmlFilename);
    }
    return result;
}
