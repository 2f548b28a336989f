#pragma once

#include "core/text/enWriter.h"

#include <cstddef>

// A writer that collects text in one heap buffer, doubling it as it fills, so
// a large document costs few reallocations. The text carries no terminating
// zero: read it as getData() and getLength(). A buffer that cannot grow drops
// the text that did not fit, and the writer remembers it: a text with a hole
// must not pass for whole.
class enMemoryWriter : public enWriter
{
public:
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    // The text never grows past lengthLimit bytes: what would is dropped.
    explicit enMemoryWriter(std::size_t initialSize, std::size_t lengthLimit = kNoLimit);
    ~enMemoryWriter() override;

    enMemoryWriter(const enMemoryWriter&) = delete;
    enMemoryWriter& operator=(const enMemoryWriter&) = delete;

    void clear() override; // keeps the text: only the debug window forgets
    void write(const char* text) override;

    // Adds count bytes at the write position, first doubling the buffer until
    // both offset + count and the bytes at the write position fit. Returns
    // count, or 0 when nothing was written.
    std::size_t append(std::ptrdiff_t offset, const char* bytes, std::size_t count);

    const char* getData() const { return m_begin; }
    std::size_t getLength() const { return static_cast<std::size_t>(m_writtenEnd - m_begin); }
    std::size_t getCapacity() const { return static_cast<std::size_t>(m_capacityEnd - m_begin); }

    // True once any append was dropped (later ones may still have gone in).
    bool hasDropped() const { return m_dropped; }

private:
    bool reserve(std::size_t size);

    char* m_begin = nullptr;
    char* m_capacityEnd = nullptr;
    char* m_writePosition = nullptr;
    char* m_writtenEnd = nullptr;
    std::size_t m_lengthLimit = kNoLimit;
    bool m_dropped = false;
};
