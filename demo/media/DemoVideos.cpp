/*
 * Builds the title's videos in two passes, and a video is handled by just one of them. The plain
 * pass walks the title's list and passes over the names that the compressed table claims, and the
 * second pass encodes that table's entries. Frames are computed in memory, turned into file bytes
 * and written under DataVideo; the first failure ends the run and leaves the files already written
 * in place.
 */
#include "demo/media/DemoVideos.h"

#include "demo/media/DemoMediaPaths.h"
#include "demo/media/DemoMusic.h"
#include "game/frontend/menus/gaFEScreenTitleScreenAI.h"
#include "media/video/wsDsVideoFile.h"
#include "platform/dshow/dshowEncoder.h"

#include <cstdint>
#include <vector>

namespace
{
// The plain videos: small, a second long.
constexpr std::uint32_t kVideoWidth = 64;
constexpr std::uint32_t kVideoHeight = 48;
constexpr std::uint32_t kVideoRate = 10;
constexpr std::uint32_t kVideoFrames = 10;

struct CompressedVideo
{
    const char* name;
    const char* container;
    const char* extension;
    std::uint32_t tint; // the sweep's colour, 0x00RRGGBB
    float tone;         // Hz
};
// Names are matched exactly, case included, against the title's list; one spelt differently there
// would also get a plain video.
constexpr CompressedVideo kCompressedVideos[] = {{"tamsor", "mpeg", ".mpg", 0xFF4020, 440.0f},
                                                 {"orvane", "avi", ".avi", 0x20A0FF, 660.0f}};
constexpr std::uint32_t kCompressedVideoFrames = 50; // 2 s at 25 a second
constexpr float kCompressedVideoLevel = 0.25f;

// A colour sweep in our own format, tinted by the video's place among the title's.
bool writePlainVideos(const std::string& root)
{
    std::uint32_t tint = 0;
    for (const char* video : gaFEScreenTitleScreenAI::kVideos)
    {
        if (isCompressedDemoTrack(video) || isCompressedDemoVideo(video))
        {
            // A skipped video still uses up its place, so the colours of the later ones don't
            // depend on which are compressed.
            ++tint;
            continue;
        }
        std::vector<std::vector<std::uint32_t>> frames;
        for (std::uint32_t f = 0; f < kVideoFrames; ++f)
        {
            std::vector<std::uint32_t>& frame = frames.emplace_back(kVideoWidth * kVideoHeight);
            for (std::uint32_t y = 0; y < kVideoHeight; ++y)
                for (std::uint32_t x = 0; x < kVideoWidth; ++x)
                    frame[y * kVideoWidth + x] = ((x * 4 + f * 20) & 0xFFu) << (8 * (tint % 3)) | (y * 5u);
        }
        ++tint;
        if (!writeDemoBytes(demoFoldedPath(root, "DataVideo/" + std::string(video) + ".avi"),
                            wsDsVideoFile::write(kVideoWidth, kVideoHeight, kVideoRate, frames)))
            return false;
    }
    return true;
}

// A sweep from black to the tint and back, with a tone.
bool writeCompressedVideos(const std::string& root)
{
    for (const CompressedVideo& look : kCompressedVideos)
    {
        // An .avi entry overwrites the old file by itself; under another extension the old .avi
        // would stay beside the new file.
        if (std::string_view(look.extension) != ".avi")
            removeEarlierDemoFile(root, "DataVideo/" + std::string(look.name), ".avi");
        dshowEncoder::Video video;
        video.container = look.container;
        video.width = kVideoWidth;
        video.height = kVideoHeight;
        for (std::uint32_t f = 0; f < kCompressedVideoFrames; ++f)
        {
            const std::uint32_t half = kCompressedVideoFrames / 2;
            // Multiplying before dividing keeps the steps: frame 10 gives 255 * 10 / 25 = 102,
            // frame 25 gives 255 and frame 49 gives 10.
            const std::uint32_t level = 255 * (f < half ? f : kCompressedVideoFrames - f) / half;
            std::uint32_t colour = 0;
            for (int shift : {0, 8, 16})
                colour |= (((look.tint >> shift) & 0xFFu) * level / 255) << shift;
            video.colours.push_back(colour);
        }
        video.tone = dshowEncoder::Tone{look.tone, float(kCompressedVideoFrames) / float(video.framesPerSecond),
                                        kCompressedVideoLevel};
        const std::vector<std::uint8_t> bytes = dshowEncoder::writeVideo(video);
        // Empty bytes mean the encoding failed, so no empty file is written.
        if (bytes.empty() ||
            !writeDemoBytes(demoFoldedPath(root, "DataVideo/" + std::string(look.name) + look.extension), bytes))
            return false;
    }
    return true;
}
} // namespace

bool isCompressedDemoVideo(std::string_view name)
{
    for (const CompressedVideo& video : kCompressedVideos)
        if (name == video.name)
            return true;
    return false;
}

bool writeDemoVideos(const std::string& root)
{
    return writePlainVideos(root) && writeCompressedVideos(root);
}
