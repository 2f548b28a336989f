#pragma once
// What a media file holds once read, and the seam through which the graph
// reads it: the engine's own readers (data folders, archive, bounded parsers)
// live above the platform and install themselves here. Without a reader
// every file fails to render.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dsound/dsTypes.h"

// Hands out a compressed video's frames one by one as it decodes them, in
// the media file's frame layout; false at the end of the video or at the
// first frame it cannot decode.
class dshowFrameDecoder
{
public:
    virtual ~dshowFrameDecoder() = default;
    virtual bool next(std::vector<std::uint8_t>& frame) = 0;
};

struct dshowMediaFile
{
    enum class Kind
    {
        audio,
        video,
    };
    Kind kind = Kind::audio;

    // Audio: PCM samples in the format.
    dsWaveFormat format;
    std::vector<std::uint8_t> samples;
    // Damaged stretches of the file's sound were left out of samples.
    bool damaged = false;

    // Video: frames of RGB24 rows, each row pitch bytes, the bottom row first
    // (as uncompressed RGB video is laid out), held whole in frames or, for a
    // compressed video, decoded as they stream from decoders that openFrames
    // makes (frameCount then bounds a video that does not end sooner). A
    // video's own sound track, if any, is in format and samples.
    std::uint32_t width = 0;  // pixels
    std::uint32_t height = 0; // pixels
    std::uint32_t framesPerSecond = 0;
    std::uint32_t frameCount = 0;
    std::vector<std::uint8_t> frames;
    std::function<std::unique_ptr<dshowFrameDecoder>()> openFrames;

    std::uint32_t pitch() const { return (width * 3 + 3) & ~3u; }
    std::size_t frameBytes() const { return std::size_t(pitch()) * height; }
};

class dshowFileReader
{
public:
    virtual ~dshowFileReader() = default;
    // The file at a game path, or null when it is missing or not a kind we play.
    virtual std::shared_ptr<const dshowMediaFile> read(const std::string& path) = 0;
};

// Installs the reader (not owned; it must outlive its use); null removes it.
void dshowSetFileReader(dshowFileReader* reader);
dshowFileReader* dshowCurrentFileReader();
