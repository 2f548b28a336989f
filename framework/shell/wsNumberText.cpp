#include "framework/shell/wsNumberText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace wsNumberText
{

bool readFloat(std::string_view text, float& value)
{
    const std::string bounded(text.substr(0, kReadLimit));
    char* end = nullptr;
    const float read = std::strtof(bounded.c_str(), &end);
    if (end == bounded.c_str())
        return false;
    value = read;
    return true;
}

bool readInt(std::string_view text, std::int32_t& value)
{
    const std::string bounded(text.substr(0, kReadLimit));
    // strtol takes a hex or octal prefix only with base 0; base 10 is what %d reads.
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(bounded.c_str(), &end, 10);
    if (end == bounded.c_str())
        return false;
    if (read > INT32_MAX)
        value = INT32_MAX;
    else if (read < INT32_MIN)
        value = INT32_MIN;
    else
        value = static_cast<std::int32_t>(read);
    return true;
}

}  // namespace wsNumberText
