/*
 * Gives minizip a set of callbacks that read an archive through a small buffer per open file.
 * Opening makes a Stream, which minizip hands back to the other callbacks as an opaque pointer
 * until closing frees it. Seeks only move a logical position; the next read either copies from the
 * buffer or fetches from the file at that position. Writes are refused, and a failed read or a
 * write marks the stream for the error callback.
 */
#include "core/files/wsArchiveStream.h"

#include "platform/files/wsStdioFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
// About one directory record neighbourhood or one small member's data.
constexpr std::size_t kBufferSize = 8192;

struct Stream
{
    std::FILE* file = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    std::uint64_t bufferStart = 0;
    // The buffer holds file bytes from bufferStart up to, not including, bufferStart + bufferFill;
    // a fill of zero makes the first read fetch.
    std::size_t bufferFill = 0;
    bool failed = false;
    unsigned char buffer[kBufferSize];
};

voidpf ZCALLBACK openStream(voidpf, const void* path, int mode)
{
    // The access bits must be exactly read, so a read-write request is refused too, as is one with
    // the create bit.
    const bool readOnly = (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ &&
                          (mode & ZLIB_FILEFUNC_MODE_CREATE) == 0;
    if (path == nullptr || !readOnly)
        return nullptr;
    std::FILE* file = std::fopen(static_cast<const char*>(path), "rb");
    if (file == nullptr)
        return nullptr;
    long end = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        end = std::ftell(file);
    if (end < 0)
    {
        std::fclose(file);
        return nullptr;
    }
    auto* stream = new Stream;
    stream->file = file;
    stream->size = static_cast<std::uint64_t>(end);
    return stream;
}

uLong ZCALLBACK readStream(voidpf, voidpf opaque, void* buffer, uLong count)
{
    auto& stream = *static_cast<Stream*>(opaque);
    auto* bytes = static_cast<unsigned char*>(buffer);
    uLong done = 0;
    while (done < count)
    {
        const std::uint64_t bufferEnd = stream.bufferStart + stream.bufferFill;
        if (stream.position >= stream.bufferStart && stream.position < bufferEnd)
        {
            const std::size_t offset = std::size_t(stream.position - stream.bufferStart);
            // Stops at the nearer of the request's end and the buffer's: with 500 bytes buffered,
            // a read of 20000 copies 500 here and fetches the other 19500 directly.
            const std::size_t piece = std::min<std::uint64_t>(count - done, stream.bufferFill - offset);
            std::memcpy(bytes + done, stream.buffer + offset, piece);
            stream.position += piece;
            done += piece;
            continue;
        }
        // Reaching the end gives a short count without marking a failure.
        if (stream.position >= stream.size)
            break;
        std::size_t got = 0;
        if (count - done >= kBufferSize)
        {
            // Large reads go straight to the caller.
            got = wsReadFileAt(stream.file, stream.position, bytes + done, count - done);
            stream.position += got;
            done += got;
        }
        else
        {
            got = wsReadFileAt(stream.file, stream.position, stream.buffer, kBufferSize);
            // The buffer now starts at the position, so the next pass copies from it; position
            // itself has not moved yet.
            stream.bufferStart = stream.position;
            stream.bufferFill = got;
        }
        if (got == 0)
        {
            // The size promised more bytes here but none came. The mark stays until the stream is
            // closed.
            stream.failed = true;
            break;
        }
    }
    return done;
}

uLong ZCALLBACK writeStream(voidpf, voidpf opaque, const void*, uLong)
{
    static_cast<Stream*>(opaque)->failed = true;
    return 0;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf opaque)
{
    return static_cast<Stream*>(opaque)->position;
}

long ZCALLBACK seekStream(voidpf, voidpf opaque, ZPOS64_T offset, int origin)
{
    auto& stream = *static_cast<Stream*>(opaque);
    std::uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = stream.position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = stream.size;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    if (origin == ZLIB_FILEFUNC_SEEK_SET)
    {
        // An absolute offset is unsigned, so it skips the sign check below.
        stream.position = offset;
        return 0;
    }
    // As a seek of the file itself takes it: from the current place or the
    // end the offset is signed; before the start fails, past the end is
    // allowed and reads there find nothing.
    const std::uint64_t target = base + offset;
    const bool backwards = static_cast<std::int64_t>(offset) < 0;
    // Unsigned wrap-around shows a target out of range: from base 100, an offset of -30 gives 70
    // and passes, while -130 wraps to a huge value above 100 and fails.
    if (backwards ? target > base : target < base)
        return -1;
    stream.position = target;
    return 0;
}

int ZCALLBACK closeStream(voidpf, voidpf opaque)
{
    auto* stream = static_cast<Stream*>(opaque);
    const int result = std::fclose(stream->file);
    delete stream;
    return result;
}

int ZCALLBACK streamError(voidpf, voidpf opaque)
{
    return static_cast<Stream*>(opaque)->failed ? 1 : 0;
}

}

zlib_filefunc64_def wsArchiveStream::functions()
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.zwrite_file = writeStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = closeStream;
    functions.zerror_file = streamError;
    functions.opaque = nullptr;
    return functions;
}
