// A video's bytes as the media graph reads them (our own format, or AVI,
// MPEG and QuickTime through the platform's decoder), and the first frames
// decoded as they would stream: a video or none, never a crash, a hang or an
// allocation beyond the decoder's limits.
#include "core/tests/enFuzzSeeds.h"
#include "media/sound/wsDsMediaReader.h"
#include "platform/dshow/dshowEncoder.h"

namespace
{
constexpr int kFramesTried = 8;
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const char* container : {"mpeg", "avi"})
    {
        dshowEncoder::Video video;
        video.container = container;
        video.width = 32;
        video.height = 16;
        video.colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        video.tone = dshowEncoder::Tone{440.0f, 0.16f, 0.5f};
        seeds.push_back(dshowEncoder::writeVideo(video));
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = wsDsMediaReader::parse(std::vector<std::uint8_t>(data, data + size));
    if (!file || !file->openFrames)
        return 0;
    const std::unique_ptr<dshowFrameDecoder> frames = file->openFrames();
    std::vector<std::uint8_t> frame;
    for (int i = 0; frames && i < kFramesTried && frames->next(frame); ++i)
        if (frame.size() != file->frameBytes())
            __builtin_trap(); // the graph hands frames of exactly this size on
    return 0;
}
