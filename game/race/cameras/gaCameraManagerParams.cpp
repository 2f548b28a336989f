/*
 * Stores and loads the camera set as named values, using one table of fields per kind of record.
 * writeRecord and readRecord walk the same table, so a value is saved and read under one name, and
 * a new value needs one new row. The counts are kept apart from the lists and may be larger than
 * them; findFollow and findFixed bridge the gap by returning null, which callers have to handle.
 */
#include "game/race/cameras/gaCameraManagerParams.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr const char* kFollowCountKey = "No Follow Cameras";
constexpr const char* kFixedCountKey = "No Fixed Cameras";

using Follow = gaCameraManagerParams::FollowCamera;
using Fixed = gaCameraManagerParams::FixedCamera;

// One value of a record: its name's suffix and the member it holds, of
// one of three kinds.
template <class Record>
struct Field
{
    // Starts with a space, and the prefix from followName(i, "") ends in one, so the stored names
    // contain two in a row. Removing either would stop existing data from matching.
    const char* suffix;
    // Each row sets exactly one of these three pointers. The readers and writers test real, then
    // flag, and use whole without a test, so a row with none set would dereference null.
    float Record::*real = nullptr;
    bool Record::*flag = nullptr;
    std::int32_t Record::*whole = nullptr;
};

// The values of each kind of record, in the order they are written.
const Field<Follow> kFollowFields[] = {
    {" Dist Front", &Follow::distFront},
    {" Dist Back", &Follow::distBack},
    {" Dist Up", &Follow::distUp},
    {" Min Rot deg", &Follow::minRotDeg},
    {" Max Rot deg", &Follow::maxRotDeg},
    {" UsePitchSystem", nullptr, &Follow::usePitchSystem},
    {" Pitch Limit deg", &Follow::pitchLimitDeg},
    {" Smooth Camera Multi", &Follow::smoothCameraMulti},
    {" Body Dir Multi", &Follow::bodyDirMulti},
    {" FOV", &Follow::fov},
    {" Accel", nullptr, &Follow::accel},
};
// Counts the table's rows, not the struct's members: a member added without a row still compiles,
// but is neither saved nor read.
static_assert(std::size(kFollowFields) == 11, "a follow record has eleven values");

const Field<Fixed> kFixedFields[] = {
    {" Type", nullptr, nullptr, &Fixed::type},
    {" Dist forward/back", &Fixed::distForwardBack},
    {" Dist up/down", &Fixed::distUpDown},
    {" Dist right/left", &Fixed::distRightLeft},
    {" InvertLook", nullptr, &Fixed::invertLook},
    {" FlattenDir", nullptr, &Fixed::flattenDir},
    {" FOV", &Fixed::fov},
};
static_assert(std::size(kFixedFields) == 7, "a fixed record has seven values");

// Records written or read for a count from data: none below 0, at most the cap.
std::int32_t recordsFor(std::int32_t count)
{
    // A count of -3 gives 0 records, and 200 gives 64.
    return std::clamp(count, 0, gaCameraManagerParams::kMaxRecords);
}

// N is deduced from the table, so the loop covers each row without a separate length.
template <class Record, std::size_t N>
void writeRecord(enParamNode& node, const std::string& prefix, const Field<Record> (&fields)[N], const Record& record)
{
    for (const Field<Record>& field : fields)
    {
        const std::string name = prefix + field.suffix;
        if (field.real != nullptr)
            node.setFloat(name.c_str(), record.*field.real);
        else if (field.flag != nullptr)
            node.setBool(name.c_str(), record.*field.flag);
        else
            node.setInt(name.c_str(), record.*field.whole);
    }
}

