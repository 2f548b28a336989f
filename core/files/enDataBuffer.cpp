/*
 * Appends bytes at the end of a vector and reads them back through a separate position. Reads are
 * checked first and either copy everything asked for or change nothing, so the position stays
 * between 0 and the size.
 */
#include "core/files/enDataBuffer.h"

#include "core/text/enLog.h"

#include <cstring>

namespace
{
constexpr const char* kReadPastEnd =
    "Error: attempt made to read past end of memory buffer in enDataBuffer::Read.\n";
constexpr const char* kPartlyRead = "enDataBuffer warning: Some but not all data was read.\n";
}

enDataBuffer::~enDataBuffer()
{
    // A buffer that was never read from is destroyed silently, as is one read to its end.
    if (m_readPosition != 0 && m_readPosition != getSize())
        logPrintf("%s", kPartlyRead);
}

void enDataBuffer::Write(const void* bytes, int count)
{
    if (count <= 0)
        return;
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    m_bytes.insert(m_bytes.end(), first, first + count);
}

bool enDataBuffer::hasLeft(int count) const
{
    // A negative count is refused like an overlong one.
    return count >= 0 && count <= getSize() - m_readPosition;
}

bool enDataBuffer::Read(void* destination, int count)
{
    if (!CanRead(count))
        return false;
    if (count > 0)
        std::memcpy(destination, m_bytes.data() + m_readPosition, static_cast<std::size_t>(count));
    m_readPosition += count;
    return true;
}

bool enDataBuffer::CanRead(int count) const
{
    if (hasLeft(count))
        return true;
    logPrintf("%s", kReadPastEnd);
    return false;
}

void enDataBuffer::Resize(int size)
{
    // A negative size counts as 0. Bytes that still fit are kept, and the position restarts
    // because it could lie past a shorter end.
    m_bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    m_readPosition = 0;
}
