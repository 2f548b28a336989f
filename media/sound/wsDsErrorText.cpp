/*
 * Turns result codes into fixed text by searching one of two constant tables; each public method
 * has its own table and its own text for codes not in it. The results are string literals, so
 * callers may keep them and must not free them.
 */
#include "media/sound/wsDsErrorText.h"

namespace
{
struct Named
{
    dsResult code;
    const char* text;
};

constexpr Named kPrimaryNames[] = {
    {dsError::Unsupported, "DSERR_UNSUPPORTED\n"},       {dsError::NoAggregation, "DSERR_NOAGGREGATION\n"},
    {dsError::OutOfMemory, "DSERR_OUTOFMEMORY\n"},       {dsError::InvalidParam, "DSERR_INVALIDPARAM\n"},
    {dsError::Allocated, "DSERR_ALLOCATED\n"},           {dsError::ControlUnavailable, "DSERR_CONTROLUNAVAIL\n"},
    {dsError::InvalidCall, "DSERR_INVALIDCALL\n"},       {dsError::BadFormat, "DSERR_BADFORMAT\n"},
    {dsError::Uninitialized, "DSERR_UNINITIALIZED\n"},   {dsError::BufferTooSmall, "DSERR_BUFFERTOOSMALL\n"},
    {dsError::Ds8Required, "DSERR_DS8_REQUIRED\n"},
};

// A code known to the longer table may be missing here: InvalidCall gives "Unknown error" from
// bufferCreation().
constexpr Named kBufferNames[] = {
    {dsError::ControlUnavailable, "DSERR_CONTROLUNAVAIL\n"}, {dsError::BadFormat, "DSERR_BADFORMAT\n"},
    {dsError::InvalidParam, "DSERR_INVALIDPARAM\n"},         {dsError::Unsupported, "DSERR_UNSUPPORTED\n"},
    {dsError::OutOfMemory, "DSERR_OUTOFMEMORY\n"},
};

// N is deduced from the table, so entries can be added without a count to keep in step.
template <std::size_t N>
const char* find(const Named (&names)[N], dsResult code, const char* other)
{
    for (const Named& named : names)
        if (named.code == code)
            return named.text;
    return other;
}
} // namespace

const char* wsDsErrorText::primaryBuffer(dsResult code)
{
    return find(kPrimaryNames, code, "Unknown return code\n");
}

const char* wsDsErrorText::bufferCreation(dsResult code)
{
    return find(kBufferNames, code, "Unknown error\n");
}
