/*
 * Builds media files in memory: a sine tone as MP3 or MP2, or single-colour pictures with an
 * optional tone as AVI or MPEG. Both entry points keep one order: open the output, add a track for
 * each stream, write the header, encode frames with rising timestamps, drain each encoder with a
 * null frame, then finish the file. A failed step gives an empty vector instead of a partial file.
 */
#include "platform/dshow/dshowEncoder.h"

#include "platform/dshow/dshowAv_local.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <numbers>
#include <string>

namespace
{
constexpr int kRate = 44100;
constexpr std::int64_t kSoundBitRate = 192000;
// Used when the encoder sets no frame size of its own, as PCM encoders do.
constexpr int kPcmFrameSamples = 1024;
constexpr int kVideoQuality = 2; // quantiser: flat colours come out close to exact
constexpr int kKeyFrameEvery = 5;

// One encoder and its stream in the output.
struct Track
{
    dshowAv::Codec codec;
    // Belongs to the output's format context; the track only points at it.
    AVStream* stream = nullptr;
};

// The caller's setUp fills in the codec before it is opened, and the flags here are added to those
// it set. The stream's parameters are copied only after opening, because opening can complete
// them. Must run before writeHeader, since it adds a stream.
bool openTrack(dshowAv::OutputFile& file, const AVCodec* encoder, Track& track,
               const std::function<void(AVCodecContext&)>& setUp)
{
    if (!encoder)
        return false;
    track.codec.reset(avcodec_alloc_context3(encoder));
    if (!track.codec)
        return false;
    AVCodecContext& codec = *track.codec;
    setUp(codec);
    codec.flags |= AV_CODEC_FLAG_BITEXACT;
    // Such containers keep the codec's headers once for the whole file, and the encoder has to
    // know that before it is opened.
    if (file.format()->oformat->flags & AVFMT_GLOBALHEADER)
        codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(&codec, encoder, nullptr) < 0)
        return false;
    track.stream = avformat_new_stream(file.format(), nullptr);
    if (!track.stream || avcodec_parameters_from_context(track.stream->codecpar, &codec) < 0)
        return false;
    track.stream->time_base = codec.time_base;
    return true;
}

