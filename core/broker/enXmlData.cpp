/*
 * Stores one broker value as a type code beside a variant, and keeps the two in step. Small values
 * are set through setSmall, which compares first, lists and parameter sets through setOwned, which
 * replaces without comparing; both go through becomeType when the type changes. Getters check the
 * type code before they touch the variant and fall back to a default. Changes that can invalidate
 * a list or parameter set pointer also raise the shared generation, on which enKeptXmlData relies.
 */
#include "core/broker/enXmlData.h"

#include <iterator>
#include <type_traits>
#include <utility>

namespace
{
// Indexed by the Type codes, so the order must match the enum. The assert below checks the count,
// not the order.
constexpr const char* kTypeNames[] = {"Bool",    "Float",   "Int",     "Matrix",         "String",     "Vector4",
                                      "Vector3", "Vector2", "MarkerListName", "StringList", "XmlData", "XmlFilename"};
static_assert(std::size(kTypeNames) == enXmlData::kEmpty);

// The defaults read from entries of another type; callers only read them.
const geF44m kZeroMatrix{};
const geF4v kZeroVector4{};
const geF3v kZeroVector3{};
const geF2v kZeroVector2{};
// Getters return references to these, so they must outlive the calls.
const enName kNullName{};

// Equal as the setters compare: bytes, ids, each float component.
bool same(bool a, bool b) { return a == b; }
bool same(float a, float b) { return a == b; }
bool same(std::int32_t a, std::int32_t b) { return a == b; }
bool same(enName a, enName b) { return a == b; }
bool same(const geF2v& a, const geF2v& b) { return a.x == b.x && a.y == b.y; }
bool same(const geF3v& a, const geF3v& b) { return a == b; }
bool same(const geF4v& a, const geF4v& b) { return a == b; }
bool same(const geF44m& a, const geF44m& b) { return a == b; }
}

const char* enXmlData::typeName(std::int32_t type)
{
    return type >= 0 && type < kEmpty ? kTypeNames[type] : "?";
}

enName enXmlData::noSaveFile()
{
    static const enName noSave("__NO_SAVE");
    return noSave;
}

void enXmlData::becomeType(Type type, std::int32_t revision)
{
    // The caller must store the matching alternative straight after this, except for kEmpty, whose
    // monostate releaseValue has already set.
    ++s_ownedGeneration;
    releaseValue();
    m_type = type;
    m_revision = revision;
    m_level = kSceneLevel;
    m_saveFile = noSaveFile();
}

template <class T>
void enXmlData::setSmall(Type type, const T& value)
{
    // The type code decides, not the alternative held: a MarkerListName set over a String is a
    // change of type, though both are stored as enName.
    if (m_type == type)
    {
        T& stored = std::get<T>(m_value);
        if (same(stored, value))
            return;
        stored = value;
        ++m_revision;
        return;
    }
    // An Int 3 set over a Float gives revision 0; setting 3 again keeps 0, and 4 makes it 1.
    becomeType(type, 0);
    m_value.emplace<T>(value);
}

template <class T>
void enXmlData::setOwned(Type type, T value)
{
    if (m_type == type)
        ++m_revision;
    else
        becomeType(type, 1);
    // Needed for the same type too, because emplace destroys the old list or parameter set. After
    // a change of type this is a second step, which does no harm as the generation is only
    // compared for equality.
    ++s_ownedGeneration;
    m_value.emplace<T>(std::move(value));
}

void enXmlData::setBool(bool value) { setSmall(kBool, value); }
void enXmlData::setFloat(float value) { setSmall(kFloat, value); }
void enXmlData::setInt(std::int32_t value) { setSmall(kInt, value); }
void enXmlData::setMatrix(const geF44m& value) { setSmall(kMatrix, value); }
void enXmlData::setString(enName value) { setSmall(kString, value); }
void enXmlData::setVector4(const geF4v& value) { setSmall(kVector4, value); }
void enXmlData::setVector3(const geF3v& value) { setSmall(kVector3, value); }
void enXmlData::setVector2(const geF2v& value) { setSmall(kVector2, value); }
void enXmlData::setMarkerListName(enName value) { setSmall(kMarkerListName, value); }
void enXmlData::setStringList(enStringList value) { setOwned(kStringList, std::move(value)); }
void enXmlData::setXmlData(std::unique_ptr<enParams> value) { setOwned(kXmlData, std::move(value)); }
void enXmlData::setXmlFilename(enName value) { setSmall(kXmlFilename, value); }

bool enXmlData::getBool() const { return valueOr<bool>(kBool, false); }
float enXmlData::getFloat() const { return valueOr<float>(kFloat, 0.0f); }
std::int32_t enXmlData::getInt() const { return valueOr<std::int32_t>(kInt, 0); }
const geF44m& enXmlData::getMatrix() const { return valueOr(kMatrix, kZeroMatrix); }
const enName& enXmlData::getString() const { return valueOr(kString, kNullName); }
const geF4v& enXmlData::getVector4() const { return valueOr(kVector4, kZeroVector4); }
const geF3v& enXmlData::getVector3() const { return valueOr(kVector3, kZeroVector3); }
const geF2v& enXmlData::getVector2() const { return valueOr(kVector2, kZeroVector2); }
const enName& enXmlData::getMarkerListName() const { return valueOr(kMarkerListName, kNullName); }
const enName& enXmlData::getXmlFilename() const { return valueOr(kXmlFilename, kNullName); }

enStringList* enXmlData::getStringList()
{
    // The cast takes off only the const that as_const added. Edits made through the pointer raise
    // neither the revision nor the generation.
    return const_cast<enStringList*>(std::as_const(*this).getStringList());
}

const enStringList* enXmlData::getStringList() const
{
    return valueOf<enStringList>(kStringList);
}

enParams* enXmlData::getXmlData() const
{
    const std::unique_ptr<enParams>* value = valueOf<std::unique_ptr<enParams>>(kXmlData);
    // Null can mean another type or an XmlData entry that holds no set.
    return value != nullptr ? value->get() : nullptr;
}

void enXmlData::clearString()
{
    // Written past setString, so readers that compare revisions do not notice the change.
    if (m_type == kString)
        std::get<enName>(m_value) = enName();
    else
        setString(enName());
}

void enXmlData::clear()
{
    becomeType(kEmpty, 0);
    m_flags = 0;
}

void enXmlData::copyFrom(const enXmlData& source)
{
    // Without this, emplace below would destroy a list before copying it from itself.
    if (&source == this)
        return;
    ++s_ownedGeneration;

    m_name = source.m_name;
    m_type = source.m_type;
    m_flags = source.m_flags;
    // Taken over as it is, so the revision can drop or stay equal although the value changed.
    m_revision = source.m_revision;
    m_level = source.m_level;
    m_saveFile = source.m_saveFile;

    std::visit(
        [this](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // A unique_ptr cannot be copied, so the set is cloned; a null one stays null.
            if constexpr (std::is_same_v<T, std::unique_ptr<enParams>>)
                m_value.emplace<T>(value != nullptr ? value->clone() : nullptr);
            else
                m_value.emplace<T>(value);
        },
        source.m_value);
}
