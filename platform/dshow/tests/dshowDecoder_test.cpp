#include "platform/dshow/dshowDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/dshow/dshowEncoder.h"

namespace
{
using Bytes = std::vector<std::uint8_t>;

std::shared_ptr<const dshowMediaFile> decodeBytes(const Bytes& bytes)
{
    return dshowDecoder::decode(std::make_shared<const Bytes>(bytes));
}

// Left-channel samples of 16-bit stereo PCM.
std::vector<std::int16_t> leftChannel(const std::vector<std::uint8_t>& pcm)
{
    std::vector<std::int16_t> left(pcm.size() / 4);
    for (std::size_t i = 0; i < left.size(); ++i)
        std::memcpy(&left[i], pcm.data() + i * 4, 2);
    return left;
}

// Frequency from rising zero crossings over the middle of the sound, away
// from the encoder's start-up and end.
double toneFrequency(const std::vector<std::int16_t>& samples)
{
    const std::size_t from = samples.size() / 5;
    const std::size_t to = samples.size() - samples.size() / 5;
    int rising = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++rising;
    return rising * 44100.0 / double(to - from);
}

int peak(const std::vector<std::int16_t>& samples)
{
    int top = 0;
    for (std::size_t i = samples.size() / 5; i < samples.size() - samples.size() / 5; ++i)
        top = std::max(top, std::abs(int(samples[i])));
    return top;
}

// A frame's pixel (x, y counted from the top) as 0x00RRGGBB.
std::uint32_t pixelAt(const dshowMediaFile& file, const std::vector<std::uint8_t>& frame, std::uint32_t x,
                      std::uint32_t y)
{
    const std::uint8_t* bgr = frame.data() + std::size_t(file.height - 1 - y) * file.pitch() + x * 3;
    return std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
}

bool closeColour(std::uint32_t got, std::uint32_t wanted)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((got >> shift) & 0xFF) - int((wanted >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

dshowEncoder::Video colourVideo(const char* container)
{
    dshowEncoder::Video video;
    video.container = container;
    for (const std::uint32_t colour : {kRed, kGreen, kBlue})
        video.colours.insert(video.colours.end(), 4, colour);
    video.tone = dshowEncoder::Tone{660.0f, 0.48f, 0.5f};
    return video;
}
} // namespace

TEST(dshowDecoderTest, CompressedToneComesOutAtTheMixersRateWithItsPitchAndLevel)
{
    const Bytes mp3 = dshowEncoder::writeTone({440.0f, 1.0f, 0.5f});
    ASSERT_FALSE(mp3.empty());
    const auto file = decodeBytes(mp3);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, dshowMediaFile::Kind::audio);
    EXPECT_EQ(file->format.samplesPerSecond, 44100u);
    EXPECT_EQ(file->format.channels, 2);
    EXPECT_EQ(file->format.bitsPerSample, 16);
    const std::vector<std::int16_t> left = leftChannel(file->samples);
    EXPECT_NEAR(double(left.size()), 44100.0, 4410.0);
    EXPECT_NEAR(toneFrequency(left), 440.0, 5.0);
    EXPECT_NEAR(peak(left), 16384, 1700);
}

TEST(dshowDecoderTest, VideosGiveTheirColoursInOrderAndTheirSound)
{
    for (const char* container : {"mpeg", "avi"})
    {
        SCOPED_TRACE(container);
        const Bytes bytes = dshowEncoder::writeVideo(colourVideo(container));
        ASSERT_FALSE(bytes.empty());
        const auto file = decodeBytes(bytes);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->kind, dshowMediaFile::Kind::video);
        EXPECT_EQ(file->width, 64u);
        EXPECT_EQ(file->height, 48u);
        EXPECT_EQ(file->framesPerSecond, 25u);
        ASSERT_TRUE(file->openFrames);
        std::unique_ptr<dshowFrameDecoder> frames = file->openFrames();
        ASSERT_TRUE(frames);
        std::vector<std::uint32_t> centres;
        std::vector<std::uint8_t> frame;
        while (centres.size() < 100 && frames->next(frame))
        {
            ASSERT_EQ(frame.size(), file->frameBytes());
            centres.push_back(pixelAt(*file, frame, 32, 24));
        }
        ASSERT_EQ(centres.size(), 12u);
        for (std::size_t i = 0; i < centres.size(); ++i)
            EXPECT_TRUE(closeColour(centres[i], i < 4 ? kRed : i < 8 ? kGreen : kBlue))
                << "frame " << i << ": " << std::hex << centres[i];
        const std::vector<std::int16_t> left = leftChannel(file->samples);
        EXPECT_NEAR(double(left.size()), 0.48 * 44100.0, 0.1 * 44100.0);
        EXPECT_NEAR(toneFrequency(left), 660.0, 8.0);
    }
}

TEST(dshowDecoderTest, BrokenOrOversizedFilesGiveNothingOrStopEarly)
{
    const Bytes mpeg = dshowEncoder::writeVideo(colourVideo("mpeg"));
    dshowEncoder::Video wide = colourVideo("avi");
    wide.width = dshowDecoder::kMaxSide + 16;
    wide.height = 16;
    wide.colours.resize(1);
    const Bytes tooWide = dshowEncoder::writeVideo(wide);
    ASSERT_FALSE(tooWide.empty());
    Bytes noise(5000);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 7919 >> 3);

    EXPECT_FALSE(decodeBytes({})) << "empty";
    EXPECT_FALSE(decodeBytes(noise)) << "noise";
    EXPECT_FALSE(decodeBytes(tooWide)) << "a picture wider than the limit";
    EXPECT_FALSE(decodeBytes(Bytes(mpeg.begin(), mpeg.begin() + 40))) << "only the start of the header";

    // Cut anywhere: what decodes plays, then the video ends.
    for (const char* container : {"mpeg", "avi"})
    {
        const Bytes whole = dshowEncoder::writeVideo(colourVideo(container));
        for (const std::size_t parts : {4u, 2u})
        {
            SCOPED_TRACE(std::string(container) + " cut to 1/" + std::to_string(parts));
            const auto cut = decodeBytes(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / parts)));
            if (!cut)
                continue;
            std::unique_ptr<dshowFrameDecoder> frames = cut->openFrames();
            ASSERT_TRUE(frames);
            std::vector<std::uint8_t> frame;
            int count = 0;
            while (count < 100 && frames->next(frame))
                ++count;
            EXPECT_LE(count, 12);
        }
    }
}
