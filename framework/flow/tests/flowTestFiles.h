#pragma once
// For the flow tests and the fuzz target: a file in memory that keeps what is
// written to it and can be told to fail at its n-th write, and a file that
// passes writes on to another until its n-th write fails.
#include "core/files/enFile.h"

#include <cstdint>
#include <string>

namespace flowTest
{
// Fails the write numbered failAt (from 0) and every one after; -1: never.
class MemoryFile : public enFile
{
public:
    explicit MemoryFile(int failAt = -1) : m_failAt(failAt) {}

    bool isOpen() override { return true; }
    bool write(const void* buffer, std::uint32_t count) override
    {
        if (m_failAt >= 0 && m_writes++ >= m_failAt)
            return false;
        bytes.append(static_cast<const char*>(buffer), count);
        return true;
    }
    bool readFloat(float&) override { return false; }
    bool readInt(std::int32_t&) override { return false; }

    std::string bytes;

private:
    int m_failAt;
    int m_writes = 0;
};

// Passes every write on to the file until the write numbered failAt, which
// fails like a full disk: the first half of it reaches the file.
class FailingFile : public enFile
{
public:
    FailingFile(enFile& file, int failAt) : m_file(file), m_failAt(failAt) {}

    bool isOpen() override { return m_file.isOpen(); }
    bool write(const void* buffer, std::uint32_t count) override
    {
        if (m_writes++ < m_failAt)
            return m_file.write(buffer, count);
        m_file.write(buffer, count / 2);
        return false;
    }
    bool readFloat(float&) override { return false; }
    bool readInt(std::int32_t&) override { return false; }

private:
    enFile& m_file;
    int m_failAt;
    int m_writes = 0;
};
} // namespace flowTest
