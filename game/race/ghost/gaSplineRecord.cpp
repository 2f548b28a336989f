/*
 * Turns one ghost record into payload bytes and back. The fields carry no tags, so write and read
 * must go through them in the same order and widths, and a change to the layout makes stored files
 * unreadable unless the container's version tells them apart. The samples pass through a single
 * codec in each direction, because a sample's position may depend on the one before it.
 */
#include "game/race/ghost/gaSplineRecord.h"

#include "core/files/enByteReader.h"
#include "core/files/enDataBuffer.h"
#include "game/race/ghost/gaSplineSampleCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace
{
constexpr std::size_t kMaxSplitTimes = std::numeric_limits<std::uint8_t>::max();

template <class T>
void put(enDataBuffer& buffer, T value)
{
    buffer.Write(&value, sizeof(T));
}

void putText(enDataBuffer& buffer, enName name)
{
    // The length goes out without a terminator after the text, so a null name and an empty one are
    // both stored as length 0.
    const char* text = name.getText();
    const std::uint32_t length = text ? static_cast<std::uint32_t>(std::strlen(text)) : 0;
    put(buffer, length);
    if (length)
        buffer.Write(text, static_cast<int>(length));
}

enName readName(enByteReader& bytes)
{
    const std::optional<std::string> text = bytes.text(bytes.u32());
    return text ? enName(text->c_str()) : enName();
}
} // namespace

void gaSplineRecord::write(enDataBuffer& buffer) const
{
    // Must stay the first field: readGhostTime decodes just this float from the payload.
    put(buffer, raceTime);
    const std::size_t splits = std::min(splitTimes.size(), kMaxSplitTimes);
    put(buffer, static_cast<std::uint8_t>(splits));
    for (std::size_t i = 0; i < splits; ++i)
        put(buffer, splitTimes[i]);
    putText(buffer, carType);
    putText(buffer, raceName);
    put(buffer, carIndex);
    put(buffer, startPosition);
    for (float dimension : {wheelBase, frontRideHeight, rearRideHeight, frontTrackWidth, rearTrackWidth, frontMaxDroop})
        put(buffer, dimension);

    put(buffer, static_cast<std::uint32_t>(spline.samples.size()));
    gaSplineSampleCodec codec;
    for (const gaSplineSample& sample : spline.samples)
        codec.write(sample, buffer);
    put(buffer, static_cast<std::uint32_t>(spline.times.size()));
    for (float time : spline.times)
        put(buffer, time);
    put(buffer, static_cast<std::uint8_t>(spline.weightsValid));
    put(buffer, spline.cachedFraction);
    for (float weight : spline.cachedWeights)
        put(buffer, weight);
    put(buffer, spline.cachedIndex);
    put(buffer, static_cast<std::uint8_t>(spline.cachedIndexValid));
    put(buffer, static_cast<std::uint8_t>(spline.loop));
}

bool gaSplineRecord::read(enByteReader& bytes)
{
    gaSplineRecord read;
    read.raceTime = bytes.f32();
    const std::optional<std::vector<float>> splits = bytes.array<float>(bytes.u8());
    read.carType = readName(bytes);
    read.raceName = readName(bytes);
    read.carIndex = bytes.i32();
    read.startPosition = bytes.i32();
    for (float* dimension : {&read.wheelBase, &read.frontRideHeight, &read.rearRideHeight, &read.frontTrackWidth,
                             &read.rearTrackWidth, &read.frontMaxDroop})
        *dimension = bytes.f32();

    // Every sample takes at least a delta's bytes, so the count is checked
    // against the bytes left before anything is sized.
    const std::uint32_t sampleCount = bytes.u32();
    // A count of 1000 needs at least 17000 bytes left, so a wrong count cannot ask for a huge
    // reserve.
    if (!bytes.canHold(sampleCount, gaSplineSampleCodec::kDeltaSize))
        return false;
    read.spline.samples.reserve(sampleCount);
    gaSplineSampleCodec codec;
    // Samples with a full position take more than the minimum checked above, so the bytes can
    // still run out here; ok() then ends the loop early.
    for (std::uint32_t i = 0; i < sampleCount && bytes.ok(); ++i)
        read.spline.samples.push_back(codec.read(bytes));
    const std::optional<std::vector<float>> times = bytes.array<float>(bytes.u32());

    // The cache is kept as stored but its flags are not trusted: the cached
    // index would index the lists.
    bytes.u8();
    read.spline.cachedFraction = bytes.f32();
    for (float& weight : read.spline.cachedWeights)
        weight = bytes.f32();
    read.spline.cachedIndex = bytes.i32();
    bytes.u8();
    read.spline.loop = bytes.u8() != 0;

    // The test of times must stand before the size comparison, which looks into the optional.
    // Equal counts let one index serve both lists.
    if (!bytes.ok() || !splits || !times || read.spline.samples.empty() ||
        times->size() != read.spline.samples.size())
        return false;
    // Written as a negated comparison so that a NaN period is refused along with zero and negative
    // ones.
    if (read.spline.loop && !(times->back() > 0.0f))
        return false; // the wrap would never end
    // The lists are moved into place only after the last check, and *this is replaced last, so a
    // refusal leaves the caller's record unchanged.
    read.splitTimes = *splits;
    read.spline.times = *times;
    *this = std::move(read);
    return true;
}
