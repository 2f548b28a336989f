/*
 * Rebuilds an image bank from its cache bytes, reading the fields in the order wsDxbWriter puts
 * them. Both read and checkFile load the file and test the header first; read then hands the
 * reader to parse, which fills a new bank. A failed check returns null, and the partly filled bank
 * is freed with its pointer.
 */
#include "resources/caches/wsDxbReader.h"

#include "core/files/enByteReader.h"
#include "resources/images/enImageBank.h"
#include "resources/managers/resources_local.h"
#include "resources/caches/wsDxbFormat.h"

#include <limits>

namespace
{
// Moves the reader past both header fields, so parse continues at the map count.
bool dxbReaderHeaderMatches(enByteReader& reader)
{
    const std::int32_t magic = reader.i32();
    const std::int32_t version = reader.i32();
    return reader.ok() && magic == wsDxbFormat::kMagic && version == wsDxbFormat::kVersion;
}
} // namespace

std::string wsDxbReader::folderOf(const char* path)
{
    // The leading :: picks the free function; without it this method would call itself.
    return ::folderOf(path);
}

// Looks at the header only, so a file that passes can still be refused by read.
bool wsDxbReader::checkFile(const char* path)
{
    const enByteFile file = enByteFile::readDataFile(path);
    if (!file.loaded())
        return false;
    enByteReader reader = file.reader();
    return dxbReaderHeaderMatches(reader);
}

std::unique_ptr<enImageBank> wsDxbReader::read(const char* path) const
{
    const enByteFile file = enByteFile::readDataFile(path);
    if (!file.loaded())
        return nullptr;
    enByteReader reader = file.reader();
    return parse(reader, folderOf(path));
}

std::unique_ptr<enImageBank> wsDxbReader::parse(enByteReader& reader, const std::string& folder) const
{
    if (!dxbReaderHeaderMatches(reader))
        return nullptr;
    auto bank = std::make_unique<enImageBank>();

    const std::int32_t mapCount = reader.i32();
    // Testing the count against the bytes left keeps a corrupt value from driving the loop or, for
    // the lists below, a huge reserve.
    if (!reader.canHold(mapCount, wsDxbFormat::kMapEntryBytes))
        return nullptr;
    for (std::int32_t i = 0; i < mapCount; ++i)
    {
        // The key is read in a statement of its own, because in a single assignment the right
        // side, the frame, would be read first. The casts undo the writer's widening, so a stored
        // -1 comes back as -1.
        const auto key = static_cast<std::int16_t>(reader.i32());
        bank->map[key] = static_cast<std::int16_t>(reader.i32());
    }

    const std::int32_t listCount = reader.i32();
    if (!reader.canHold(listCount, wsDxbFormat::kListHeaderBytes))
        return nullptr;
    bank->frames.reserve(static_cast<std::size_t>(listCount));
    for (std::int32_t list = 0; list < listCount; ++list)
    {
        enImageFrameList& frame = bank->frames.emplace_back();
        const std::int32_t partCount = reader.i32();
        // The 52 bytes of a part without its name are the least it can take, so this is a lower
        // bound; the names are checked as they are read.
        if (!reader.canHold(partCount, wsDxbFormat::kPartBytes))
            return nullptr;
        for (std::int32_t p = 0; p < partCount; ++p)
        {
            enImageFramePart part;
            for (float& uv : part.uv)
                uv = reader.f32();
            // Corners lie within the 16-bit pictures the frames were cut from;
            // beyond, a frame's size and a text's width would pass the ints.
            for (std::int32_t& corner : part.corners)
            {
                corner = reader.i32();
                if (corner < std::numeric_limits<std::int16_t>::min() ||
                    corner > std::numeric_limits<std::int16_t>::max())
                    return nullptr;
            }
            // The writer never stores a negative length: such a file is corrupt.
            const std::int32_t length = reader.i32();
            if (length < 0)
                return nullptr;
            // A length of 0 leaves the part's texture at its default and asks for no handle.
            if (length > 0)
            {
                const std::optional<std::string> name = reader.text(length);
                if (!name || !isStoredFileName(*name))
                    return nullptr;
                part.texture = m_textureHandle(normalisedName(folder + *name));
            }
            frame.add(part);
        }
    }
    // Catches reads past the end that had no check of their own, such as the floats of a part.
    return reader.ok() ? std::move(bank) : nullptr;
}