// Sends a frame (null drains the encoder) and writes what comes out.
bool encode(dshowAv::OutputFile& file, Track& track, const AVFrame* frame)
{
    if (avcodec_send_frame(track.codec.get(), frame) < 0)
        return false;
    dshowAv::Packet packet(av_packet_alloc());
    if (!packet)
        return false;
    for (;;)
    {
        const int received = avcodec_receive_packet(track.codec.get(), packet.get());
        // EAGAIN means the encoder wants another frame, EOF that a null frame has drained it.
        // Reading until one of them leaves room for the next send.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        // The muxer may replace the stream's time base when the header is written. With a 1/90000
        // stream, sound timestamp 1152 in 1/44100 units becomes 2351.
        av_packet_rescale_ts(packet.get(), track.codec->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        if (av_interleaved_write_frame(file.format(), packet.get()) < 0)
            return false;
    }
}

// The order of this list decides, not the encoder's own. fillTone writes just these three layouts,
// so a format added here needs a case there.
AVSampleFormat pickSampleFormat(const AVCodec& encoder)
{
    for (const AVSampleFormat wanted : {AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_FLTP})
        for (const AVSampleFormat* format = encoder.sample_fmts; format && *format != AV_SAMPLE_FMT_NONE; ++format)
            if (*format == wanted)
                return wanted;
    return AV_SAMPLE_FMT_NONE;
}

bool openSound(dshowAv::OutputFile& file, const AVCodec* encoder, int channels, Track& track)
{
    if (!encoder || pickSampleFormat(*encoder) == AV_SAMPLE_FMT_NONE || channels < 1 || channels > 2)
        return false;
    return openTrack(file, encoder, track, [encoder, channels](AVCodecContext& codec) {
        codec.sample_fmt = pickSampleFormat(*encoder);
        codec.sample_rate = kRate;
        av_channel_layout_default(&codec.ch_layout, channels);
        codec.bit_rate = kSoundBitRate;
        // Timestamps of sound therefore count samples.
        codec.time_base = AVRational{1, kRate};
    });
}

// The tone's samples from `first` on, as many as the frame holds.
void fillTone(AVFrame& frame, const dshowEncoder::Tone& tone, std::int64_t first)
{
    // The phase comes from the absolute sample number, so the wave runs on without a click from
    // one frame to the next. At 441 Hz a cycle takes 100 samples, and at amplitude 1 sample 25 is
    // the peak, 32767.
    const double step = 2.0 * std::numbers::pi * double(tone.frequency) / kRate;
    for (int i = 0; i < frame.nb_samples; ++i)
    {
        const double value = double(tone.amplitude) * std::sin(step * double(first + i));
        const auto pcm = static_cast<std::int16_t>(std::lround(value * 32767.0));
        const int channels = frame.ch_layout.nb_channels;
        for (int channel = 0; channel < channels; ++channel)
            switch (frame.format)
            {
            case AV_SAMPLE_FMT_S16:
                // Interleaved: in stereo, the second channel of sample 3 is at index 3 * 2 + 1 =
                // 7. The planar formats below have a buffer for each channel.
                reinterpret_cast<std::int16_t*>(frame.data[0])[i * channels + channel] = pcm;
                break;
            case AV_SAMPLE_FMT_S16P:
                reinterpret_cast<std::int16_t*>(frame.data[channel])[i] = pcm;
                break;
            default:
                reinterpret_cast<float*>(frame.data[channel])[i] = static_cast<float>(value);
                break;
            }
    }
}

// Encodes the tone from sample `from` up to sample `to` (or its end).
bool writeToneUntil(dshowAv::OutputFile& file, Track& track, const dshowEncoder::Tone& tone, std::int64_t& from,
                    std::int64_t to)
{
    const auto total = static_cast<std::int64_t>(std::llround(double(tone.seconds) * kRate));
    to = std::min(to, total);
    const int frameSamples = track.codec->frame_size > 0 ? track.codec->frame_size : kPcmFrameSamples;
    dshowAv::Frame frame(av_frame_alloc());
    if (!frame)
        return false;
    // Only whole frames are written, so `from` may pass `to`, and the next call goes on from
    // there. With 1152-sample frames and `to` at 1764, two frames are written and `from` becomes
    // 2304. A one-second tone likewise takes 39 frames, 44928 samples, with the wave continuing to
    // the end of the last.
    while (from < to)
    {
        // Set again each round, because the unref below resets the fields and gives up the buffer,
        // which the encoder may still hold.
        frame->nb_samples = frameSamples;
        frame->format = track.codec->sample_fmt;
        frame->sample_rate = kRate;
        if (av_channel_layout_copy(&frame->ch_layout, &track.codec->ch_layout) < 0 ||
            av_frame_get_buffer(frame.get(), 0) < 0)
            return false;
        fillTone(*frame, tone, from);
        frame->pts = from;
        from += frameSamples;
        if (!encode(file, track, frame.get()))
            return false;
        av_frame_unref(frame.get());
    }
    return true;
}

// Falls back to MP2 without LAME, and may be null. writeTone picks the container from the id of
// the encoder it gets.
const AVCodec* mp3Encoder()
{
    if (const AVCodec* lame = avcodec_find_encoder_by_name("libmp3lame"))
        return lame;
    return avcodec_find_encoder(AV_CODEC_ID_MP2);
}
} // namespace

