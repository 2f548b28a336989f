// Every FFmpeg function the media code calls, passed on to the function of
// the same name in the libraries dshowAvLibraries opens at the first call.
// Without them a call fails as FFmpeg's own failures do: a null pointer, a
// negative error code, or nothing. The parameter lists are FFmpeg's own (a
// version whose declarations differ fails to compile here).

#include "platform/dshow/dshowAvLibraries.h"
#include "platform/dshow/dshowAv_local.h"

#include <cerrno>
#include <type_traits>

namespace
{
// The cast trusts the caller: the type comes from decltype and the name from a string, and the
// compiler does not compare the two. Both must name the same function, or the call goes through
// the wrong signature.
template <class Function>
Function realFunction(const char* name)
{
    return reinterpret_cast<Function>(dshowAvLibraries::find(name));
}

// The value a forwarder gives when its function was not found. A void Result matches neither
// branch and simply returns; if constexpr is needed so that the cast to an integer is not compiled
// for pointers or void.
template <class Result>
Result absent()
{
    if constexpr (std::is_pointer_v<Result>)
        return nullptr;
    else if constexpr (!std::is_void_v<Result>)
        return static_cast<Result>(AVERROR(ENOSYS));
}
} // namespace

extern "C" {

// The pattern the forwarders share: the static is set at the first call, under the language's own
// lock, and then kept, so a function not found then stays absent for the rest of the run. The
// address must be the library's, as this function's own would make it call itself. Here 0 means
// equal, so the negative error reads as different to a caller that tests for nonzero.
int av_channel_layout_compare(const AVChannelLayout* chl, const AVChannelLayout* chl1)
{
    static const auto real = realFunction<decltype(&av_channel_layout_compare)>("av_channel_layout_compare");
    return real != nullptr ? real(chl, chl1) : absent<int>();
}

// The destination comes first. A copied layout may own memory, which av_channel_layout_uninit
// releases.
int av_channel_layout_copy(AVChannelLayout* dst, const AVChannelLayout* src)
{
    static const auto real = realFunction<decltype(&av_channel_layout_copy)>("av_channel_layout_copy");
    return real != nullptr ? real(dst, src) : absent<int>();
}

// Reports nothing either way: without the library ch_layout stays as the caller left it.
void av_channel_layout_default(AVChannelLayout* ch_layout, int nb_channels)
{
    static const auto real = realFunction<decltype(&av_channel_layout_default)>("av_channel_layout_default");
    // Both arms of the conditional are void here, which the language allows, so void functions
    // keep the same shape as the others.
    return real != nullptr ? real(ch_layout, nb_channels) : absent<void>();
}

void av_channel_layout_uninit(AVChannelLayout* channel_layout)
{
    static const auto real = realFunction<decltype(&av_channel_layout_uninit)>("av_channel_layout_uninit");
    return real != nullptr ? real(channel_layout) : absent<void>();
}

// Takes the address of the caller's pointer and sets it to null after freeing.
void av_dict_free(AVDictionary** m)
{
    static const auto real = realFunction<decltype(&av_dict_free)>("av_dict_free");
    return real != nullptr ? real(m) : absent<void>();
}

// Creates the dictionary when *pm is null, which is why InputFile::open starts from a null
// pointer.
int av_dict_set(AVDictionary** pm, const char* key, const char* value, int flags)
{
    static const auto real = realFunction<decltype(&av_dict_set)>("av_dict_set");
    return real != nullptr ? real(pm, key, value, flags) : absent<int>();
}

// Stores the number as decimal text: kProbeBytes goes in as "1048576".
int av_dict_set_int(AVDictionary** pm, const char* key, int64_t value, int flags)
{
    static const auto real = realFunction<decltype(&av_dict_set_int)>("av_dict_set_int");
    return real != nullptr ? real(pm, key, value, flags) : absent<int>();
}

// Success is a stream index, and 0 is a valid one, so callers must test for a negative result and
// not for zero.
int av_find_best_stream(AVFormatContext* ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
                        const AVCodec** decoder_ret, int flags)
{
    static const auto real = realFunction<decltype(&av_find_best_stream)>("av_find_best_stream");
    return real != nullptr ? real(ic, type, wanted_stream_nb, related_stream, decoder_ret, flags) : absent<int>();
}

// The frame comes without sample or picture memory; av_frame_get_buffer adds that.
AVFrame* av_frame_alloc(void)
{
    static const auto real = realFunction<decltype(&av_frame_alloc)>("av_frame_alloc");
    return real != nullptr ? real() : absent<AVFrame*>();
}

void av_frame_free(AVFrame** frame)
{
    static const auto real = realFunction<decltype(&av_frame_free)>("av_frame_free");
    return real != nullptr ? real(frame) : absent<void>();
}

// The format and the dimensions, or the sample count and channel layout, must be set on the frame
// before this call, as the buffer sizes follow from them.
int av_frame_get_buffer(AVFrame* frame, int align)
{
    static const auto real = realFunction<decltype(&av_frame_get_buffer)>("av_frame_get_buffer");
    return real != nullptr ? real(frame, align) : absent<int>();
}

// Copies the data when another reference shares it, as an encoder may still hold the last frame
// sent. It has to come before a reused frame is filled again.
int av_frame_make_writable(AVFrame* frame)
{
    static const auto real = realFunction<decltype(&av_frame_make_writable)>("av_frame_make_writable");
    return real != nullptr ? real(frame) : absent<int>();
}

// Drops the frame's data but keeps the frame itself for reuse; av_frame_free releases both.
void av_frame_unref(AVFrame* frame)
{
    static const auto real = realFunction<decltype(&av_frame_unref)>("av_frame_unref");
    return real != nullptr ? real(frame) : absent<void>();
}

// The partner of av_malloc: memory from one must go back through the other, not through the C
// runtime's free.
void av_free(void* ptr)
{
    static const auto real = realFunction<decltype(&av_free)>("av_free");
    return real != nullptr ? real(ptr) : absent<void>();
}

// Despite the void* type, this wants the address of a pointer, which it frees and sets to null.
// The destructors in dshowAv.cpp pass &m_io->buffer for that reason.
void av_freep(void* ptr)
{
    static const auto real = realFunction<decltype(&av_freep)>("av_freep");
    return real != nullptr ? real(ptr) : absent<void>();
}

// Takes over the packet's reference and leaves the packet blank, so the caller must not count on
// its data afterwards.
int av_interleaved_write_frame(AVFormatContext* s, AVPacket* pkt)
{
    static const auto real = realFunction<decltype(&av_interleaved_write_frame)>("av_interleaved_write_frame");
    return real != nullptr ? real(s, pkt) : absent<int>();
}

// In both open methods of dshowAv.cpp this is the first FFmpeg call, by way of quietLog.
void av_log_set_level(int level)
{
    static const auto real = realFunction<decltype(&av_log_set_level)>("av_log_set_level");
    return real != nullptr ? real(level) : absent<void>();
}

// Null when the library is absent, which makes InputFile::open return false before it creates any
// context.
void* av_malloc(size_t size)
{
    static const auto real = realFunction<decltype(&av_malloc)>("av_malloc");
    return real != nullptr ? real(size) : absent<void*>();
}

AVPacket* av_packet_alloc(void)
{
    static const auto real = realFunction<decltype(&av_packet_alloc)>("av_packet_alloc");
    return real != nullptr ? real() : absent<AVPacket*>();
}

void av_packet_free(AVPacket** pkt)
{
    static const auto real = realFunction<decltype(&av_packet_free)>("av_packet_free");
    return real != nullptr ? real(pkt) : absent<void>();
}

// Converts the packet's times from one time base to another: a timestamp of 30 in units of 1/30
// second becomes 1000 in units of 1/1000.
void av_packet_rescale_ts(AVPacket* pkt, AVRational tb_src, AVRational tb_dst)
{
    static const auto real = realFunction<decltype(&av_packet_rescale_ts)>("av_packet_rescale_ts");
    return real != nullptr ? real(pkt, tb_src, tb_dst) : absent<void>();
}

// Needed between reads that reuse a packet, as each packet read holds a reference to its data.
void av_packet_unref(AVPacket* pkt)
{
    static const auto real = realFunction<decltype(&av_packet_unref)>("av_packet_unref");
    return real != nullptr ? real(pkt) : absent<void>();
}

// The end of the file is a negative result too, so a loop that stops on any negative value also
// stops when the function is absent.
int av_read_frame(AVFormatContext* s, AVPacket* pkt)
{
    static const auto real = realFunction<decltype(&av_read_frame)>("av_read_frame");
    return real != nullptr ? real(s, pkt) : absent<int>();
}

// A negative result makes OutputFile::finish return an empty vector.
int av_write_trailer(AVFormatContext* s)
{
    static const auto real = realFunction<decltype(&av_write_trailer)>("av_write_trailer");
    return real != nullptr ? real(s) : absent<int>();
}

AVCodecContext* avcodec_alloc_context3(const AVCodec* codec)
{
    static const auto real = realFunction<decltype(&avcodec_alloc_context3)>("avcodec_alloc_context3");
    return real != nullptr ? real(codec) : absent<AVCodecContext*>();
}

// Null also means that this FFmpeg was built without such an encoder; the caller cannot tell the
// two apart.
const AVCodec* avcodec_find_encoder(enum AVCodecID id)
{
    static const auto real = realFunction<decltype(&avcodec_find_encoder)>("avcodec_find_encoder");
    return real != nullptr ? real(id) : absent<const AVCodec*>();
}

// Picks one particular implementation, where looking up by id takes the default for the format.
const AVCodec* avcodec_find_encoder_by_name(const char* name)
{
    static const auto real = realFunction<decltype(&avcodec_find_encoder_by_name)>("avcodec_find_encoder_by_name");
    return real != nullptr ? real(name) : absent<const AVCodec*>();
}

void avcodec_free_context(AVCodecContext** avctx)
{
    static const auto real = realFunction<decltype(&avcodec_free_context)>("avcodec_free_context");
    return real != nullptr ? real(avctx) : absent<void>();
}

int avcodec_open2(AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options)
{
    static const auto real = realFunction<decltype(&avcodec_open2)>("avcodec_open2");
    return real != nullptr ? real(avctx, codec, options) : absent<int>();
}

// Destination first, here and in the opposite conversion below, so the two calls take their
// arguments in swapped order.
int avcodec_parameters_from_context(AVCodecParameters* par, const AVCodecContext* codec)
{
    static const auto real =
        realFunction<decltype(&avcodec_parameters_from_context)>("avcodec_parameters_from_context");
    return real != nullptr ? real(par, codec) : absent<int>();
}

int avcodec_parameters_to_context(AVCodecContext* codec, const AVCodecParameters* par)
{
    static const auto real = realFunction<decltype(&avcodec_parameters_to_context)>("avcodec_parameters_to_context");
    return real != nullptr ? real(codec, par) : absent<int>();
}

// AVERROR(EAGAIN) asks for more input and AVERROR_EOF ends the stream. The ENOSYS given when
// absent equals neither, so callers must treat other negative values as failure.
int avcodec_receive_frame(AVCodecContext* avctx, AVFrame* frame)
{
    static const auto real = realFunction<decltype(&avcodec_receive_frame)>("avcodec_receive_frame");
    return real != nullptr ? real(avctx, frame) : absent<int>();
}

// One frame sent may yield no packet or several, so this is called until it asks for more input.
int avcodec_receive_packet(AVCodecContext* avctx, AVPacket* avpkt)
{
    static const auto real = realFunction<decltype(&avcodec_receive_packet)>("avcodec_receive_packet");
    return real != nullptr ? real(avctx, avpkt) : absent<int>();
}

// A null frame starts the flush, after which the packets the encoder still holds can be received.
int avcodec_send_frame(AVCodecContext* avctx, const AVFrame* frame)
{
    static const auto real = realFunction<decltype(&avcodec_send_frame)>("avcodec_send_frame");
    return real != nullptr ? real(avctx, frame) : absent<int>();
}

// A null packet starts the flush of the decoder. AVERROR(EAGAIN) means that frames must be
// received before the packet is sent again.
int avcodec_send_packet(AVCodecContext* avctx, const AVPacket* avpkt)
{
    static const auto real = realFunction<decltype(&avcodec_send_packet)>("avcodec_send_packet");
    return real != nullptr ? real(avctx, avpkt) : absent<int>();
}

AVFormatContext* avformat_alloc_context(void)
{
    static const auto real = realFunction<decltype(&avformat_alloc_context)>("avformat_alloc_context");
    return real != nullptr ? real() : absent<AVFormatContext*>();
}

// OutputFile::open tests both the result and the pointer, and passes no file name, so the
// container's name alone chooses the format.
int avformat_alloc_output_context2(AVFormatContext** ctx, const AVOutputFormat* oformat, const char* format_name,
                                   const char* filename)
{
    static const auto real = realFunction<decltype(&avformat_alloc_output_context2)>("avformat_alloc_output_context2");
    return real != nullptr ? real(ctx, oformat, format_name, filename) : absent<int>();
}

// Frees the context and sets the caller's pointer to null, but leaves alone an I/O context the
// caller supplied.
void avformat_close_input(AVFormatContext** s)
{
    static const auto real = realFunction<decltype(&avformat_close_input)>("avformat_close_input");
    return real != nullptr ? real(s) : absent<void>();
}

int avformat_find_stream_info(AVFormatContext* ic, AVDictionary** options)
{
    static const auto real = realFunction<decltype(&avformat_find_stream_info)>("avformat_find_stream_info");
    return real != nullptr ? real(ic, options) : absent<int>();
}

// Takes the pointer itself, so unlike avformat_close_input it cannot clear the caller's variable.
void avformat_free_context(AVFormatContext* s)
{
    static const auto real = realFunction<decltype(&avformat_free_context)>("avformat_free_context");
    return real != nullptr ? real(s) : absent<void>();
}

// The stream belongs to the format context and goes with it; callers do not free it.
AVStream* avformat_new_stream(AVFormatContext* s, const AVCodec* c)
{
    static const auto real = realFunction<decltype(&avformat_new_stream)>("avformat_new_stream");
    return real != nullptr ? real(s, c) : absent<AVStream*>();
}

// *ps may hold a context allocated beforehand; InputFile::open needs that to set pb and the custom
// I/O flag first.
int avformat_open_input(AVFormatContext** ps, const char* url, const AVInputFormat* fmt, AVDictionary** options)
{
    static const auto real = realFunction<decltype(&avformat_open_input)>("avformat_open_input");
    return real != nullptr ? real(ps, url, fmt, options) : absent<int>();
}

// Success can be 0 or a positive value, hence the test for >= 0 in writeHeader.
int avformat_write_header(AVFormatContext* s, AVDictionary** options)
{
    static const auto real = realFunction<decltype(&avformat_write_header)>("avformat_write_header");
    return real != nullptr ? real(s, options) : absent<int>();
}

// The callback types are spelled out because they are part of the signature. InputFile passes null
// for writing and OutputFile null for reading; opaque goes back to the callbacks unchanged.
AVIOContext* avio_alloc_context(unsigned char* buffer, int buffer_size, int write_flag, void* opaque,
                                int (*read_packet)(void* opaque, uint8_t* buf, int buf_size),
                                int (*write_packet)(void* opaque, uint8_t* buf, int buf_size),
                                int64_t (*seek)(void* opaque, int64_t offset, int whence))
{
    static const auto real = realFunction<decltype(&avio_alloc_context)>("avio_alloc_context");
    return real != nullptr ? real(buffer, buffer_size, write_flag, opaque, read_packet, write_packet, seek)
                           : absent<AVIOContext*>();
}

// Frees the context but not its buffer, so the buffer has to be released before this call while it
// can still be reached.
void avio_context_free(AVIOContext** s)
{
    static const auto real = realFunction<decltype(&avio_context_free)>("avio_context_free");
    return real != nullptr ? real(s) : absent<void>();
}

void avio_flush(AVIOContext* s)
{
    static const auto real = realFunction<decltype(&avio_flush)>("avio_flush");
    return real != nullptr ? real(s) : absent<void>();
}

// Only allocates the converter and sets its options; swr_init must follow before any conversion.
// An existing context in *ps is reused.
int swr_alloc_set_opts2(struct SwrContext** ps, AVChannelLayout* out_ch_layout, enum AVSampleFormat out_sample_fmt,
                        int out_sample_rate, AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt,
                        int in_sample_rate, int log_offset, void* log_ctx)
{
    static const auto real = realFunction<decltype(&swr_alloc_set_opts2)>("swr_alloc_set_opts2");
    return real != nullptr ? real(ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt,
                                  in_sample_rate, log_offset, log_ctx)
                           : absent<int>();
}

// Counts are samples per channel, not bytes. A null input flushes what the converter still holds.
int swr_convert(struct SwrContext* s, uint8_t** out, int out_count, const uint8_t** in, int in_count)
{
    static const auto real = realFunction<decltype(&swr_convert)>("swr_convert");
    return real != nullptr ? real(s, out, out_count, in, in_count) : absent<int>();
}

void swr_free(struct SwrContext** s)
{
    static const auto real = realFunction<decltype(&swr_free)>("swr_free");
    return real != nullptr ? real(s) : absent<void>();
}

// An upper bound for the next conversion, meant for sizing the output. It can be negative, so it
// must be checked before it becomes a buffer size.
int swr_get_out_samples(struct SwrContext* s, int in_samples)
{
    static const auto real = realFunction<decltype(&swr_get_out_samples)>("swr_get_out_samples");
    return real != nullptr ? real(s, in_samples) : absent<int>();
}

int swr_init(struct SwrContext* s)
{
    static const auto real = realFunction<decltype(&swr_init)>("swr_init");
    return real != nullptr ? real(s) : absent<int>();
}

// Takes the context itself, where swr_free takes the address of the pointer, so the caller's
// variable keeps its old value.
void sws_freeContext(struct SwsContext* swsContext)
{
    static const auto real = realFunction<decltype(&sws_freeContext)>("sws_freeContext");
    return real != nullptr ? real(swsContext) : absent<void>();
}

// Returns the given context when the parameters still match; otherwise it frees that one and makes
// another. The caller must store the result in place of the old pointer, which may no longer be
// valid.
struct SwsContext* sws_getCachedContext(struct SwsContext* context, int srcW, int srcH, enum AVPixelFormat srcFormat,
                                        int dstW, int dstH, enum AVPixelFormat dstFormat, int flags,
                                        SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param)
{
    static const auto real = realFunction<decltype(&sws_getCachedContext)>("sws_getCachedContext");
    return real != nullptr
               ? real(context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param)
               : absent<struct SwsContext*>();
}

// Makes a new context at each call, to be released with sws_freeContext.
struct SwsContext* sws_getContext(int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
                                  enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
                                  const double* param)
{
    static const auto real = realFunction<decltype(&sws_getContext)>("sws_getContext");
    return real != nullptr ? real(srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param)
                           : absent<struct SwsContext*>();
}

// Strides are in bytes for each plane and may exceed the visible width. The result is the height
// of the output slice, so a negative value, as given when absent, marks failure.
int sws_scale(struct SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
              int srcSliceH, uint8_t* const dst[], const int dstStride[])
{
    static const auto real = realFunction<decltype(&sws_scale)>("sws_scale");
    return real != nullptr ? real(c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride) : absent<int>();
}

} // extern "C"
