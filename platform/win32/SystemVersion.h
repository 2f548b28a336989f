// Which version of Windows our programs are told they run on. Linux is none of
// the old consumer systems that code may treat specially, so the query answers
// as an NT-family system; a test can make it answer otherwise, or fail.
#pragma once

#include <cstdint>
#include <optional>

namespace win32 {

namespace platformId {
inline constexpr std::uint32_t win32s = 0;
inline constexpr std::uint32_t windows = 1;  // 95, 98 and Me
inline constexpr std::uint32_t nt = 2;
}  // namespace platformId

struct SystemVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::uint32_t platform = platformId::nt;  // one of platformId::
    friend bool operator==(const SystemVersion&, const SystemVersion&) = default;
};

inline constexpr SystemVersion hostSystemVersion{5, 1, 2600, platformId::nt};

// False, and the version untouched, when the version cannot be read.
bool getSystemVersion(SystemVersion& version);

// While it lives, the query gives this answer: a version, or a failure
// (nullopt). One at a time; a newer one hides the older until it dies.
class SystemVersionOverride {
public:
    explicit SystemVersionOverride(std::optional<SystemVersion> answer);
    ~SystemVersionOverride();
    SystemVersionOverride(const SystemVersionOverride&) = delete;
    SystemVersionOverride& operator=(const SystemVersionOverride&) = delete;

private:
    friend bool getSystemVersion(SystemVersion&);

    SystemVersionOverride* previous_;
    std::optional<SystemVersion> answer_;
};

}  // namespace win32