namespace dshowEncoder
{
std::vector<std::uint8_t> writeTone(const Tone& tone)
{
    dshowAv::quietLog();
    const AVCodec* encoder = mp3Encoder();
    dshowAv::OutputFile file;
    Track track;
    if (!encoder || !file.open(encoder->id == AV_CODEC_ID_MP3 ? "mp3" : "mp2") || !openSound(file, encoder, tone.channels, track) ||
        !dshowAv::writeHeader(file))
        return {};
    std::int64_t written = 0;
    if (!writeToneUntil(file, track, tone, written, INT64_MAX) || !encode(file, track, nullptr))
        return {};
    return file.finish();
}

std::vector<std::uint8_t> writeVideo(const Video& video)
{
    dshowAv::quietLog();
    // Any name other than "avi" gives an MPEG file.
    const bool avi = std::string(video.container) == "avi";
    const AVCodec* pictureEncoder = avcodec_find_encoder(avi ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG1VIDEO);
    const AVCodec* soundEncoder = avcodec_find_encoder(avi ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_MP2);
    const AVPixelFormat pixels = avi ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    dshowAv::OutputFile file;
    Track picture;
    Track sound;
    if (!file.open(avi ? "avi" : "mpeg") || video.width == 0 || video.height == 0 || video.framesPerSecond == 0)
        return {};
    const bool opened = openTrack(file, pictureEncoder, picture, [&](AVCodecContext& codec) {
        codec.width = static_cast<int>(video.width);
        codec.height = static_cast<int>(video.height);
        codec.pix_fmt = pixels;
        // One tick is one picture, so a picture's timestamp is its index.
        codec.time_base = AVRational{1, static_cast<int>(video.framesPerSecond)};
        codec.framerate = AVRational{static_cast<int>(video.framesPerSecond), 1};
        codec.gop_size = kKeyFrameEvery;
        // Without B-frames no picture waits for a later one.
        codec.max_b_frames = 0;
        // Fixed quality instead of a target bit rate: the quantiser is pinned by equal limits, and
        // global_quality takes it in lambda units.
        codec.flags |= AV_CODEC_FLAG_QSCALE;
        codec.global_quality = FF_QP2LAMBDA * kVideoQuality;
        codec.qmin = codec.qmax = kVideoQuality;
        codec.bit_rate = 0;
    });
    if (!opened || (video.tone && !openSound(file, soundEncoder, video.tone->channels, sound)) || !dshowAv::writeHeader(file))
        return {};

    dshowAv::Frame rgb(av_frame_alloc());
    dshowAv::Frame frame(av_frame_alloc());
    if (!rgb || !frame)
        return {};
    rgb->format = AV_PIX_FMT_RGB24;
    frame->format = pixels;
    rgb->width = frame->width = static_cast<int>(video.width);
    rgb->height = frame->height = static_cast<int>(video.height);
    if (av_frame_get_buffer(rgb.get(), 0) < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    // Both sides have the same size, so this only converts the pixel format.
    dshowAv::Scaler scaler(sws_getContext(rgb->width, rgb->height, AV_PIX_FMT_RGB24, frame->width, frame->height,
                                          pixels, SWS_POINT, nullptr, nullptr, nullptr));
    if (!scaler)
        return {};
    std::int64_t soundAt = 0;
    for (std::size_t index = 0; index < video.colours.size(); ++index)
    {
        const std::uint32_t colour = video.colours[index];
        for (int y = 0; y < rgb->height; ++y)
            for (int x = 0; x < rgb->width; ++x)
            {
                // Rows are stepped by linesize, which can exceed width * 3 because of alignment.
                std::uint8_t* pixel = rgb->data[0] + y * rgb->linesize[0] + x * 3;
                // The colour is 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
                pixel[0] = static_cast<std::uint8_t>(colour >> 16);
                pixel[1] = static_cast<std::uint8_t>(colour >> 8);
                pixel[2] = static_cast<std::uint8_t>(colour);
            }
        // The encoder may still hold the previous picture's buffer; this gives the frame a new one
        // in that case, so that picture is not overwritten.
        if (av_frame_make_writable(frame.get()) < 0 ||
            sws_scale(scaler.get(), rgb->data, rgb->linesize, 0, rgb->height, frame->data, frame->linesize) < 0)
            return {};
        frame->pts = static_cast<std::int64_t>(index);
        if (!encode(file, picture, frame.get()))
            return {};
        // The sound up to the end of this frame, so the two stay interleaved.
        const std::int64_t until = static_cast<std::int64_t>(index + 1) * kRate / video.framesPerSecond;
        // The limit is computed from the index, so rounding does not add up: at 24 pictures a
        // second it is 1837, then 3675. When earlier whole frames already reach past it, nothing
        // is written this time.
        if (video.tone && !writeToneUntil(file, sound, *video.tone, soundAt, until))
            return {};
    }
    // A tone longer than the pictures is written out to its end.
    if (video.tone && !writeToneUntil(file, sound, *video.tone, soundAt, INT64_MAX))
        return {};
    // Encoders may hold back packets, which have to be written before finish adds the trailer.
    if (!encode(file, picture, nullptr) || (video.tone && !encode(file, sound, nullptr)))
        return {};
    return file.finish();
}
} // namespace dshowEncoder
