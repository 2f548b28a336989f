/*
 * Checks the decoder against sounds and videos that the encoder writes in memory, so no media
 * files are needed. Since the coding is lossy, results are measured and compared within
 * tolerances: pitch by zero crossings, level by the peak, and pictures by the colour of one pixel.
 * The later tests feed in cut, joined and noisy bytes, where the decoder must refuse the input,
 * end early or leave out the bad stretch.
 */
#include "platform/dshow/dshowDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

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
    // One stereo frame is 4 bytes, two samples of 2 bytes each, so the left sample of frame i
    // starts at byte i * 4.
    std::vector<std::int16_t> left(pcm.size() / 4);
    for (std::size_t i = 0; i < left.size(); ++i)
        std::memcpy(&left[i], pcm.data() + i * 4, 2);
    return left;
}

// Frequency from rising zero crossings over the middle of the sound, away
// from the encoder's start-up and end.
double toneFrequency(const std::vector<std::int16_t>& samples)
{
    // One second of sound is 44100 samples, so samples 8820 to 35280 are examined, 0.6 s. A 440 Hz
    // tone rises through zero about 264 times there, and 264 * 44100 / 26460 = 440. One crossing
    // more or less moves the result by about 1.7 Hz, which the callers' tolerances must allow for.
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
    // Skips the same fifth at each end as toneFrequency, so start-up overshoot does not count as
    // the level.
    for (std::size_t i = samples.size() / 5; i < samples.size() - samples.size() / 5; ++i)
        top = std::max(top, std::abs(int(samples[i])));
    return top;
}

// A frame's pixel (x, y counted from the top) as 0x00RRGGBB.
std::uint32_t pixelAt(const dshowMediaFile& file, const std::vector<std::uint8_t>& frame, std::uint32_t x,
                      std::uint32_t y)
{
    // Rows are stored bottom first: in a picture 48 high, y = 24 lies in stored row 48 - 1 - 24 =
    // 23. Rows are stepped by pitch(), not by width * 3, because of their padding.
    const std::uint8_t* bgr = frame.data() + std::size_t(file.height - 1 - y) * file.pitch() + x * 3;
    return std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
}

bool closeColour(std::uint32_t got, std::uint32_t wanted)
{
    // Each channel is compared by itself and may be off by 24 of 255, as lossy coding shifts
    // colours a little.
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
    // Four frames of each colour make 12 frames, which at 25 a second last 0.48 s, the same as the
    // tone below.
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
    // Compression may add or drop some samples at the ends, so a tenth of a second either way is
    // accepted.
    EXPECT_NEAR(double(left.size()), 44100.0, 4410.0);
    EXPECT_NEAR(toneFrequency(left), 440.0, 5.0);
    // The tone is written at half of full scale, and half of 32768 is 16384.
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
        // The limit of 100 ends the loop even if the decoder never reports the video's end; the
        // count check below then fails.
        while (centres.size() < 100 && frames->next(frame))
        {
            ASSERT_EQ(frame.size(), file->frameBytes());
            // The middle of the 64 by 48 picture, well away from its edges.
            centres.push_back(pixelAt(*file, frame, 32, 24));
        }
        // Must stay fatal and ahead of the loop: the colour expected for a frame depends on there
        // being exactly 12.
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
    // Just the width breaks the limit; the height is small and one frame is kept, so the file
    // stays cheap to write.
    wide.width = dshowDecoder::kMaxSide + 16;
    wide.height = 16;
    wide.colours.resize(1);
    const Bytes tooWide = dshowEncoder::writeVideo(wide);
    ASSERT_FALSE(tooWide.empty());
    Bytes noise(5000);
    // The product is taken before the shift, and its low byte is kept. The pattern is the same on
    // each run.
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
        // A quarter and a half of the file, so the cut falls at two different depths in the
        // stream.
        for (const std::size_t parts : {4u, 2u})
        {
            SCOPED_TRACE(std::string(container) + " cut to 1/" + std::to_string(parts));
            const auto cut = decodeBytes(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / parts)));
            // A cut file may be refused outright or decoded in part; both outcomes are accepted.
            if (!cut)
                continue;
            std::unique_ptr<dshowFrameDecoder> frames = cut->openFrames();
            ASSERT_TRUE(frames);
            std::vector<std::uint8_t> frame;
            int count = 0;
            while (count < 100 && frames->next(frame))
                ++count;
            // The whole video has 12 frames, so a cut one must not give more.
            EXPECT_LE(count, 12);
        }
    }
}

