/*
 * Reads fields from a byte span with a sticky failure flag, and loads whole files to feed such
 * readers. Each access is checked against the bytes left, and the position never passes the end,
 * which keeps the subtraction in those checks from wrapping. A file object records whether loading
 * succeeded and passes a failure on to its readers, so a parser can do a single check at the end.
 */
#include "core/files/enByteReader.h"

#include <fstream>

#include "core/files/wsFile.h"

bool enByteReader::bytes(void* destination, std::size_t size)
{
    // With 10 bytes and the position at 8, a 4-byte read fails because 4 > 2. The position stays
    // at 8 and the destination becomes zeros. Comparing with the bytes left avoids the overflow
    // that position + size could have.
    if (m_failed || size > m_bytes.size() - m_position)
    {
        m_failed = true;
        if (size > 0)
            std::memset(destination, 0, size);
        return false;
    }
    if (size > 0)
        std::memcpy(destination, m_bytes.data() + m_position, size);
    m_position += size;
    return true;
}

std::span<const std::uint8_t> enByteReader::view(std::size_t size)
{
    if (m_failed || size > m_bytes.size() - m_position)
    {
        m_failed = true;
        return {};
    }
    auto span = m_bytes.subspan(m_position, size);
    m_position += size;
    return span;
}

bool enByteReader::skip(std::size_t size)
{
    // A view of size 0 is empty even when it succeeds, so that case is decided by the failure
    // flag.
    return !view(size).empty() || (size == 0 && !m_failed);
}

bool enByteReader::seek(std::size_t offset)
{
    // An offset equal to the size is allowed and leaves the reader at the end. Seeking does not
    // revive a failed reader.
    if (m_failed || offset > m_bytes.size())
    {
        m_failed = true;
        return false;
    }
    m_position = offset;
    return true;
}

bool enByteReader::canHold(std::int64_t count, std::size_t recordSize)
{
    if (m_failed || count < 0)
    {
        m_failed = true;
        return false;
    }
    const auto left = m_bytes.size() - m_position;
    if (recordSize == 0)
        return true;
    // Dividing avoids the overflow of count * recordSize. With 100 bytes left and 12-byte records,
    // 100 / 12 is 8, so a count of 8 passes and 9 fails.
    if (static_cast<std::uint64_t>(count) > left / recordSize)
    {
        m_failed = true;
        return false;
    }
    return true;
}

std::optional<std::string> enByteReader::text(std::int64_t size)
{
    // This also refuses a negative size, which the cast to size_t below would turn into a huge
    // one.
    if (!canHold(size, 1))
        return std::nullopt;
    auto span = view(static_cast<std::size_t>(size));
    return std::string(reinterpret_cast<const char*>(span.data()), span.size());
}

enByteFile enByteFile::readHostPath(const std::string& hostPath)
{
    enByteFile file;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return file;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0)
        return file;
    in.seekg(0, std::ios::beg);
    file.m_data.resize(static_cast<std::size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(file.m_data.data()), length))
    {
        file.m_data.clear();
        return file;
    }
    file.m_loaded = true;
    return file;
}

enByteFile enByteFile::readDataFile(const char* gamePath, std::uint32_t maxBytes)
{
    enByteFile file;
    auto source = wsFile::create();
    if (!source || !source->open(gamePath, false, true))
        return file;
    if (!source->sizeHolds())
        return file; // a damaged member: unreadable
    const std::uint32_t length = source->size();
    file.m_fileSize = length;
    // The limit is checked before the buffer is resized, so an oversized file costs no memory; its
    // size stays available through fileSize.
    file.m_tooLarge = length > maxBytes;
    if (file.m_tooLarge)
        return file;
    file.m_data.resize(length);
    if (length > 0 && !source->read(file.m_data.data(), length))
    {
        file.m_data.clear();
        return file;
    }
    file.m_loaded = true;
    return file;
}

enByteFile enByteFile::fromBytes(std::vector<std::uint8_t> bytes)
{
    enByteFile file;
    file.m_data = std::move(bytes);
    file.m_loaded = true;
    return file;
}

// The reader points into this object's bytes and must not be used after they are gone. An empty
// file and an unreadable one both have zero bytes; only the failure flag tells them apart.
enByteReader enByteFile::reader() const
{
    enByteReader reader(m_data.data(), m_data.size());
    if (!m_loaded)
        reader.fail();
    return reader;
}