// Starts from the defaults; a value missing from the node reads as its
// type's default.
template <class Record, std::size_t N>
Record readRecord(const enParamNode& node, const std::string& prefix, const Field<Record> (&fields)[N])
{
    Record record;
    for (const Field<Record>& field : fields)
    {
        const std::string name = prefix + field.suffix;
        if (field.real != nullptr)
            node.getFloat(name.c_str(), record.*field.real);
        else if (field.flag != nullptr)
            node.getBool(name.c_str(), record.*field.flag);
        else
            node.getInt(name.c_str(), record.*field.whole);
    }
    return record;
}
}

// The class name given here is also what the camera manager passes when it asks the broker for a
// set.
gaCameraManagerParams::gaCameraManagerParams() : enParams(enName(kClassName))
{
}

// A new set has counts of 3 and 2 but empty lists, so lookups in it return null until records are
// read or added.
std::unique_ptr<enParams> gaCameraManagerParams::create() const
{
    return std::make_unique<gaCameraManagerParams>();
}

// The copy holds its own lists, and it carries the orbit along although writeParams leaves that
// out.
std::unique_ptr<enParams> gaCameraManagerParams::clone() const
{
    return std::make_unique<gaCameraManagerParams>(*this);
}

std::string gaCameraManagerParams::followName(std::int32_t record, const char* suffix)
{
    return "FollowCamera " + std::to_string(record) + " " + suffix;
}

std::string gaCameraManagerParams::fixedName(std::int32_t record, const char* suffix)
{
    return "FixedCamera " + std::to_string(record) + " " + suffix;
}

// The sign is tested before the cast, because a negative index would turn into a huge unsigned
// one. The pointer refers into the list, so it must not be kept across a readParams or any other
// change to the list.
const gaCameraManagerParams::FollowCamera* gaCameraManagerParams::findFollow(std::int32_t record) const
{
    return record >= 0 && static_cast<std::size_t>(record) < follow.size() ? &follow[static_cast<std::size_t>(record)]
                                                                            : nullptr;
}

const gaCameraManagerParams::FixedCamera* gaCameraManagerParams::findFixed(std::int32_t record) const
{
    return record >= 0 && static_cast<std::size_t>(record) < fixed.size() ? &fixed[static_cast<std::size_t>(record)]
                                                                          : nullptr;
}

// Writes as many records as the count asks for, up to the cap, not as many as the list holds. A
// new set with a count of 3 and an empty list writes three default follow records.
std::unique_ptr<enXmlElement> gaCameraManagerParams::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(getClassName());
    enParamNode node(element.get());
    // The count goes out unclamped: 100 is written as 100, followed by 64 records.
    node.setInt(kFollowCountKey, followCount);
    node.setInt(kFixedCountKey, fixedCount);
    for (std::int32_t i = 0; i < recordsFor(followCount); ++i)
    {
        const FollowCamera* record = findFollow(i);
        writeRecord(node, followName(i, ""), kFollowFields, record != nullptr ? *record : FollowCamera());
    }
    for (std::int32_t i = 0; i < recordsFor(fixedCount); ++i)
    {
        const FixedCamera* record = findFixed(i);
        writeRecord(node, fixedName(i, ""), kFixedFields, record != nullptr ? *record : FixedCamera());
    }
    return element;
}

// Replaces both lists and leaves the orbit as it was. The counts keep the value from the data, so
// a count of 100 gives 64 records, and findFollow(80) returns null.
void gaCameraManagerParams::readParams(const enXmlElement* element)
{
    const enParamNode node(element);
    node.getInt(kFollowCountKey, followCount);
    node.getInt(kFixedCountKey, fixedCount);
    // Without clearing, a second read would append its records behind the old ones, and the
    // indices would still find the old values.
    follow.clear();
    fixed.clear();
    for (std::int32_t i = 0; i < recordsFor(followCount); ++i)
        follow.push_back(readRecord(node, followName(i, ""), kFollowFields));
    for (std::int32_t i = 0; i < recordsFor(fixedCount); ++i)
        fixed.push_back(readRecord(node, fixedName(i, ""), kFixedFields));
}
