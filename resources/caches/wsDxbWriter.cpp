/*
 * Flattens an image bank into the byte layout wsDxbReader reads and saves it in one call. Every
 * list goes behind its count, and texture handles are turned into file names, as a handle means
 * nothing to a later run.
 */
#include "resources/caches/wsDxbWriter.h"

#include <string>

#include "resources/caches/enByteSink.h"
#include "resources/caches/enCacheFile.h"
#include "resources/images/enImageBank.h"
#include "resources/managers/resources_local.h"
#include "resources/caches/wsDxbFormat.h"

std::vector<std::uint8_t> wsDxbWriter::encode(const enImageBank& bank) const
{
    enByteSink out;
    out.put(wsDxbFormat::kMagic);
    out.put(wsDxbFormat::kVersion);
    out.put(static_cast<std::int32_t>(bank.map.size()));
    for (const auto& [key, frame] : bank.map)
    {
        // Widening keeps the sign, so a key of -1 is stored as the 32-bit -1.
        out.put(static_cast<std::int32_t>(key));
        out.put(static_cast<std::int32_t>(frame));
    }
    out.put(static_cast<std::int32_t>(bank.frames.size()));
    for (const enImageFrameList& list : bank.frames)
    {
        out.put(static_cast<std::int32_t>(list.parts().size()));
        for (const enImageFramePart& part : list.parts())
        {
            for (float uv : part.uv)
                out.put(uv);
            for (std::int32_t corner : part.corners)
                out.put(corner);
            // No texture stores no name, which reads back as no texture.
            const enName texture = m_textureName(part.texture);
            // m_textureName must hold a function, since it is called for every part, including
            // those without a texture.
            const std::string name = cachedTextureName(texture);
            out.put(static_cast<std::int32_t>(name.size()));
            // The length just written marks the name's end; no terminator follows.
            out.bytes.insert(out.bytes.end(), name.begin(), name.end());
        }
    }
    return out.bytes;
}

bool wsDxbWriter::write(const char* path, const enImageBank& bank) const
{
    const std::vector<std::uint8_t> bytes = encode(bank);
    return enCacheFile::save(path, bytes.data(), bytes.size());
}
