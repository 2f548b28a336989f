#pragma once
// Compressed sound and video through FFmpeg's libraries: MP3, MP2 and wave
// tracks, and AVI, MPEG and QuickTime videos with their sound. Sound is
// decoded whole into the mixer's format (44100 Hz, 16-bit stereo); a video's
// frames are decoded as they stream, each into RGB24 rows, the bottom row
// first. The bytes are data a user can replace: only the usual containers and
// codecs are tried, and a picture larger than kMaxSide, sound longer than
// kMaxSoundSeconds or a video longer than kMaxVideoSeconds is refused or cut
// there, so no file makes it allocate without bound; a file it cannot open
// or whose first frame it cannot decode gives null.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dshow/dshowFileReader.h"

namespace dshowDecoder
{
constexpr std::uint32_t kMaxSide = 2048;          // pixels
constexpr std::uint32_t kMaxSoundSeconds = 600;   // longer sound is cut here
constexpr std::uint32_t kMaxVideoSeconds = 1800;  // longer videos end here
constexpr std::uint32_t kMaxFramesPerSecond = 120;

// The sound or video the bytes hold, or null. A video keeps the bytes,
// shared, for the decoders its frames come from.
std::shared_ptr<const dshowMediaFile> decode(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
} // namespace dshowDecoder
