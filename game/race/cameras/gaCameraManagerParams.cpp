#include "game/race/cameras/gaCameraManagerParams.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

#include <algorithm>

namespace
{
constexpr const char* kFollowCountKey = "No Follow Cameras";
constexpr const char* kFixedCountKey = "No Fixed Cameras";

// The follow record's values, in their order.
constexpr const char* kDistFront = " Dist Front";
constexpr const char* kDistBack = " Dist Back";
constexpr const char* kDistUp = " Dist Up";
constexpr const char* kMinRot = " Min Rot deg";
constexpr const char* kMaxRot = " Max Rot deg";
constexpr const char* kPitchSystem = " UsePitchSystem";
constexpr const char* kPitchLimit = " Pitch Limit deg";
constexpr const char* kSmooth = " Smooth Camera Multi";
constexpr const char* kBodyDir = " Body Dir Multi";
constexpr const char* kFov = " FOV";
constexpr const char* kAccel = " Accel";

// The fixed record's values, in their order (then kFov).
constexpr const char* kType = " Type";
constexpr const char* kForwardBack = " Dist forward/back";
constexpr const char* kUpDown = " Dist up/down";
constexpr const char* kRightLeft = " Dist right/left";
constexpr const char* kInvertLook = " InvertLook";
constexpr const char* kFlattenDir = " FlattenDir";

// Records written or read for a count from data: none below 0, at most the cap.
std::int32_t recordsFor(std::int32_t count)
{
    return std::clamp(count, 0, gaCameraManagerParams::kMaxRecords);
}

void writeFollow(enParamNode& node, std::int32_t i, const gaCameraManagerParams::FollowCamera& c)
{
    using P = gaCameraManagerParams;
    node.setFloat(P::followName(i, kDistFront).c_str(), c.distFront);
    node.setFloat(P::followName(i, kDistBack).c_str(), c.distBack);
    node.setFloat(P::followName(i, kDistUp).c_str(), c.distUp);
    node.setFloat(P::followName(i, kMinRot).c_str(), c.minRotDeg);
    node.setFloat(P::followName(i, kMaxRot).c_str(), c.maxRotDeg);
    node.setBool(P::followName(i, kPitchSystem).c_str(), c.usePitchSystem);
    node.setFloat(P::followName(i, kPitchLimit).c_str(), c.pitchLimitDeg);
    node.setFloat(P::followName(i, kSmooth).c_str(), c.smoothCameraMulti);
    node.setFloat(P::followName(i, kBodyDir).c_str(), c.bodyDirMulti);
    node.setFloat(P::followName(i, kFov).c_str(), c.fov);
    node.setBool(P::followName(i, kAccel).c_str(), c.accel);
}

gaCameraManagerParams::FollowCamera readFollow(const enParamNode& node, std::int32_t i)
{
    using P = gaCameraManagerParams;
    P::FollowCamera c;
    node.getFloat(P::followName(i, kDistFront).c_str(), c.distFront);
    node.getFloat(P::followName(i, kDistBack).c_str(), c.distBack);
    node.getFloat(P::followName(i, kDistUp).c_str(), c.distUp);
    node.getFloat(P::followName(i, kMinRot).c_str(), c.minRotDeg);
    node.getFloat(P::followName(i, kMaxRot).c_str(), c.maxRotDeg);
    node.getBool(P::followName(i, kPitchSystem).c_str(), c.usePitchSystem);
    node.getFloat(P::followName(i, kPitchLimit).c_str(), c.pitchLimitDeg);
    node.getFloat(P::followName(i, kSmooth).c_str(), c.smoothCameraMulti);
    node.getFloat(P::followName(i, kBodyDir).c_str(), c.bodyDirMulti);
    node.getFloat(P::followName(i, kFov).c_str(), c.fov);
    node.getBool(P::followName(i, kAccel).c_str(), c.accel);
    return c;
}

void writeFixed(enParamNode& node, std::int32_t i, const gaCameraManagerParams::FixedCamera& c)
{
    using P = gaCameraManagerParams;
    node.setInt(P::fixedName(i, kType).c_str(), c.type);
    node.setFloat(P::fixedName(i, kForwardBack).c_str(), c.distForwardBack);
    node.setFloat(P::fixedName(i, kUpDown).c_str(), c.distUpDown);
    node.setFloat(P::fixedName(i, kRightLeft).c_str(), c.distRightLeft);
    node.setBool(P::fixedName(i, kInvertLook).c_str(), c.invertLook);
    node.setBool(P::fixedName(i, kFlattenDir).c_str(), c.flattenDir);
    node.setFloat(P::fixedName(i, kFov).c_str(), c.fov);
}

gaCameraManagerParams::FixedCamera readFixed(const enParamNode& node, std::int32_t i)
{
    using P = gaCameraManagerParams;
    P::FixedCamera c;
    node.getInt(P::fixedName(i, kType).c_str(), c.type);
    node.getFloat(P::fixedName(i, kForwardBack).c_str(), c.distForwardBack);
    node.getFloat(P::fixedName(i, kUpDown).c_str(), c.distUpDown);
    node.getFloat(P::fixedName(i, kRightLeft).c_str(), c.distRightLeft);
    node.getBool(P::fixedName(i, kInvertLook).c_str(), c.invertLook);
    node.getBool(P::fixedName(i, kFlattenDir).c_str(), c.flattenDir);
    node.getFloat(P::fixedName(i, kFov).c_str(), c.fov);
    return c;
}
}

gaCameraManagerParams::gaCameraManagerParams() : enParams(enName(kClassName))
{
}

std::unique_ptr<enParams> gaCameraManagerParams::create() const
{
    return std::make_unique<gaCameraManagerParams>();
}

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

std::unique_ptr<enXmlElement> gaCameraManagerParams::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(getClassName());
    enParamNode node(element.get());
    node.setInt(kFollowCountKey, followCount);
    node.setInt(kFixedCountKey, fixedCount);
    for (std::int32_t i = 0; i < recordsFor(followCount); ++i)
    {
        const FollowCamera* record = findFollow(i);
        writeFollow(node, i, record != nullptr ? *record : FollowCamera());
    }
    for (std::int32_t i = 0; i < recordsFor(fixedCount); ++i)
    {
        const FixedCamera* record = findFixed(i);
        writeFixed(node, i, record != nullptr ? *record : FixedCamera());
    }
    return element;
}

void gaCameraManagerParams::readParams(const enXmlElement* element)
{
    const enParamNode node(element);
    node.getInt(kFollowCountKey, followCount);
    node.getInt(kFixedCountKey, fixedCount);
    follow.clear();
    fixed.clear();
    for (std::int32_t i = 0; i < recordsFor(followCount); ++i)
        follow.push_back(readFollow(node, i));
    for (std::int32_t i = 0; i < recordsFor(fixedCount); ++i)
        fixed.push_back(readFixed(node, i));
}
