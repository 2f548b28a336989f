#pragma once

#include <cstdint>

#include "platform/d3d8/d3dTypes.h"

// The three usage bits of the buffer pool's wrappers and what they mean to
// the device: hardware (else software processing), dynamic (default pool,
// else managed) and write-only.
namespace wsDxBufferUsage
{
constexpr std::uint32_t kHardware = 1u << 0;
constexpr std::uint32_t kDynamic = 1u << 1;
constexpr std::uint32_t kWriteOnly = 1u << 2;

// Request bits of the pool's callers.
constexpr std::uint32_t kForceSoftware = 1u << 0;
constexpr std::uint32_t kReadable = 1u << 1;

constexpr std::uint32_t deviceUsage(std::uint32_t usage)
{
    return ((usage & kHardware) ? 0 : d3dUsage::SoftwareProcessing) | ((usage & kDynamic) ? d3dUsage::Dynamic : 0) |
           ((usage & kWriteOnly) ? d3dUsage::WriteOnly : 0);
}

constexpr d3dPool devicePool(std::uint32_t usage)
{
    return (usage & kDynamic) ? d3dPool::Default : d3dPool::Managed;
}

// Where an append of count units goes in a dynamic buffer of capacity units
// written up to position: after the aligned position with no-overwrite while
// it ends strictly before the end and no discard is pending, else at 0 with a
// discard (ending exactly at the end restarts too).
struct AppendPlan
{
    std::uint32_t offset = 0; // units
    std::uint32_t lockFlags = 0;
};

constexpr AppendPlan planAppend(std::uint64_t alignedPosition, std::uint64_t count, std::uint64_t capacity,
                                bool discardPending)
{
    if (!discardPending && alignedPosition + count < capacity)
        return {static_cast<std::uint32_t>(alignedPosition), d3dLock::NoOverwrite};
    return {0, d3dLock::Discard};
}

constexpr std::uint32_t roundUp(std::uint32_t value, std::uint32_t multiple)
{
    return multiple == 0 ? value : (value + multiple - 1) / multiple * multiple;
}
} // namespace wsDxBufferUsage
