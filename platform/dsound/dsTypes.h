#pragma once
// The words our sound stand-in is spoken in: result codes, the wave format
// record, buffer descriptions, status bits, lock regions and notification
// positions. Codes keep the values the game printed in its log lines, so old
// logs stay comparable.
#include <cstddef>
#include <cstdint>

using dsResult = std::int32_t;

namespace dsError
{
constexpr dsResult Ok = 0;
constexpr dsResult NoVirtualisation = 0x0878000A; // success: 3D falls back to panning
constexpr dsResult Allocated = static_cast<dsResult>(0x8878000Au);
constexpr dsResult ControlUnavailable = static_cast<dsResult>(0x8878001Eu);
constexpr dsResult InvalidParam = static_cast<dsResult>(0x80070057u);
constexpr dsResult InvalidCall = static_cast<dsResult>(0x88780032u);
constexpr dsResult Generic = static_cast<dsResult>(0x80004005u);
constexpr dsResult BadFormat = static_cast<dsResult>(0x88780064u);
constexpr dsResult NoAggregation = static_cast<dsResult>(0x80040110u);
constexpr dsResult OutOfMemory = static_cast<dsResult>(0x8007000Eu);
constexpr dsResult Unsupported = static_cast<dsResult>(0x80004001u);
constexpr dsResult Uninitialized = static_cast<dsResult>(0x887800AAu);
constexpr dsResult BufferTooSmall = static_cast<dsResult>(0x887810B4u);
constexpr dsResult Ds8Required = static_cast<dsResult>(0x88781214u);
constexpr dsResult NoInterface = static_cast<dsResult>(0x80004002u);
} // namespace dsError

constexpr bool dsFailed(dsResult result)
{
    return result < 0;
}

constexpr std::int32_t kDsVolumeMax = 0;      // hundredths of a decibel
constexpr std::int32_t kDsVolumeMin = -10000; // silent
constexpr std::uint32_t kDsFrequencyOriginal = 0; // the buffer's recorded rate
constexpr std::uint32_t kDsOutputRate = 44100;    // the mixer's output, frames per second

// The PCM wave format record as files and buffers describe it (18 bytes).
#pragma pack(push, 1)
struct dsWaveFormat
{
    std::uint16_t formatTag = 0; // 1: PCM
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;     // bits x channels / 8
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(dsWaveFormat) == 18, "wave format record");
static_assert(offsetof(dsWaveFormat, samplesPerSecond) == 4 && offsetof(dsWaveFormat, blockAlign) == 12,
              "wave format offsets");
constexpr std::uint16_t kDsFormatPcm = 1;

// Buffer description flags.
namespace dsFlag
{
constexpr std::uint32_t Primary = 0x1;
constexpr std::uint32_t Static = 0x2;
constexpr std::uint32_t Ctrl3d = 0x10;
constexpr std::uint32_t CtrlFrequency = 0x20;
constexpr std::uint32_t CtrlPan = 0x40;
constexpr std::uint32_t CtrlVolume = 0x80;
constexpr std::uint32_t CtrlPositionNotify = 0x100;
constexpr std::uint32_t GetCurrentPosition2 = 0x10000;
constexpr std::uint32_t GlobalFocus = 0x8000;
} // namespace dsFlag

// How a 3D buffer places its sound; ours never virtualise.
enum class dsAlgorithm3d
{
    standard,
    noVirtualisation,
};

struct dsBufferDesc
{
    std::uint32_t flags = 0;
    std::uint32_t bytes = 0; // 0 for the primary buffer
    dsWaveFormat format;     // unused for the primary buffer
    dsAlgorithm3d algorithm = dsAlgorithm3d::standard;
};

// Status bits of a buffer.
namespace dsStatus
{
constexpr std::uint32_t Playing = 0x1;
constexpr std::uint32_t Looping = 0x4;
constexpr std::uint32_t LocatedInHardware = 0x8;
constexpr std::uint32_t LocatedInSoftware = 0x10;
} // namespace dsStatus

// Play flags.
constexpr std::uint32_t kDsPlayLooping = 0x1;
// Lock flags.
constexpr std::uint32_t kDsLockEntireBuffer = 0x2;

// A lock gives one or two regions: the second when the range wraps.
struct dsLockRegion
{
    std::uint8_t* first = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint8_t* second = nullptr;
    std::uint32_t secondBytes = 0;
};

struct dsCaps
{
    std::uint32_t size = 96;
    std::uint32_t flags = 0;
    std::uint32_t fields[22] = {};
};
static_assert(sizeof(dsCaps) == 96, "capability record");
