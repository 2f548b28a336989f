/*
 * Builds binary and text formats on a few virtual byte operations that a derived class supplies.
 * Numbers are moved byte by byte, so the layout does not depend on the host's byte order. The
 * composite calls stop at the first failing step and do not undo earlier ones, so a false result
 * can leave the position moved. A chunk is written as beginChunk, data, endChunk, and needs a
 * working tell and seek.
 */
#include "core/files/enFile.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr std::size_t kPrintfBufferSize = 4096;
constexpr std::uint32_t kChunkSizeFieldOffset = 4; // from the header's start

void putU16(std::uint8_t* out, std::uint16_t value)
{
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

void putU32(std::uint8_t* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint16_t getU16(const std::uint8_t* in)
{
    return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}

std::uint32_t getU32(const std::uint8_t* in)
{
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 | std::uint32_t{in[3]} << 24;
}

}

// The base versions only refuse, so a derived class overrides what it supports; the helpers below
// need its read, write, seek and tell.
bool enFile::exists(const char*)
{
    return false;
}
bool enFile::flush()
{
    return false;
}
std::uint32_t enFile::tell()
{
    return 0;
}
std::uint32_t enFile::size()
{
    return 0;
}
bool enFile::isOpen()
{
    return false;
}
bool enFile::open(const char*, bool, bool)
{
    return false;
}
bool enFile::read(void*, std::uint32_t)
{
    return false;
}
bool enFile::seek(std::uint32_t)
{
    return false;
}
bool enFile::truncate(std::uint32_t)
{
    return false;
}
bool enFile::write(const void*, std::uint32_t)
{
    return false;
}
bool enFile::writeFloat(float)
{
    return false;
}
bool enFile::writeInt(std::int32_t)
{
    return false;
}

bool enFile::writeU32(std::uint32_t value)
{
    std::uint8_t bytes[4];
    putU32(bytes, value);
    return write(bytes, sizeof bytes);
}

bool enFile::readU32(std::uint32_t& value)
{
    std::uint8_t bytes[4];
    if (!read(bytes, sizeof bytes))
        return false;
    value = getU32(bytes);
    return true;
}

bool enFile::printf(const char* format, ...)
{
    std::array<char, kPrintfBufferSize> buffer;
    const std::size_t blanks = m_indent > 0 ? std::size_t(m_indent) * 2 : 0;

    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args; the copy serves a second pass over the same arguments.
    va_list again;
    va_copy(again, args);
    // With indent 3 there are 6 blanks and room for 4090 characters, so texts up to 4089 fit
    // beside the terminator. Room 0 makes vsnprintf measure only, which leads to the large buffer.
    const std::size_t room = blanks < buffer.size() ? buffer.size() - blanks : 0;
    const int length = std::vsnprintf(room > 0 ? buffer.data() + blanks : nullptr, room, format, args);
    va_end(args);

    bool written = false;
    if (length >= 0 && std::size_t(length) < room)
    {
        std::memset(buffer.data(), ' ', blanks);
        written = write(buffer.data(), static_cast<std::uint32_t>(blanks + std::size_t(length)));
    }
    else if (length >= 0)
    {
        // Too long for the usual buffer: cutting it would corrupt the file.
        std::vector<char> large(blanks + std::size_t(length) + 1, ' ');
        std::vsnprintf(large.data() + blanks, std::size_t(length) + 1, format, again);
        written = write(large.data(), static_cast<std::uint32_t>(large.size() - 1));
    }
    va_end(again);
    return written;
}

bool enFile::readChunkHeader(std::int32_t& id, std::int32_t& version, std::uint32_t& size)
{
    std::uint8_t header[kChunkHeaderSize];
    if (!read(header, sizeof header))
        return false;
    // Goes through int16_t so that the sign survives: bytes FF FF give -1, not 65535.
    id = static_cast<std::int16_t>(getU16(header));
    version = static_cast<std::int16_t>(getU16(header + 2));
    size = getU32(header + kChunkSizeFieldOffset);
    return true;
}

bool enFile::writeChunkHeader(std::int32_t id, std::int32_t version, std::uint32_t size)
{
    std::uint8_t header[kChunkHeaderSize];
    putU16(header, static_cast<std::uint16_t>(id));
    putU16(header + 2, static_cast<std::uint16_t>(version));
    putU32(header + kChunkSizeFieldOffset, size);
    return write(header, sizeof header);
}

bool enFile::beginChunk(std::int32_t id, std::int32_t version)
{
    if (!writeChunkHeader(id, version, 0))
        return false;
    m_chunkDataStart = tell();
    return true;
}

bool enFile::endChunk()
{
    // Without a chunk begun there is no size field to patch.
    if (m_chunkDataStart < kChunkHeaderSize)
        return false;
    // Taken before the patch moves the position. With a header at 100 the data starts at 108; an
    // end of 150 stores 42 at 104, then the position returns to 150.
    const std::uint32_t end = tell();
    std::uint8_t size[4];
    putU32(size, end - m_chunkDataStart);
    if (!writeAt(m_chunkDataStart - kChunkHeaderSize + kChunkSizeFieldOffset, size, sizeof size))
        return false;
    return seek(end);
}

bool enFile::readString(char* buffer, std::int32_t bufferSize)
{
    std::uint8_t prefix[2];
    if (!read(prefix, sizeof prefix))
        return false;
    const std::int32_t length = static_cast<std::int16_t>(getU16(prefix));
    // A 16-byte buffer takes at most 15 bytes of text. After a refusal the position stands just
    // behind the prefix.
    if (length < 0 || length >= bufferSize)
        return false;
    if (!read(buffer, static_cast<std::uint32_t>(length)))
        return false;
    buffer[length] = '\0';
    return true;
}

bool enFile::writeString(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // A length of 32768 would read back as -32768 and be refused by readString. Null text is
    // stored as length 0.
    if (length > std::size_t(kMaxStringLength))
        return false;
    std::uint8_t prefix[2];
    putU16(prefix, static_cast<std::uint16_t>(length));
    return write(prefix, sizeof prefix) && write(text, static_cast<std::uint32_t>(length));
}

bool enFile::readAt(std::uint32_t position, void* buffer, std::uint32_t count)
{
    return seek(position) && read(buffer, count);
}

bool enFile::writeAt(std::uint32_t position, const void* buffer, std::uint32_t count)
{
    return seek(position) && write(buffer, count);
}
