#pragma once
// Writes small media files with the same libraries the decoder reads them
// with: a sine tone as MP3 (MPEG layer 2 where no layer 3 encoder is built
// in), and videos of flat-coloured frames with that tone as their sound, as
// MPEG-1 ("mpeg": MPEG-1 video and layer 2 sound) or AVI ("avi": motion JPEG
// and PCM sound). For the demo data, the tests and the fuzz seeds; empty
// bytes when the library cannot make them.
#include <cstdint>
#include <optional>
#include <vector>

namespace dshowEncoder
{
struct Tone
{
    float frequency = 440.0f; // Hz
    float seconds = 1.0f;
    float amplitude = 0.5f;   // of full scale, [0, 1]
    int channels = 2;         // 1 or 2, the same tone in each
};

struct Video
{
    const char* container = "mpeg"; // "mpeg" or "avi"
    std::uint32_t width = 64;       // pixels, even
    std::uint32_t height = 48;      // pixels, even
    std::uint32_t framesPerSecond = 25; // MPEG-1 takes 24, 25, 30, 50 or 60
    std::vector<std::uint32_t> colours; // one a frame, 0x00RRGGBB
    std::optional<Tone> tone;           // the sound track, if any
};

// A 44100 Hz tone as an ".mp3" file.
std::vector<std::uint8_t> writeTone(const Tone& tone);
std::vector<std::uint8_t> writeVideo(const Video& video);
} // namespace dshowEncoder
