#pragma once
// Scope in which the collision builders compute: the x87 precision control
// is raised to a 64-bit significand, so the long double intermediates of the
// build keep their full width whatever the caller had set, and the caller's
// whole floating-point environment (control word, rounding mode, SSE control
// and status) is put back as it was when the scope ends.

#include <cfenv>
#include <cstdint>

class moPrecisionGuard
{
public:
    static constexpr std::uint16_t kPrecisionMask = 0x0300;
    static constexpr std::uint16_t kPrecisionDouble = 0x0200;
    static constexpr std::uint16_t kPrecision64 = 0x0300;
    static constexpr std::uint16_t kRoundingMask = 0x0C00;
    static constexpr std::uint32_t kSseStatusMask = 0x003F; // the sticky exception flags

    moPrecisionGuard();
    ~moPrecisionGuard();

    moPrecisionGuard(const moPrecisionGuard&) = delete;
    moPrecisionGuard& operator=(const moPrecisionGuard&) = delete;

    // The x87 control word, or 0 where the machine has none.
    static std::uint16_t controlWord();
    static void setControlWord(std::uint16_t word);
    // The SSE control bits (rounding, flush to zero, denormals as zero,
    // exception masks) without the status flags, or 0 where the machine
    // has no SSE unit.
    static std::uint32_t sseControl();
    // Whether a control word's precision keeps at least a double's 53-bit
    // significand: enough to carry a product of two floats exactly. False
    // for 0, the word of a machine without an x87 unit.
    static constexpr bool carriesDouble(std::uint16_t word) { return (word & kPrecisionMask) >= kPrecisionDouble; }
    // Whether a control word rounds to nearest.
    static constexpr bool roundsToNearest(std::uint16_t word) { return (word & kRoundingMask) == 0; }

private:
    std::fenv_t m_saved;
    std::uint16_t m_savedControlWord;
};
