#include "platform/dshow/dshowDecoder.h"

#include "platform/dshow/dshowAv_local.h"
#include "platform/dsound/dsTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int kOutputChannels = 2;
constexpr int kOutputRate = 44100;
constexpr int kOutputFrameBytes = 4; // 16-bit stereo
constexpr std::size_t kMaxSoundBytes = std::size_t(dshowDecoder::kMaxSoundSeconds) * kOutputRate * kOutputFrameBytes;
constexpr int kMinInputRate = 1000;
constexpr int kMaxInputRate = 384000;
constexpr int kMaxInputChannels = 8;
constexpr std::uint32_t kDefaultFramesPerSecond = 25;
// A demuxer that keeps handing out packets that decode to nothing is cut
// off: every packet costs at least a few bytes of a file that fits in memory.
constexpr std::uint64_t kMaxPackets = 4'000'000;

dsWaveFormat mixerFormat()
{
    dsWaveFormat format;
    format.formatTag = kDsFormatPcm;
    format.channels = kOutputChannels;
    format.samplesPerSecond = kOutputRate;
    format.averageBytesPerSecond = kOutputRate * kOutputFrameBytes;
    format.blockAlign = kOutputFrameBytes;
    format.bitsPerSample = 16;
    return format;
}

// A decoder of one stream of an open container, or none.
dshowAv::Codec openCodec(AVFormatContext* format, AVMediaType type, int& streamIndex)
{
    const AVCodec* codec = nullptr;
    streamIndex = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec)
        return nullptr;
    dshowAv::Codec context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), format->streams[streamIndex]->codecpar) < 0)
        return nullptr;
    context->thread_count = 1;
    context->max_pixels = std::int64_t(dshowDecoder::kMaxSide) * dshowDecoder::kMaxSide;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

// Reads packets of the stream into the decoder until it gives a frame;
// false at the end of the file (once the decoder is drained) or on an error.
// A packet the decoder refuses as invalid is skipped; a pump that watches
// for damage also skips frames the decoder flags as damaged, and counts both.
class FramePump
{
public:
    FramePump(AVFormatContext* format, AVCodecContext* codec, int stream, bool watchDamage = false)
        : m_format(format), m_codec(codec), m_stream(stream), m_packet(av_packet_alloc()), m_watchDamage(watchDamage)
    {
    }

    bool next(AVFrame* frame)
    {
        if (!m_packet)
            return false;
        for (;;)
        {
            const int received = avcodec_receive_frame(m_codec, frame);
            if (received == 0 && m_watchDamage && frame->decode_error_flags != 0)
            {
                ++m_damaged;
                av_frame_unref(frame);
                continue;
            }
            if (received == 0)
                return true;
            if (received != AVERROR(EAGAIN) || m_drained)
                return false;
            if (++m_packets > kMaxPackets)
                return false;
            const int read = av_read_frame(m_format, m_packet.get());
            if (read < 0)
            {
                // The end: what the decoder still holds comes out.
                m_drained = true;
                if (avcodec_send_packet(m_codec, nullptr) < 0)
                    return false;
                continue;
            }
            const bool ours = m_packet->stream_index == m_stream;
            const int sent = ours ? avcodec_send_packet(m_codec, m_packet.get()) : 0;
            av_packet_unref(m_packet.get());
            m_damaged += sent == AVERROR_INVALIDDATA ? 1 : 0;
            if (sent < 0 && sent != AVERROR_INVALIDDATA)
                return false;
        }
    }

    // Packets and frames left out as damaged.
    std::uint64_t damaged() const { return m_damaged; }

private:
    AVFormatContext* m_format;
    AVCodecContext* m_codec;
    int m_stream;
    dshowAv::Packet m_packet;
    std::uint64_t m_packets = 0;
    std::uint64_t m_damaged = 0;
    bool m_drained = false;
    bool m_watchDamage;
};

// The sound's format as a resampler was made for it.
struct SoundFormat
{
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
    int rate = 0;
    AVChannelLayout layout{};

    SoundFormat() = default;
    SoundFormat(const SoundFormat&) = delete;
    SoundFormat& operator=(const SoundFormat&) = delete;
    ~SoundFormat() { av_channel_layout_uninit(&layout); }

