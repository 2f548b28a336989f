#pragma once
// The words our media-graph stand-in is spoken in: result codes, event codes,
// filter states and the media types a connection agrees on. Codes keep the
// values the game's log lines and checks knew.
#include <cstddef>
#include <cstdint>

using dshowResult = std::int32_t;

namespace dshowError
{
constexpr dshowResult Ok = 0;
constexpr dshowResult False = 1;
constexpr dshowResult StateIntermediate = 0x00040237; // success: the change is still under way
constexpr dshowResult CantCue = 0x00040268;           // success, but the graph cannot run
constexpr dshowResult Fail = static_cast<dshowResult>(0x80004005u);
constexpr dshowResult NoInterface = static_cast<dshowResult>(0x80004002u);
constexpr dshowResult InvalidArg = static_cast<dshowResult>(0x80070057u);
constexpr dshowResult Abort = static_cast<dshowResult>(0x80004004u); // nothing arrived in time
constexpr dshowResult NotFound = static_cast<dshowResult>(0x80040216u);
constexpr dshowResult CannotConnect = static_cast<dshowResult>(0x80040217u);
constexpr dshowResult CannotRender = static_cast<dshowResult>(0x80040218u);
constexpr dshowResult TypeNotAccepted = static_cast<dshowResult>(0x8004022Au);
constexpr dshowResult AlreadyConnected = static_cast<dshowResult>(0x80040204u);
constexpr dshowResult NotConnected = static_cast<dshowResult>(0x80040209u);
constexpr dshowResult UnknownFileType = static_cast<dshowResult>(0x80040240u);
} // namespace dshowError

constexpr bool dshowFailed(dshowResult result)
{
    return result < 0;
}

// Events a graph queues for its owner.
namespace dshowEvent
{
constexpr std::int32_t Complete = 0x01;
constexpr std::int32_t ErrorAbort = 0x03;
constexpr std::int32_t StreamErrorStopped = 0x06;
constexpr std::int32_t ShuttingDown = 0x0C;
constexpr std::int32_t Activate = 0x13; // first parameter 0: the window lost activation
constexpr std::int32_t WindowDestroyed = 0x15;
} // namespace dshowEvent

enum class dshowState : std::int32_t
{
    stopped = 0,
    paused = 1,
    running = 2,
};

enum class dshowMajorType
{
    none,
    video,
    audio,
};
enum class dshowSubtype
{
    none,
    rgb24, // blue, green, red; rows padded to 4 bytes
    pcm,
};
enum class dshowFormatType
{
    none,
    videoInfo,
    waveFormat,
};

// What a connection carries.
struct dshowMediaType
{
    dshowMajorType major = dshowMajorType::none;
    dshowSubtype subtype = dshowSubtype::none;
    dshowFormatType formatType = dshowFormatType::none;
    std::int32_t width = 0;  // pixels
    std::int32_t height = 0; // pixels; positive for rows stored bottom first
    std::uint16_t bitCount = 0;
};

// One video frame as the streaming thread hands it on; valid during the call.
struct dshowSample
{
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::uint32_t frame = 0; // from 0
};

// A drawing rectangle in screen pixels.
struct dshowRect
{
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
