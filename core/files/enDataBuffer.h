#pragma once

#include <cstdint>
#include <vector>

// A byte buffer written in one go and then read back in order, as ghosts
// and replays store their records. A read beyond the end logs an error and
// copies nothing; a buffer destroyed after being read only in part logs a
// warning. Main thread only.
class enDataBuffer
{
public:
    enDataBuffer() = default;
    ~enDataBuffer();
    enDataBuffer(const enDataBuffer&) = delete;
    enDataBuffer& operator=(const enDataBuffer&) = delete;

    // Appends at the end, whatever the read position.
    void Write(const void* bytes, int count);
    // Copies count bytes from the read position and advances it; true when
    // read. Too few bytes left: logs the error, copies nothing, stays put.
    bool Read(void* destination, int count);
    // True when count bytes are left to read; otherwise logs the error.
    bool CanRead(int count) const;
    // That many bytes (new ones 0), read position back to 0.
    void Resize(int size);

    int getSize() const { return static_cast<int>(m_bytes.size()); }
    int getReadPosition() const { return m_readPosition; }
    const std::uint8_t* getData() const { return m_bytes.data(); }

private:
    bool hasLeft(int count) const;

    std::vector<std::uint8_t> m_bytes;
    int m_readPosition = 0;
};