    bool playable() const
    {
        return rate >= kMinInputRate && rate <= kMaxInputRate && layout.nb_channels >= 1 &&
               layout.nb_channels <= kMaxInputChannels && sampleFormat != AV_SAMPLE_FMT_NONE;
    }
    bool matches(const AVFrame& frame) const
    {
        return frame.format == sampleFormat && frame.sample_rate == rate &&
               av_channel_layout_compare(&frame.ch_layout, &layout) == 0;
    }
    // Takes the format of a frame (or of the decoder, before the first one);
    // an unordered layout becomes the default one of its channel count.
    bool take(int format, int sampleRate, const AVChannelLayout& channels)
    {
        av_channel_layout_uninit(&layout);
        sampleFormat = AVSampleFormat(format);
        rate = sampleRate;
        const int copied = channels.order == AV_CHANNEL_ORDER_UNSPEC
                               ? (av_channel_layout_default(&layout, channels.nb_channels), 0)
                               : av_channel_layout_copy(&layout, &channels);
        return copied >= 0 && playable();
    }
};

// A resampler from the format to the mixer's, or none.
dshowAv::Resampler makeResampler(const SoundFormat& in)
{
    AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* raw = nullptr;
    AVChannelLayout inLayout = in.layout; // the call takes it unconst, and only reads it
    const int made = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, kOutputRate, &inLayout,
                                         in.sampleFormat, in.rate, 0, nullptr);
    dshowAv::Resampler resampler(raw);
    if (made < 0 || !resampler || swr_init(resampler.get()) < 0)
        return nullptr;
    return resampler;
}

// The stream's sound in the mixer's format, cut at the limit, and whether a
// damaged stretch was left out; empty when there is none or it cannot be
// decoded. Frames may change their format (a joined-stereo MP3 with mono
// parts, a video's sound track): the resampler is made again for each new one.
std::vector<std::uint8_t> decodeSound(std::span<const std::uint8_t> bytes, bool& damaged)
{
    damaged = false;
    dshowAv::InputFile input;
    if (!input.open(bytes))
        return {};
    int stream = -1;
    dshowAv::Codec codec = openCodec(input.format(), AVMEDIA_TYPE_AUDIO, stream);
    SoundFormat format;
    if (!codec || !format.take(codec->sample_fmt, codec->sample_rate, codec->ch_layout))
        return {};
    dshowAv::Resampler resampler = makeResampler(format);
    if (!resampler)
        return {};

    std::vector<std::uint8_t> sound;
    FramePump pump(input.format(), codec.get(), stream, true);
    dshowAv::Frame frame(av_frame_alloc());
    // Converts the frame (or, with none, what the resampler still holds).
    auto convert = [&](const AVFrame* in) {
        const int inSamples = in ? in->nb_samples : 0;
        const int room = swr_get_out_samples(resampler.get(), inSamples);
        if (room <= 0)
            return true;
        const std::size_t at = sound.size();
        const std::size_t wanted = std::size_t(room) * kOutputFrameBytes;
        if (at + wanted > kMaxSoundBytes + wanted)
            return false;
        sound.resize(at + wanted);
        std::uint8_t* out = sound.data() + at;
        const int converted = swr_convert(resampler.get(), &out, room,
                                          in ? const_cast<const std::uint8_t**>(in->extended_data) : nullptr,
                                          inSamples);
        sound.resize(at + std::size_t(std::max(converted, 0)) * kOutputFrameBytes);
        return converted >= 0 && sound.size() < kMaxSoundBytes;
    };
    // A frame of another format: what the old resampler holds comes out
    // first, then a new one takes the frame's format.
    auto follow = [&](const AVFrame& in) {
        if (format.matches(in))
            return true;
        if (!convert(nullptr) || !format.take(in.format, in.sample_rate, in.ch_layout))
            return false;
        resampler = makeResampler(format);
        return resampler != nullptr;
    };
    bool more = true;
    while (more && frame && pump.next(frame.get()))
    {
        more = follow(*frame) && convert(frame.get());
        av_frame_unref(frame.get());
    }
    if (resampler)
        convert(nullptr);
    damaged = pump.damaged() > 0;
    sound.resize(std::min(sound.size(), kMaxSoundBytes));
    return sound;
}

std::uint32_t framesPerSecondOf(const AVStream& stream)
{
    for (const AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate})
        if (rate.num > 0 && rate.den > 0)
        {
            const double fps = std::round(av_q2d(rate));
            if (fps >= 1.0 && fps <= dshowDecoder::kMaxFramesPerSecond)
                return static_cast<std::uint32_t>(fps);
        }
    return kDefaultFramesPerSecond;
}

// Decodes a video's pictures from its own reading of the bytes, each
// converted to the frame layout at the size the video began with.
class VideoFrames final : public dshowFrameDecoder
{
public:
    explicit VideoFrames(std::shared_ptr<const std::vector<std::uint8_t>> bytes) : m_bytes(std::move(bytes)) {}

