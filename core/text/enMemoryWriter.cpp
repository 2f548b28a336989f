/*
 * Collects written text in one heap buffer. write() measures its text and hands it to append(),
 * which checks the length limit, has reserve() double the buffer where needed, and copies. A
 * refused piece is left out whole and sets the dropped flag, while the text collected so far
 * stays.
 */
#include "core/text/enMemoryWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

enMemoryWriter::enMemoryWriter(std::size_t initialSize, std::size_t lengthLimit)
    : m_lengthLimit(lengthLimit)
{
    // Doubling needs something to double.
    const std::size_t size = initialSize > 0 ? initialSize : 1;
    m_begin = static_cast<char*>(std::malloc(size));
    if (m_begin == nullptr)
        return;
    // After a failed allocation the pointers all stay null, so the length reads 0 and append()
    // refuses each call.
    m_capacityEnd = m_begin + size;
    m_writePosition = m_begin;
    m_writtenEnd = m_begin;
}

enMemoryWriter::~enMemoryWriter()
{
    std::free(m_begin);
}

void enMemoryWriter::clear()
{
}

void enMemoryWriter::write(const char* text)
{
    append(static_cast<std::ptrdiff_t>(getLength()), text, std::strlen(text));
}

std::size_t enMemoryWriter::append(std::ptrdiff_t offset, const char* bytes, std::size_t count)
{
    if (m_begin == nullptr || offset < 0)
    {
        m_dropped = true;
        return 0;
    }

    // The bytes go to the write position whatever the offset says, so the
    // buffer must hold them there too.
    const std::size_t position = static_cast<std::size_t>(m_writePosition - m_begin);
    const std::size_t start = std::max(static_cast<std::size_t>(offset), position);
    // The subtraction comes first because start + count could wrap round to a small number and
    // pass the limit.
    if (count > std::numeric_limits<std::size_t>::max() - start || start + count > m_lengthLimit ||
        !reserve(start + count))
    {
        m_dropped = true;
        return 0;
    }

    std::memcpy(m_writePosition, bytes, count);
    m_writePosition += count;
    if (m_writePosition > m_writtenEnd)
        m_writtenEnd = m_writePosition;
    return count;
}

bool enMemoryWriter::reserve(std::size_t size)
{
    std::size_t capacity = getCapacity();
    if (size <= capacity)
        return true;
    // From 100 bytes, a need of 350 goes through 200 to 400. The loop ends because append() has
    // ruled out a null buffer, so the capacity is at least 1.
    while (capacity < size)
    {
        if (capacity > std::numeric_limits<std::size_t>::max() / 2)
            return false;
        capacity *= 2;
    }

    char* grown = static_cast<char*>(std::realloc(m_begin, capacity));
    if (grown == nullptr)
        return false;
    // m_begin must change last, as both offsets are measured from it.
    m_writePosition = grown + (m_writePosition - m_begin);
    m_writtenEnd = grown + (m_writtenEnd - m_begin);
    m_capacityEnd = grown + capacity;
    m_begin = grown;
    return true;
}
