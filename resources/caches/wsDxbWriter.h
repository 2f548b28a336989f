#pragma once
// Writes an image bank as a ".dxb" cache (see wsDxbFormat.h), saved safely
// without a backup: the cache is made again from its source. Each part
// stores the file name of its texture alone, so the cache serves wherever
// the bank's folder lies.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/text/enName.h"

class enImageBank;

class wsDxbWriter
{
public:
    // The texture name of a handle (the resource manager's).
    using TextureName = std::function<enName(std::uint32_t)>;

    explicit wsDxbWriter(TextureName textureName) : m_textureName(std::move(textureName)) {}

    std::vector<std::uint8_t> encode(const enImageBank& bank) const;
    // False when the file cannot be written.
    bool write(const char* path, const enImageBank& bank) const;

private:
    TextureName m_textureName;
};
