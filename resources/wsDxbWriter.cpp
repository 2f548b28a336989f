/*
 * Turns an image bank into a flat byte block and saves it. encode writes magic and version, then
 * the key-to-frame map, then the frame lists with their parts. The map, the lists, the parts and
 * the names are each preceded by their count, so the order of the puts is the file layout and a
 * reader has to follow it step by step. write encodes everything in memory first and turns to the
 * file only afterwards.
 */
#include "resources/wsDxbWriter.h"

#include <cstring>
#include <string>

#include "core/enFile.h"
#include "core/enFileUtil.h"
#include "resources/enImageBank.h"
#include "resources/resources_local.h"
#include "resources/wsDxbFormat.h"

namespace
{
struct ByteSink
{
    // The type decides how many bytes are written, which is why sizes and keys are cast to 32 bits
    // before they come here.
    template <class T>
    void put(T value)
    {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T)); // little-endian host
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }

    std::vector<std::uint8_t> bytes;
};

// What follows the last '\' (after '/' became '\'), unless that is the end.
std::string fileNameOf(const char* text)
{
    std::string name = withBackslashes(text);
    const std::size_t cut = name.rfind('\\');
    // "tex\wood.tga" becomes "wood.tga", while "tex\" has nothing after the cut and stays whole.
    if (cut != std::string::npos && cut + 1 < name.size())
        name.erase(0, cut + 1);
    return name;
}
} // namespace

std::vector<std::uint8_t> wsDxbWriter::encode(const enImageBank& bank) const
{
    ByteSink out;
    out.put(wsDxbFormat::kMagic);
    out.put(wsDxbFormat::kVersion);
    out.put(static_cast<std::int32_t>(bank.map.size()));
    for (const auto& [key, frame] : bank.map)
    {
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
            const std::string name = texture == enName() ? std::string() : fileNameOf(nameText(texture));
            // Length in bytes first, with no closing zero after the text.
            out.put(static_cast<std::int32_t>(name.size()));
            out.bytes.insert(out.bytes.end(), name.begin(), name.end());
        }
    }
    return out.bytes;
}

bool wsDxbWriter::write(const char* path, const enImageBank& bank) const
{
    const std::vector<std::uint8_t> bytes = encode(bank);
    return writeFileSafely(path, nullptr, [&bytes](enFile& file) {
        return file.write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    });
}
