#pragma once

#include "core/text/enName.h"
#include "core/broker/enParams.h"
#include "core/text/enString.h"
#include "core/geometry/geF2v.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "core/geometry/geF4v.h"

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

using enStringList = std::vector<enString>;

// One entry of the broker: a value of one of twelve types, or empty, with
// save flags, the name of the save file that holds it, a level and a revision
// that counts changes. Setters follow fixed rules (a change of type resets
// revision, level and save file; an equal value is no change). The entry owns
// its value; a moved entry takes it along, and only copyFrom duplicates it.
class enXmlData
{
public:
    // The type codes, also the order of the type names in files.
    enum Type : std::int32_t
    {
        kBool = 0,
        kFloat = 1,
        kInt = 2,
        kMatrix = 3,
        kString = 4,
        kVector4 = 5,
        kVector3 = 6,
        kVector2 = 7,
        kMarkerListName = 8,
        kStringList = 9,
        kXmlData = 10,
        kXmlFilename = 11,
        kEmpty = 12,
    };

    enum Flag : std::uint32_t
    {
        kSaveFlag = 1u << 0,        // "S": saved
        kPlayerStateFlag = 1u << 1, // "PS": saved with the player state
        kOptionsFlag = 1u << 2,     // "O": saved with the options
    };

    static constexpr std::int32_t kSceneLevel = 1;

    // "Bool" ... "XmlFilename"; "?" for any other code, the empty type included.
    static const char* typeName(std::int32_t type);
    // "__NO_SAVE": the save file of every entry not given one.
    static enName noSaveFile();
    // Counts, over every entry, the changes that can free, replace or move a
    // list or parameter set, or change an entry's type: what getXmlData or
    // getStringList gives for any entry stands while it stays.
    static std::uint64_t ownedGeneration() { return s_ownedGeneration; }

    enXmlData() = default;
    enXmlData(enXmlData&&) noexcept = default;
    enXmlData& operator=(enXmlData&&) noexcept = default;
    enXmlData(const enXmlData&) = delete;
    enXmlData& operator=(const enXmlData&) = delete;
    ~enXmlData() = default;

    // Setters. Of the entry's own type: a different value is stored and the
    // revision raised; an equal one changes nothing; a list or parameter set
    // always replaces the old one and raises the revision. Of another type:
    // the old value is freed, revision 0 (1 for a list or parameter set),
    // level 1, save file "__NO_SAVE"; the flags stay.
    void setBool(bool value);
    void setFloat(float value);
    void setInt(std::int32_t value);
    void setMatrix(const geF44m& value);
    void setString(enName value);
    void setVector4(const geF4v& value);
    void setVector3(const geF3v& value);
    void setVector2(const geF2v& value);
    void setMarkerListName(enName value);
    void setStringList(enStringList value);
    void setXmlData(std::unique_ptr<enParams> value);
    void setXmlFilename(enName value);

    // Getters: the value, or for an entry of another type the type's default
    // (false, 0, shared zero values, the name with id 0, null).
    bool getBool() const;
    float getFloat() const;
    std::int32_t getInt() const;
    const geF44m& getMatrix() const;
    const enName& getString() const;
    const geF4v& getVector4() const;
    const geF3v& getVector3() const;
    const geF2v& getVector2() const;
    const enName& getMarkerListName() const;
    enStringList* getStringList();
    const enStringList* getStringList() const;
    enParams* getXmlData() const;
    const enName& getXmlFilename() const;

    // The String with id 0; no revision step when already a String.
    void clearString();
    // Empty, revision 0, level 1, "__NO_SAVE", no flags; the name stays.
    void clear();
    // A deep copy of every field and of the value (a parameter set by its
    // own clone).
    void copyFrom(const enXmlData& source);

    enName getName() const { return m_name; }
    void setName(enName name) { m_name = name; }
    std::int32_t getType() const { return m_type; }
    bool isEmpty() const { return m_type == kEmpty; }

    bool getFlag(Flag flag) const { return (m_flags & flag) != 0; }
    void setFlag(Flag flag, bool set) { m_flags = set ? (m_flags | flag) : (m_flags & ~flag); }
    std::uint32_t getFlags() const { return m_flags; }

    std::int32_t getRevision() const { return m_revision; }
    void setRevision(std::int32_t revision) { m_revision = revision; }
    std::int32_t getLevel() const { return m_level; }
    void setLevel(std::int32_t level) { m_level = level; }
    const enName& getSaveFile() const { return m_saveFile; }
    void setSaveFile(enName saveFile) { m_saveFile = saveFile; }

private:
    // String, MarkerListName and XmlFilename share the enName alternative:
    // m_type tells them apart.
    using Value = std::variant<std::monostate, bool, float, std::int32_t, geF44m, enName, geF4v, geF3v, geF2v,
                               enStringList, std::unique_ptr<enParams>>;

    template <class T>
    void setSmall(Type type, const T& value);
    template <class T>
    void setOwned(Type type, T value);
    // Frees the value and makes the entry a fresh one of the type.
    void becomeType(Type type, std::int32_t revision);
    void releaseValue() { m_value = std::monostate(); }

    template <class T>
    const T* valueOf(Type type) const
    {
        return m_type == type ? std::get_if<T>(&m_value) : nullptr;
    }
    template <class T>
    const T& valueOr(Type type, const T& fallback) const
    {
        const T* value = valueOf<T>(type);
        return value != nullptr ? *value : fallback;
    }

    // Moves the generation on when its entry is moved from, moved over or
    // destroyed.
    struct OwnedWatch
    {
        OwnedWatch() = default;
        OwnedWatch(OwnedWatch&&) noexcept { ++s_ownedGeneration; }
        OwnedWatch& operator=(OwnedWatch&&) noexcept
        {
            ++s_ownedGeneration;
            return *this;
        }
        ~OwnedWatch() { ++s_ownedGeneration; }
    };

    static inline std::uint64_t s_ownedGeneration = 0;

    [[no_unique_address]] OwnedWatch m_watch;
    enName m_name;
    Value m_value;
    std::int32_t m_type = kEmpty;
    std::uint32_t m_flags = 0;
    std::int32_t m_revision = 0;
    std::int32_t m_level = kSceneLevel;
    enName m_saveFile = noSaveFile();
};