namespace
{
Bytes joined(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Rising zero crossings per second over the frames [from, to) of the left channel.
double frequencyBetween(const std::vector<std::int16_t>& left, std::size_t from, std::size_t to)
{
    // toneFrequency drops a fifth at each end of this range again, which keeps the joins between
    // parts out of the measurement. A part of 22050 samples leaves 13230, or 0.3 s, where one
    // crossing counts for about 3.3 Hz. The end is clamped to the sound's length, but from must
    // already lie within it.
    return toneFrequency(std::vector<std::int16_t>(left.begin() + std::ptrdiff_t(from),
                                                   left.begin() + std::ptrdiff_t(std::min(to, left.size()))));
}
} // namespace

// A sound whose channel count changes between frames (a joined-stereo MP3
// with a mono stretch, a video's MP2 track) plays whole: each format gets a
// resampler of its own, never the one made for the frames before.
TEST(dshowDecoderTest, SoundWhoseChannelCountChangesPlaysEveryPartAtItsPitch)
{
    // The last value is the channel count. The two tones are an octave apart, so a missing or
    // misplaced part is wrong by 440 Hz, far beyond the tolerance of 12.
    const Bytes stereo = dshowEncoder::writeTone({440.0f, 0.5f, 0.5f, 2});
    const Bytes mono = dshowEncoder::writeTone({880.0f, 0.5f, 0.5f, 1});
    ASSERT_FALSE(stereo.empty());
    ASSERT_FALSE(mono.empty());
    dshowEncoder::Video stereoVideo = colourVideo("mpeg");
    dshowEncoder::Video monoVideo = colourVideo("mpeg");
    monoVideo.tone = dshowEncoder::Tone{880.0f, 0.48f, 0.5f, 1};
    // Replaces the 660 Hz of colourVideo, so the video case expects the same two pitches as the
    // others.
    stereoVideo.tone->frequency = 440.0f;
    struct Case
    {
        const char* edge;
        Bytes bytes;
        double partSeconds;
    };
    const Case cases[] = {
        {"stereo, then mono", joined({stereo, mono}), 0.5},
        {"mono, then stereo, then mono", joined({mono, stereo, mono}), 0.5},
        {"a video's sound, stereo then mono", joined({dshowEncoder::writeVideo(stereoVideo),
                                                     dshowEncoder::writeVideo(monoVideo)}), 0.48},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        const auto file = decodeBytes(c.bytes);
        ASSERT_TRUE(file);
        const std::vector<std::int16_t> left = leftChannel(file->samples);
        const auto part = std::size_t(c.partSeconds * 44100.0);
        // For parts of 22050 samples this asks for at least 44100 - 4410 = 39690, leaving room for
        // samples lost at the joins. It also keeps the start of the second range inside the sound.
        ASSERT_GE(left.size(), part * 2 - part / 5) << "the second part plays too";
        // The label decides which pitch is expected first, so a new case that starts with mono
        // must have a label starting with that word.
        const bool monoFirst = std::string(c.edge).starts_with("mono");
        EXPECT_NEAR(frequencyBetween(left, 0, part), monoFirst ? 880.0 : 440.0, 12.0);
        EXPECT_NEAR(frequencyBetween(left, part, 2 * part), monoFirst ? 440.0 : 880.0, 12.0);
    }
}

// Good frames followed by bytes that are no sound: the good part plays, the
// damaged stretch is left out and the file says so; nothing of the noise
// reaches the mixer.
TEST(dshowDecoderTest, DamagedStretchesAreLeftOutAndTold)
{
    constexpr std::size_t kMp3FrameBytes = 1152 * 4; // one frame of 16-bit stereo
    const Bytes good = dshowEncoder::writeTone({440.0f, 0.3f, 0.5f});
    ASSERT_FALSE(good.empty());
    const auto clean = decodeBytes(good);
    ASSERT_TRUE(clean);
    // The undamaged sound must not be reported as damaged, and its length is the measure for the
    // noisy files below.
    EXPECT_FALSE(clean->damaged);
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u})
    {
        SCOPED_TRACE(seed);
        Bytes bytes = good;
        // Fixed seeds give the same noise on each run, so a failure can be repeated from the seed
        // in the trace.
        std::mt19937 random(seed);
        for (int i = 0; i < 20000; ++i)
            bytes.push_back(static_cast<std::uint8_t>(random()));
        const auto file = decodeBytes(bytes);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->damaged);
        // Allows one frame of 4608 bytes over the clean length, for a frame decoded across the
        // join.
        EXPECT_LE(file->samples.size(), clean->samples.size() + kMp3FrameBytes) << "no noise after the good part";
        // The last good frames may be lost with the noise, so four fifths of the clean length is
        // enough.
        EXPECT_GE(file->samples.size(), clean->samples.size() * 8 / 10) << "the good part plays";
    }
}
