#pragma once

#include <cstdint>

// The engine's abstract file: open, read, write and seek whole bytes, plus the
// chunked binary layout (8-byte little-endian headers), length-prefixed texts
// and indented formatted text built on those operations. Every operation
// reports failure by its result and never logs; callers log what they need.
class enFile
{
public:
    static constexpr std::uint32_t kChunkHeaderSize = 8;
    static constexpr std::int32_t kMaxStringLength = 32767;

    virtual ~enFile() = default;

    enFile(const enFile&) = delete;
    enFile& operator=(const enFile&) = delete;

    virtual void close() {}
    virtual bool exists(const char* path);
    virtual bool flush();
    virtual std::uint32_t tell();
    virtual std::uint32_t size();
    virtual bool isOpen();
    // create: make the file or empty it; readOnly: open for reading only.
    virtual bool open(const char* path, bool create, bool readOnly);
    // True only when exactly count bytes moved.
    virtual bool read(void* buffer, std::uint32_t count);
    virtual bool seek(std::uint32_t position);
    virtual bool truncate(std::uint32_t position);
    virtual bool write(const void* buffer, std::uint32_t count);
    virtual bool writeFloat(float value);
    virtual bool readFloat(float& value) = 0;
    virtual bool writeInt(std::int32_t value);
    virtual bool readInt(std::int32_t& value) = 0;

    // One printf-formatted text, preceded by two blanks per indent level. The
    // format supplies its own line ends. Long texts are written whole.
    bool printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int indent() const { return m_indent; }
    void setIndent(int level) { m_indent = level; }

    // The 8-byte header: id and version as signed 16-bit, then the size of the
    // data that follows. The outputs are left untouched when it cannot be read.
    bool readChunkHeader(std::int32_t& id, std::int32_t& version, std::uint32_t& size);
    bool writeChunkHeader(std::int32_t id, std::int32_t version, std::uint32_t size);
    // A header with a placeholder size; endChunk patches in the size of what was
    // written since. Chunks do not nest: beginChunk forgets the previous one.
    bool beginChunk(std::int32_t id, std::int32_t version);
    bool endChunk();

    // A signed 16-bit length, then that many bytes; readString terminates the
    // text and refuses lengths that are negative or do not fit with the zero.
    bool readString(char* buffer, std::int32_t bufferSize);
    bool writeString(const char* text);

    // Seek, then read or write; false when either step fails.
    bool readAt(std::uint32_t position, void* buffer, std::uint32_t count);
    bool writeAt(std::uint32_t position, const void* buffer, std::uint32_t count);

protected:
    enFile() = default;

    // The little-endian 4-byte moves that writeInt, writeFloat, readInt and
    // readFloat are made of.
    bool writeU32(std::uint32_t value);
    bool readU32(std::uint32_t& value);

    std::uint32_t m_chunkDataStart = 0; // 0: no chunk begun
    int m_indent = 0;
};
