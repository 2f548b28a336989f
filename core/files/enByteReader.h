#pragma once
// The one reader of binary data from files and peers: little-endian fields
// from a byte span (or a file read whole), bounded by the bytes there. Once a
// read would pass the end the reader fails for good: every later read fails
// and returns zeros, so a parser can read a whole record and check once.
// Counts are checked against the bytes left before anything is allocated.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class enByteReader
{
public:
    enByteReader() = default;
    explicit enByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    enByteReader(const void* bytes, std::size_t size)
        : m_bytes(static_cast<const std::uint8_t*>(bytes), size) {}

    bool ok() const { return !m_failed; }
    bool failed() const { return m_failed; }
    std::size_t position() const { return m_position; }
    std::size_t size() const { return m_bytes.size(); }
    std::size_t remaining() const { return m_failed ? 0 : m_bytes.size() - m_position; }
    bool atEnd() const { return remaining() == 0; }

    // Marks the reader failed, as a parser does for a value it refuses.
    void fail() { m_failed = true; }

    std::uint8_t u8() { return readScalar<std::uint8_t>(); }
    std::uint16_t u16() { return readScalar<std::uint16_t>(); }
    std::uint32_t u32() { return readScalar<std::uint32_t>(); }
    std::uint64_t u64() { return readScalar<std::uint64_t>(); }
    std::int8_t i8() { return readScalar<std::int8_t>(); }
    std::int16_t i16() { return readScalar<std::int16_t>(); }
    std::int32_t i32() { return readScalar<std::int32_t>(); }
    std::int64_t i64() { return readScalar<std::int64_t>(); }
    float f32() { return readScalar<float>(); }
    double f64() { return readScalar<double>(); }

    // Copies size bytes; on failure the destination is zeroed.
    bool bytes(void* destination, std::size_t size);
    // The next size bytes in place (empty span on failure).
    std::span<const std::uint8_t> view(std::size_t size);
    bool skip(std::size_t size);
    // Moves to an absolute offset within the data; past the end fails.
    bool seek(std::size_t offset);

    // True when count records of recordSize bytes can still be read. A
    // negative count, or one the bytes left cannot hold, fails the reader:
    // call this before reserving or resizing for count records.
    bool canHold(std::int64_t count, std::size_t recordSize);

    // count plain little-endian values of T, checked before allocating.
    template <class T>
    std::optional<std::vector<T>> array(std::int64_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!canHold(count, sizeof(T)))
            return std::nullopt;
        std::vector<T> values(static_cast<std::size_t>(count));
        if (!values.empty())
            bytes(values.data(), values.size() * sizeof(T));
        return values;
    }

    // A text of exactly size bytes (no terminator expected in the data).
    std::optional<std::string> text(std::int64_t size);

private:
    template <class T>
    T readScalar()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        bytes(&value, sizeof(T)); // x86-64 and ARM64 Linux are little-endian
        return value;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    bool m_failed = false;
};

// A reader that owns its bytes, read whole from a host path or a data file.
class enByteFile
{
public:
    // Reads the file at a host path; an unreadable file gives no bytes and a
    // failed reader.
    static enByteFile readHostPath(const std::string& hostPath);
    // Reads a game file by its game name: the loose file first, then the
    // member of the data archive, as every data file is found. A file of
    // more than maxBytes is not read at all: tooLarge tells it, and its
    // caller logs it.
    static enByteFile readDataFile(const char* gamePath, std::uint32_t maxBytes = UINT32_MAX);
    static enByteFile fromBytes(std::vector<std::uint8_t> bytes);

    bool loaded() const { return m_loaded; }
    bool tooLarge() const { return m_tooLarge; }
    // The file's size as the file layer gave it, read or not.
    std::uint32_t fileSize() const { return m_fileSize; }
    const std::vector<std::uint8_t>& data() const { return m_data; }
    // Hands the bytes over, leaving none.
    std::vector<std::uint8_t> takeData() { return std::move(m_data); }
    enByteReader reader() const;

private:
    std::vector<std::uint8_t> m_data;
    std::uint32_t m_fileSize = 0;
    bool m_loaded = false;
    bool m_tooLarge = false;
};

static_assert(std::endian::native == std::endian::little, "binary formats assume a little-endian host");
