#include "collision/primitives/moPrecisionGuard.h"

std::uint16_t moPrecisionGuard::controlWord()
{
#if defined(__i386__) || defined(__x86_64__)
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
#else
    return 0;
#endif
}

std::uint32_t moPrecisionGuard::sseControl()
{
#if defined(__SSE__) || defined(__x86_64__)
    std::uint32_t word = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(word));
    return word & ~kSseStatusMask;
#else
    return 0;
#endif
}

void moPrecisionGuard::setControlWord(std::uint16_t word)
{
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fldcw %0" : : "m"(word));
#else
    (void)word;
#endif
}

moPrecisionGuard::moPrecisionGuard() : m_savedControlWord(controlWord())
{
    std::fegetenv(&m_saved);
    setControlWord(static_cast<std::uint16_t>((m_savedControlWord & ~kPrecisionMask) | kPrecision64));
}

moPrecisionGuard::~moPrecisionGuard()
{
    // fesetenv restores the x87 control word too, but not on every C
    // library; the explicit reload makes the precision bits certain.
    std::fesetenv(&m_saved);
    setControlWord(m_savedControlWord);
}
