/*
 * Lets FFmpeg work on memory in place of files: InputFile feeds it from a span of bytes, and
 * OutputFile gathers what a muxer writes into a vector. Both register callbacks that get the
 * object back through the opaque pointer and share m_at as the current position, so an object must
 * keep its address once opened. Output goes through open, writeHeader and finish, in that order.
 */
#include "platform/dshow/dshowAv_local.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace dshowAv
{
namespace
{
constexpr int kIoBufferBytes = 4096;
// The containers music and videos come in: wave, MPEG audio, AVI, MPEG
// programme and elementary streams, QuickTime and its MPEG-4 family.
constexpr const char* kFormats = "wav,mp3,avi,mpeg,mpegvideo,mov,mp4,m4a,3gp,3g2,mj2";
// Their usual sound and picture codecs.
constexpr const char* kCodecs =
    "pcm_u8,pcm_s16le,pcm_s16be,pcm_s24le,pcm_s32le,pcm_f32le,pcm_mulaw,pcm_alaw,adpcm_ms,adpcm_ima_wav,"
    "adpcm_ima_qt,mp1,mp1float,mp2,mp2float,mp3,mp3float,aac,"
    "mpeg1video,mpeg2video,mpeg4,msmpeg4v1,msmpeg4v2,msmpeg4,h263,h264,mjpeg,rawvideo,cinepak,msvideo1,"
    "msrle,svq1,svq3,qtrle,png";
// 1,048,576 bytes, the bound on what FFmpeg reads to work out the format and its streams.
constexpr std::int64_t kProbeBytes = 1 << 20;
} // namespace

// The log level is global to FFmpeg, so it is set once, by whichever open comes first.
void quietLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// The format context goes first because it still points at m_io. With custom I/O, closing it
// leaves m_io alone, and freeing m_io leaves its buffer alone, so each has a step of its own.
InputFile::~InputFile()
{
    avformat_close_input(&m_format);
    // Freed through m_io, as FFmpeg may have replaced the buffer that open allocated.
    if (m_io)
        av_freep(&m_io->buffer);
    avio_context_free(&m_io);
}

// Keeps a view of the bytes, not a copy: the caller's storage must outlive this object. On
// failure, what is already held in the members is left to the destructor.
bool InputFile::open(std::span<const std::uint8_t> bytes)
{
    quietLog();
    m_bytes = bytes;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    if (!buffer)
        return false;
    m_io = avio_alloc_context(buffer, kIoBufferBytes, 0, this, &InputFile::read, nullptr, &InputFile::seek);
    if (!m_io)
    {
        // Until the I/O context exists, nothing else owns the buffer.
        av_free(buffer);
        return false;
    }
    m_format = avformat_alloc_context();
    if (!m_format)
        return false;
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "codec_whitelist", kCodecs, 0);
    av_dict_set_int(&options, "probesize", kProbeBytes, 0);
    const int opened = avformat_open_input(&m_format, nullptr, nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (opened < 0)
        return false; // the context is freed by the failed open
    return avformat_find_stream_info(m_format, nullptr) >= 0;
}

int InputFile::read(void* opaque, std::uint8_t* buffer, int size)
{
    auto& file = *static_cast<InputFile*>(opaque);
    // The end is reported as AVERROR_EOF, not as a read of 0 bytes.
    if (file.m_at >= file.m_bytes.size() || size <= 0)
        return AVERROR_EOF;
    // The last read may be short: with 5000 bytes and m_at at 4096, a request for 4096 gives 904.
    const std::size_t count = std::min<std::size_t>(std::size_t(size), file.m_bytes.size() - file.m_at);
    std::memcpy(buffer, file.m_bytes.data() + file.m_at, count);
    file.m_at += count;
    return static_cast<int>(count);
}

std::int64_t InputFile::seek(void* opaque, std::int64_t offset, int whence)
{
    auto& file = *static_cast<InputFile*>(opaque);
    const auto size = static_cast<std::int64_t>(file.m_bytes.size());
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE)
    {
    // A question about the size, which must not move the position.
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<std::int64_t>(file.m_at);
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // Compared before adding, so the sum cannot overflow. With size 1000 and base 100, offsets
    // from -100 to 900 pass; landing on the end itself is allowed, and the next read then reports
    // it.
    if (offset < -base || offset > size - base)
        return AVERROR(EINVAL);
    file.m_at = static_cast<std::size_t>(base + offset);
    return base + offset;
}

OutputFile::~OutputFile()
{
    if (m_format)
        avformat_free_context(m_format);
    if (m_io)
        av_freep(&m_io->buffer);
    avio_context_free(&m_io);
}

bool OutputFile::open(const char* container)
{
    quietLog();
    if (avformat_alloc_output_context2(&m_format, nullptr, container, nullptr) < 0 || !m_format)
        return false;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    if (!buffer)
        return false;
    m_io = avio_alloc_context(buffer, kIoBufferBytes, 1, this, nullptr, &OutputFile::write, &OutputFile::seek);
    if (!m_io)
    {
        av_free(buffer);
        return false;
    }
    m_format->pb = m_io;
    // The bit-exact flag asks the muxer to leave out data that varies between runs.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
    return true;
}

bool writeHeader(OutputFile& file)
{
    // Remembered because a trailer may only be written after a header that succeeded; finish looks
    // at it.
    file.m_headerWritten = avformat_write_header(file.m_format, nullptr) >= 0;
    return file.m_headerWritten;
}

std::vector<std::uint8_t> OutputFile::finish()
{
    if (!m_headerWritten || av_write_trailer(m_format) < 0)
        return {};
    // Pushes what is still in the I/O buffer through write, so it has to come before the vector is
    // moved out.
    avio_flush(m_io);
    return std::move(m_bytes);
}

int OutputFile::write(void* opaque, std::uint8_t* buffer, int size)
{
    auto& file = *static_cast<OutputFile*>(opaque);
    if (size < 0)
        return AVERROR(EINVAL);
    // Grows the vector only past its end, so a muxer can go back and fill in a size: with 100
    // bytes held and m_at at 4, writing 4 bytes replaces them in place.
    const std::size_t end = file.m_at + std::size_t(size);
    if (end > file.m_bytes.size())
        file.m_bytes.resize(end);
    std::memcpy(file.m_bytes.data() + file.m_at, buffer, std::size_t(size));
    file.m_at = end;
    return size;
}

std::int64_t OutputFile::seek(void* opaque, std::int64_t offset, int whence)
{
    auto& file = *static_cast<OutputFile*>(opaque);
    const auto size = static_cast<std::int64_t>(file.m_bytes.size());
    std::int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE)
    {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        break;
    case SEEK_CUR:
        target += static_cast<std::int64_t>(file.m_at);
        break;
    case SEEK_END:
        target += size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // A target past the end is accepted, unlike in InputFile; the next write's resize fills the
    // gap with zeros.
    if (target < 0)
        return AVERROR(EINVAL);
    file.m_at = static_cast<std::size_t>(target);
    return target;
}
} // namespace dshowAv
