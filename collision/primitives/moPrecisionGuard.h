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
    moPrecisionGuard();
    ~moPrecisionGuard();

    moPrecisionGuard(const moPrecisionGuard&) = delete;
    moPrecisionGuard& operator=(const moPrecisionGuard&) = delete;

    // The x87 control word, or 0 where the machine has none.
    static std::uint16_t controlWord();
    static void setControlWord(std::uint16_t word);

private:
    std::fenv_t m_saved;
    std::uint16_t m_savedControlWord;
};
