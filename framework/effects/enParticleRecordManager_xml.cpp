// The "ParticleRecords" section of the game file: one "ParticleRecord" per
// type, its fields as typed values in eleven groups.
#include "framework/effects/enParticleRecordManager.h"

#include "core/broker/enBroker.h"
#include "core/xml/enXmlElement.h"
#include "core/broker/enXmlValueCodec.h"

#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace
{
using Record = enParticleRecord;

// A field of the record; names are read back as resource names when asked.
struct Field
{
    // The key of the value in the file and in the store that reading goes through. The store is
    // shared by all groups of a record, so a key must be unique across the whole table, not just
    // within its group.
    const char* key;
    // Which pointer type is held decides how the value is written and read. A new type here needs
    // its own branch in both writeField and readField, whose last branches assume enName.
    std::variant<float Record::*, bool Record::*, std::int32_t Record::*, geF3v Record::*, enName Record::*> member;
    // Has an effect on enName members only: the name is written with toPath and read back with
    // setFromPath.
    bool resourceName = false;
};

struct Group
{
    // Used for writing only; reading takes values from any child, so renaming a tag does not stop
    // older files from loading.
    const char* tag;
    std::vector<Field> fields; // in the order written
};

// The one table that both writing and reading walk, so a field added here is saved and loaded
// without further code. Of the record's members, name is missing because it travels as an
// attribute, and stepValues because the particle system recomputes it at every update.
const std::vector<Group>& groups()
{
    // Built on the first call. Reading goes by key, so the order of groups and fields only sets
    // the order in the written file.
    static const std::vector<Group> table = {
        {"Model",
         {{"Model Name", &Record::modelName, true},
          {"Texture Name", &Record::textureName, true},
          {"Visual Type", &Record::visualType},
          {"Render Mode", &Record::renderMode},
          {"Face Camera", &Record::faceCamera}}},
        {"PhysicalProperties",
         {{"Local Gravity", &Record::localGravity}, {"Mass", &Record::mass}, {"Friction", &Record::friction}}},
        {"Intensity",
         {{"Intensity Initial", &Record::intensityInitial},
          {"Intensity Inherit", &Record::intensityInherit},
          {"Intensity Initial Turb", &Record::intensityInitialTurb},
          {"Intensity Inherit Turb", &Record::intensityInheritTurb},
          {"Intensity Clamp", &Record::intensityClamp},
          {"Intensity Scale", &Record::intensityScale},
          {"Intensity Base", &Record::intensityBase},
          {"Intensity Order", &Record::intensityOrder},
          {"Intensity Entropy", &Record::intensityEntropy}}},
        {"Rotation",
         {{"Rotation Enabled", &Record::rotationEnabled},
          {"Rotation Initial", &Record::rotationInitial},
          {"Rotation Inherit", &Record::rotationInherit},
          {"Rotation Initial Turb", &Record::rotationInitialTurb},
          {"Rotation Inherit Turb", &Record::rotationInheritTurb},
          {"Rotation Offset", &Record::rotationOffset},
          {"Rotation Offset Turb", &Record::rotationOffsetTurb},
          {"Rotation Scale", &Record::rotationScale},
          {"Rotation Decay", &Record::rotationDecay}}},
        {"Size",
         {{"Size Initial", &Record::sizeInitial},
          {"Size Inherit", &Record::sizeInherit},
          {"Size Initial Turb", &Record::sizeInitialTurb},
          {"Size Inherit Turb", &Record::sizeInheritTurb},
          {"Size Clamp", &Record::sizeClamp},
          {"Size Scale", &Record::sizeScale},
          {"Size Base", &Record::sizeBase},
          {"Size Order", &Record::sizeOrder},
          {"Size Entropy", &Record::sizeEntropy}}},
        {"Speed",
         {{"Speed Initial", &Record::speedInitial},
          {"Speed Inherit", &Record::speedInherit},
          {"Speed Initial Turb", &Record::speedInitialTurb},
          {"Speed Inherit Turb", &Record::speedInheritTurb}}},
        {"Direction",
         {{"Direction Initial", &Record::directionInitial},
          {"Direction Inherit", &Record::directionInherit},
          {"Direction Initial Turb", &Record::directionInitialTurb},
          {"Direction Inherit Turb", &Record::directionInheritTurb},
          {"Direction Turb", &Record::directionTurb},
          {"Direction Noise P", &Record::directionNoiseP},
          {"Direction Noise", &Record::directionNoise}}},
        {"Spawn",
         {{"Spawn Distribute", &Record::spawnDistribute},
          {"Spawn Offset", &Record::spawnOffset},
          {"Spawn Offset Dir Inherit", &Record::spawnOffsetDirInherit},
          {"Spawn Offset Turb", &Record::spawnOffsetTurb},
          {"Spawn Offset Dir Turb", &Record::spawnOffsetDirTurb},
          {"Spawn Sleep Min", &Record::spawnSleepMin},
          {"Spawn Sleep Max", &Record::spawnSleepMax},
          {"Spawn Sleep Turb", &Record::spawnSleepTurb},
          {"Spawn Sleep Decay", &Record::spawnSleepDecay}}},
        {"Vortex",
         {{"Vortex Enable", &Record::vortexEnable},
          {"Vortex Pull", &Record::vortexPull},
          {"Vortex Ratt", &Record::vortexRatt},
          {"Vortex Latt", &Record::vortexLatt},
          {"Vortex Axis", &Record::vortexAxis}}},
        {"ImpactPlane",
         {{"Impact Plane Enable", &Record::impactPlaneEnable},
          {"Impact Plane Normal", &Record::impactPlaneNormal},
          {"Impact Plane Distance", &Record::impactPlaneDistance}}},
        {"Birth",
         {{"Birth Decay P", &Record::birthDecayP},
          {"Birth Size Death P", &Record::birthSizeDeathP},
          {"Birth Intensity Death P", &Record::birthIntensityDeathP},
          {"Birth Spawn Death P", &Record::birthSpawnDeathP},
          {"Birth Spawn Random P", &Record::birthSpawnRandomP},
          {"Birth Spawn Min", &Record::birthSpawnMin},
          {"Birth Spawn Max", &Record::birthSpawnMax},
          {"Birth Spawn Ratio", &Record::birthSpawnRatio},
          {"Birth Spawn Class Name 1", &Record::birthSpawnClassName1},
          {"Birth Spawn Class Name 2", &Record::birthSpawnClassName2}}},
    };
    return table;
}

// The tag and attribute names shared by writer and reader, built once on first use instead of from
// text for each element.
struct Words
{
    enName records{"ParticleRecords"};
    enName record{"ParticleRecord"};
    enName name{"Name"};
    enName value{"Value"};
};

const Words& words()
{
    static const Words shared;
    return shared;
}

// The visit calls the lambda with the member pointer the field holds, and the value's type picks
// the codec call at compile time. For "Mass" the pointer is to a float, so a default record gives
// writeFloat with 1.0.
std::unique_ptr<enXmlElement> writeField(enXmlValueCodec& codec, const Record& record, const Field& field)
{
    const enName key(field.key);
    return std::visit(
        [&](auto member) -> std::unique_ptr<enXmlElement> {
            using Value = std::remove_cvref_t<decltype(record.*member)>;
            const Value& value = record.*member;
            if constexpr (std::is_same_v<Value, float>)
                return codec.writeFloat(key, value);
            else if constexpr (std::is_same_v<Value, bool>)
                return codec.writeBool(key, value);
            else if constexpr (std::is_same_v<Value, std::int32_t>)
                return codec.writeInt(key, value);
            else if constexpr (std::is_same_v<Value, geF3v>)
                return codec.writeVector3(key, value);
            else
                return codec.writeString(key, field.resourceName ? value.toPath() : value);
        },
        field.member);
}

// A key the store lacks, or holds as another type, reads as that type's
// zero, not as the record default.
void readField(enBroker& store, Record& record, const Field& field)
{
    const enName key(field.key);
    std::visit(
        [&](auto member) {
            using Value = std::remove_cvref_t<decltype(record.*member)>;
            // A reference, so the assignments below land in the record itself.
            Value& value = record.*member;
            if constexpr (std::is_same_v<Value, float>)
                value = store.getFloat(key);
            else if constexpr (std::is_same_v<Value, bool>)
                value = store.getBool(key);
            else if constexpr (std::is_same_v<Value, std::int32_t>)
                value = store.getInt(key);
            else if constexpr (std::is_same_v<Value, geF3v>)
                value = store.getVector3(key);
            else if (field.resourceName)
                value.setFromPath(store.getString(key).getText());
            else
                value = store.getString(key);
        },
        field.member);
}

// One "Value" element into the store, by its type among those a record may
// hold; false when it is none of them.
bool storeValue(enXmlValueCodec& codec, const enXmlElement& element, enBroker& store)
{
    enName key;
    bool flag = false;
    float number = 0.0f;
    std::int32_t integer = 0;
    enName text;
    geF44m matrix;
    geF3v vector;
    // The codec's readers are tried in turn and the first that accepts the element fills key and
    // its value. No field of the table is a marker list name or a matrix, yet both are accepted,
    // so such a value does not make the record fail.
    if (codec.readBool(element, key, flag))
        store.setBool(key, flag);
    else if (codec.readFloat(element, key, number))
        store.setFloat(key, number);
    else if (codec.readInt(element, key, integer))
        store.setInt(key, integer);
    else if (codec.readMarkerListName(element, key, text))
        store.setMarkerListName(key, text);
    else if (codec.readMatrix(element, key, matrix))
        store.setMatrix(key, matrix);
    else if (codec.readString(element, key, text))
        store.setString(key, text);
    else if (codec.readVector3(element, key, vector))
        store.setVector3(key, vector);
    else
        return false;
    return true;
}

std::unique_ptr<enXmlElement> writeRecord(enXmlValueCodec& codec, const Record& record)
{
    auto element = std::make_unique<enXmlElement>(words().record);
    // Has to be the first attribute, since readRecord looks for the name at position 0 only.
    element->addAttribute(words().name, codec.readable(record.name));
    // Every field in the table is written, even one still at its default, because a key left out
    // would read back as zero.
    for (const Group& group : groups())
    {
        // The record element takes ownership of the group; the returned pointer is only used to
        // fill it.
        enXmlElement* child = element->appendChild(std::make_unique<enXmlElement>(enName(group.tag)));
        for (const Field& field : group.fields)
            child->appendChild(writeField(codec, record, field));
    }
    return element;
}

// The record of a "ParticleRecord" element: every "Value" of every child,
// whatever the child's tag, taken by its key. False when malformed.
bool readRecord(enXmlValueCodec& codec, const enXmlElement& element, Record& record)
{
    // The count is tested before attribute 0 is touched. An element whose first attribute is not
    // "Name" is malformed even if a later one is.
    if (element.getTag() != words().record || element.getAttributeCount() < 1 ||
        element.getAttribute(0).name != words().name)
        return false;
    // Starts from a fresh record, so nothing the caller's record held before survives, the
    // per-step values included.
    record = Record(element.getAttribute(0).value);

    // One store per record, so a key missing here cannot pick up the value of the record before.
    enBroker store;
    for (const enXmlElement* group = element.getFirstChild(); group != nullptr; group = group->getNextSibling())
    {
        for (const enXmlElement* value = group->getFirstChild(); value != nullptr; value = value->getNextSibling())
        {
            // Children with another tag are skipped, but a "Value" whose type storeValue does not
            // know fails the whole record.
            if (value->getTag() == words().value && !storeValue(codec, *value, store))
                return false;
        }
    }
    // Runs after all values are stored, so their order in the file does not matter. Every field in
    // the table is assigned: an element without "Mass" gives a mass of 0, not the default 1.
    for (const Group& group : groups())
    {
        for (const Field& field : group.fields)
            readField(store, record, field);
    }
    return true;
}
}

std::unique_ptr<enXmlElement> enParticleRecordManager::writeXml() const
{
    // The constructor and reset leave the seed in the table, so it takes removeAt to get here;
    // callers must be ready for null.
    if (m_records.empty())
        return nullptr;
    enXmlValueCodec codec;
    auto element = std::make_unique<enXmlElement>(words().records);
    for (const enParticleRecord& record : m_records)
        element->appendChild(writeRecord(codec, record));
    return element;
}

bool enParticleRecordManager::readXml(const enXmlElement& element)
{
    if (element.getTag() != words().records)
        return false;
    enXmlValueCodec codec;
    for (const enXmlElement* child = element.getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        enParticleRecord record;
        // Read into a local first, so a malformed record leaves no half-filled entry in the table.
        // A child with a foreign tag also fails here and ends the reading, unlike foreign tags
        // inside a group, which are skipped.
        if (!readRecord(codec, *child, record))
            return false;
        // A repeated name keeps its first index and takes the later values: with only the seed in
        // the table, reading A, B, A leaves A at 1 with the second A's fields and B at 2.
        addOrReplace(record);
    }
    return true;
}