    bool open()
    {
        if (!m_input.open(*m_bytes))
            return false;
        m_codec = openCodec(m_input.format(), AVMEDIA_TYPE_VIDEO, m_stream);
        if (!m_codec || m_codec->width <= 0 || m_codec->height <= 0 ||
            std::uint32_t(m_codec->width) > dshowDecoder::kMaxSide ||
            std::uint32_t(m_codec->height) > dshowDecoder::kMaxSide)
            return false;
        m_width = m_codec->width;
        m_height = m_codec->height;
        m_framesPerSecond = framesPerSecondOf(*m_input.format()->streams[m_stream]);
        m_frame.reset(av_frame_alloc());
        m_pump = std::make_unique<FramePump>(m_input.format(), m_codec.get(), m_stream);
        return m_frame != nullptr;
    }

    bool next(std::vector<std::uint8_t>& out) override
    {
        if (!m_pump || !m_pump->next(m_frame.get()))
            return false;
        const bool converted = convert(out);
        av_frame_unref(m_frame.get());
        return converted;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint32_t framesPerSecond() const { return m_framesPerSecond; }

private:
    bool convert(std::vector<std::uint8_t>& out)
    {
        const AVFrame& in = *m_frame;
        if (in.width <= 0 || in.height <= 0 || std::uint32_t(in.width) > dshowDecoder::kMaxSide ||
            std::uint32_t(in.height) > dshowDecoder::kMaxSide)
            return false;
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), in.width, in.height, AVPixelFormat(in.format),
                                            m_width, m_height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr,
                                            nullptr));
        if (!m_scaler)
            return false;
        const int rowBytes = m_width * 3;
        m_rows.resize(std::size_t(rowBytes) * std::size_t(m_height));
        std::uint8_t* destination[4] = {m_rows.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {rowBytes, 0, 0, 0};
        if (sws_scale(m_scaler.get(), in.data, in.linesize, 0, in.height, destination, strides) != m_height)
            return false;
        // Bottom row first, rows padded to 4 bytes.
        const std::size_t pitch = (std::size_t(rowBytes) + 3) & ~std::size_t(3);
        out.assign(pitch * std::size_t(m_height), 0);
        for (int row = 0; row < m_height; ++row)
            std::memcpy(out.data() + pitch * std::size_t(m_height - 1 - row),
                        m_rows.data() + std::size_t(rowBytes) * std::size_t(row), std::size_t(rowBytes));
        return true;
    }

    std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
    dshowAv::InputFile m_input;
    dshowAv::Codec m_codec;
    dshowAv::Frame m_frame;
    dshowAv::Scaler m_scaler;
    std::unique_ptr<FramePump> m_pump;
    std::vector<std::uint8_t> m_rows;
    int m_stream = -1;
    int m_width = 0;
    int m_height = 0;
    std::uint32_t m_framesPerSecond = kDefaultFramesPerSecond;
};

bool hasVideo(std::span<const std::uint8_t> bytes)
{
    dshowAv::InputFile input;
    if (!input.open(bytes))
        return false;
    return av_find_best_stream(input.format(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) >= 0;
}
} // namespace

namespace dshowDecoder
{
std::shared_ptr<const dshowMediaFile> decode(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
{
    if (!bytes || bytes->empty())
        return nullptr;
    auto file = std::make_shared<dshowMediaFile>();
    file->format = mixerFormat();
    if (!hasVideo(*bytes))
    {
        file->kind = dshowMediaFile::Kind::audio;
        file->samples = decodeSound(*bytes, file->damaged);
        return file->samples.empty() ? nullptr : file;
    }
    // A video whose first picture cannot be decoded is refused here, so the
    // player hears of the failure before it starts.
    VideoFrames first(bytes);
    std::vector<std::uint8_t> frame;
    if (!first.open() || !first.next(frame))
        return nullptr;
    file->kind = dshowMediaFile::Kind::video;
    file->width = static_cast<std::uint32_t>(first.width());
    file->height = static_cast<std::uint32_t>(first.height());
    file->framesPerSecond = first.framesPerSecond();
    file->frameCount = file->framesPerSecond * kMaxVideoSeconds;
    file->samples = decodeSound(*bytes, file->damaged);
    file->openFrames = [bytes]() -> std::unique_ptr<dshowFrameDecoder> {
        auto frames = std::make_unique<VideoFrames>(bytes);
        if (!frames->open())
            return nullptr;
        return frames;
    };
    return file;
}
} // namespace dshowDecoder
