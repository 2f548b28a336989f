#pragma once
// What the decoder and the encoder share of FFmpeg's libraries: owners that
// free its objects, and containers read from and written to memory, so no
// FFmpeg call ever opens a file or a network stream by itself.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace dshowAv
{
struct CodecFree
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerFree
{
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct ScalerFree
{
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Resampler = std::unique_ptr<SwrContext, ResamplerFree>;
using Scaler = std::unique_ptr<SwsContext, ScalerFree>;

// FFmpeg's own messages go nowhere: a failure is reported by its caller.
void quietLog();

// A container read from bytes in memory (not copied: they must outlive it).
class InputFile
{
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Only the containers and codecs the game's media come in are tried.
    bool open(std::span<const std::uint8_t> bytes);
    AVFormatContext* format() const { return m_format; }

private:
    static int read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
};

// A container written into bytes in memory.
class OutputFile
{
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open(const char* container);
    AVFormatContext* format() const { return m_format; }
    // The trailer written and the bytes handed over.
    std::vector<std::uint8_t> finish();

private:
    static int write(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    bool m_headerWritten = false;

    friend bool writeHeader(OutputFile& file);
};

bool writeHeader(OutputFile& file);
} // namespace dshowAv
