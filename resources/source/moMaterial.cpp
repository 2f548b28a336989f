/*
 * Derives a material's settings by searching its name for tags, which may stand anywhere in it.
 * Alpha test and clamp mode are set anew on each call, while the mip value changes only when a
 * number can be read.
 */
#include "resources/source/moMaterial.h"

#include <cstdio>

namespace
{
constexpr const char* kAlphaTestTag = "$alphatest(";
constexpr const char* kClampUTag = "$clamp(u)";
constexpr const char* kClampVTag = "$clamp(v)";
constexpr const char* kClampUVTag = "$clamp(uv)";
constexpr const char* kMipTag = "$mip(";
constexpr std::size_t kMipTagLength = 5;

bool has(const std::string& text, const char* tag)
{
    return text.find(tag) != std::string::npos;
}

std::int32_t clampModeOf(const std::string& name)
{
    // The first match wins: a name with both the u and the v tag gives kClampU.
    if (has(name, kClampUTag))
        return moMaterial::kClampU;
    if (has(name, kClampVTag))
        return moMaterial::kClampV;
    if (has(name, kClampUVTag))
        return moMaterial::kClampUV;
    return moMaterial::kClampNone;
}
} // namespace

void moMaterial::parseTags()
{
    alphaTest = has(name, kAlphaTestTag);
    clampMode = clampModeOf(name);

    const std::size_t tag = name.find(kMipTag);
    if (tag == std::string::npos)
        return;
    // For "$mip(0.5)" the text between start and close is "0.5". Without a closing bracket
    // mipValue stays as it was.
    const std::size_t start = tag + kMipTagLength;
    const std::size_t close = name.find(')', start);
    if (close == std::string::npos)
        return;
    float value = 0.0f;
    if (std::sscanf(name.substr(start, close - start).c_str(), "%f", &value) == 1)
        mipValue = value;
}
