/*
 * Turns image-bank names into loaded banks by way of a disk cache. A request by handle first lets
 * the build step compare source and cache; when the source is newer it is cut into frames and
 * pieces, whose textures, and last the bank itself, are written to disk. The build hands back
 * nothing, so the request then reads the cache, checks its piece files and makes the bank's data.
 * The build also sets the owner's texture prefix, which the cache read relies on, so the two must
 * run in that order.
 */
#include "resources/managers/enImageBankManager.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/files/enByteReader.h"
#include "core/files/enDataFolders.h"
#include "core/files/enFile.h"
#include "core/files/enFilePath.h"
#include "core/files/enFileUtil.h"
#include "core/files/wsFile.h"
#include "core/graphics/enImage.h"
#include "core/text/enLog.h"
#include "render/buffers/wsDxTexture.h"
#include "resources/images/enImageBank.h"
#include "resources/images/enImagePacker.h"
#include "resources/managers/enResourceManager.h"
#include "resources/managers/enTextLines.h"
#include "resources/managers/resources_local.h"
#include "resources/images/sliceImageFrames.h"
#include "resources/caches/wsDxbReader.h"
#include "resources/caches/wsDxbWriter.h"
#include "resources/images/wsGxiReader.h"

namespace
{
constexpr std::int32_t kPackedMaxSide = 256;
constexpr std::int32_t kPackedMinRegion = 4;
constexpr std::int32_t kPackedMinTexture = 64;
constexpr int kPieceSuffixLength = 32; // "_%03d_%03d" of any two ints

bool imageBankManagerIsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Takes a plain char of any value; std::isspace is undefined for negative ones, which bytes above
// 127 are where char is signed.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal number after optional white space, as "%d" reads it.
bool readNumber(const char*& text, long& value)
{
    while (isSpace(*text))
        ++text;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    // No digits were found. The white space stays skipped, so a caller that wants to read the text
    // another way must go back to its own start.
    if (end == text)
        return false;
    text = end;
    return true;
}
} // namespace

// Defined here, where enImageBank is a complete type, because the entry's unique_ptr has to be
// able to delete it; the header only declares the class.
enImageBankEntry::enImageBankEntry() = default;
enImageBankEntry::~enImageBankEntry() = default;

enImageBankManager::enImageBankManager(enResourceManager& owner) : m_owner(owner) {}

enImageBankManager::~enImageBankManager()
{
    for (std::uint32_t handle = 1; handle < m_table.slotCount(); ++handle)
        unregisterImageBank(handle);
}

std::uint32_t enImageBankManager::registerImageBank(enName name)
{
    auto entry = std::make_unique<enImageBankEntry>();
    entry->name = name;
    return m_table.add(std::move(entry));
}

enName enImageBankManager::getImageBankName(std::uint32_t handle) const
{
    const enImageBankEntry* entry = m_table.entry(handle);
    return entry ? entry->name : enName();
}

void enImageBankManager::unregisterImageBank(std::uint32_t handle)
{
    m_table.remove(handle);
}

enImageBank* enImageBankManager::getImageBank(std::uint32_t handle)
{
    enImageBankEntry* entry = m_table.entry(handle);
    if (!entry)
        return nullptr;
    if (entry->bank)
        return entry->bank.get();
    if (entry->loadAttempts > 0)
        return nullptr;

    std::unique_ptr<enImageBank> bank;
    if (enFilePath::isSafeDataName(nameText(entry->name)))
    {
        bank = buildImageBank(entry->name);
        if (!bank)
            bank = loadCachedImageBank(entry->name);
        // Its pieces are saved without a flush: a crash of the machine may
        // have left one short behind a whole ".dxb".
        if (bank && !piecesAreWhole(*bank))
        {
            logPrintf("Cached image bank pieces short. ");
            // Forced, since the time stamps still call the cache current. The reload is not
            // checked again, so a request rebuilds a short bank once at most.
            buildImageBank(entry->name, true);
            bank = loadCachedImageBank(entry->name);
        }
    }
    else
    {
        logPrintf("enImageBankManager: refused image-bank name [%s]\n", nameText(entry->name));
    }
    if (bank)
        bank->makeData();
    entry->bank = std::move(bank);
    ++entry->loadAttempts;
    return entry->bank.get();
}

std::string enImageBankManager::graphicsPath(enName name, const char* suffix) const
{
    return std::string(enDataFolders::instance().getGxPath()) + nameText(name) + suffix;
}

std::unique_ptr<enImageBank> enImageBankManager::buildImageBank(enName name, bool evenIfCurrent)
{
    const std::string base = graphicsPath(name, "");
    const std::string cachePath = base + ".dxb";
    // Set before the freshness test can return, because loadCachedImageBank resolves the bank's
    // texture names against this prefix even when nothing is built.
    m_owner.setTexturePrefix(name);

    const std::string whole = base + ".gxp";
    // A time of 0 counts as no file, so a ".gxp" wins over a ".gxb" whenever it exists.
    const bool single = fileModificationTime(whole.c_str()) != 0;
    const std::string sourcePath = single ? whole : base + ".gxb";
    // With a cache stamped 1000, a source up to 1020 counts as current and one of 1021 is rebuilt.
    // If neither source exists the time is 0, the test holds, and the cache is used by itself.
    if (!evenIfCurrent &&
        fileModificationTime(sourcePath.c_str()) <= fileModificationTime(cachePath.c_str()) + kCacheTolerance)
        return nullptr;

    logPrintf("Cached image bank out of date or missing. ");
    logPrintf("Reading GX image file: [%s]\n", sourcePath.c_str());
    std::unique_ptr<enImage> picture = wsGxiReader().read(sourcePath.c_str());
    if (!picture)
    {
        logPrintf("Couldn't load file name [%s]\n", sourcePath.c_str());
        return nullptr;
    }

    std::vector<std::unique_ptr<enImagePage>> frames;
    if (single)
        frames.push_back(wholeImageFrame(*picture));
    else
        sliceImageFrames(*picture, frames);
    picture.reset();

    enImageBank bank;
    enImagePacker packer;
    packer.setMaxSize(kPackedMaxSide, kPackedMaxSide);
    packer.setMinRegion(kPackedMinRegion, kPackedMinRegion);
    packer.setMinTexture(kPackedMinTexture, kPackedMinTexture);
    packer.setSquare(false);
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        std::vector<std::unique_ptr<enImagePage>> pieces;
        packer.pack(*frames[i], pieces);
        // Added even when the packer gives no pieces, so frame numbers stay equal to the positions
        // in frames. The reference holds through the inner loop because the next frame is added
        // only after it.
        enImageFrameList& list = bank.frames.emplace_back();
        for (std::size_t k = 0; k < pieces.size(); ++k)
        {
            char suffix[kPieceSuffixLength];
            std::snprintf(suffix, sizeof suffix, "_%03d_%03d", static_cast<int>(i), static_cast<int>(k));
            const std::string piece = base + suffix;
            const std::uint32_t texture = m_owner.getTextureHandle(normalisedName(piece + ".gxi"), false);
            pieces[k]->addTriangles(list, texture);

            wsDxTexture device;
            device.create(wsDxTexture::prepareImage(enImage::copyFrom(*pieces[k])), false);
            const std::string cache = piece + ".dxt";
            // Hundreds of small pieces: a flush each would cost far more than
            // their writing. The bank's own cache, written last, is flushed.
            const bool written =
                writeCacheFile(cache.c_str(), [&device](enFile& file) { return device.writeCache(file); });
            device.release();
            // Leaving here means the ".dxb" is not written, so no bank is saved that names pieces
            // this build did not finish.
            if (!written)
                return nullptr;
        }
    }

    readMap(bank, base + ".map");
    saveImageBank(bank, cachePath.c_str());
    return nullptr; // read back from the cache
}

bool enImageBankManager::piecesAreWhole(const enImageBank& bank) const
{
    // The texture looked at last. Only neighbours are compared, so parts with textures 5, 5, 6, 5
    // open three files.
    std::uint32_t checked = 0;
    for (const enImageFrameList& frame : bank.frames)
        for (const enImageFramePart& part : frame.parts())
        {
            // A piece's triangles follow one another.
            if (part.texture == 0 || part.texture == checked)
                continue;
            checked = part.texture;
            const std::string path = graphicsPath(m_owner.getTextureName(part.texture), ".dxt");
            wsFile file;
            if (file.open(path.c_str(), false, true) && file.size() < wsDxTexture::kCacheHeaderBytes)
                return false;
        }
    return true;
}

void enImageBankManager::readMap(enImageBank& bank, const std::string& path) const
{
    const enByteFile file = enByteFile::readDataFile(path.c_str());
    if (!file.loaded())
    {
        // Without a map file, code and frame number are the same: code 3 shows frame 3.
        for (std::size_t i = 0; i < bank.frames.size(); ++i)
            bank.map[static_cast<std::int16_t>(i)] = static_cast<std::int16_t>(i);
        return;
    }
    // A line that does not fit the line buffer ends the map, as the file
    // layer's line reader does.
    enTextLines::walk(file.data(), kMapLineBytes, [&bank](int, const std::string& line) {
        // A repeated key takes the frame of its last line; lines that do not parse leave the map
        // as it was.
        std::int16_t key = 0;
        std::int16_t frame = 0;
        if (parseMapLine(line.c_str(), key, frame))
            bank.map[key] = frame;
    });
}

// Tries two numbers first, then a character and a number, so "65 3" and "A 3" both give key 65 and
// frame 3. Values keep only their low 16 bits. On failure key and frame are left untouched.
bool enImageBankManager::parseMapLine(const char* line, std::int16_t& key, std::int16_t& frame)
{
    const char* text = line;
    long first = 0;
    long second = 0;
    if (readNumber(text, first) && readNumber(text, second))
    {
        key = static_cast<std::int16_t>(first);
        frame = static_cast<std::int16_t>(second);
        return true;
    }
    // The number attempt may have moved text, so the second reading starts again from the line.
    text = line;
    while (imageBankManagerIsBlank(*text))
        ++text;
    if (*text == '\0')
        return false;
    // The character is taken as a signed byte, so 0xE9 becomes key -23, not 233; a lookup has to
    // use the same signed value.
    const auto code = static_cast<std::int8_t>(*text++);
    if (!readNumber(text, second))
        return false;
    key = code;
    frame = static_cast<std::int16_t>(second);
    return true;
}

std::unique_ptr<enImageBank> enImageBankManager::loadCachedImageBank(enName name)
{
    const std::string path = withBackslashes(graphicsPath(name, ".dxb"));
    enResourceManager& owner = m_owner;
    wsDxbReader reader([&owner](enName texture) { return owner.getTextureHandle(texture, false); });
    std::unique_ptr<enImageBank> bank = reader.read(path.c_str());
    if (bank)
        logPrintf("Loaded cached image bank: [%s]\n", path.c_str());
    else
        logPrintf("Cannot load cached image bank: [%s]\n", path.c_str());
    return bank;
}

bool enImageBankManager::saveImageBank(const enImageBank& bank, const char* path)
{
    enResourceManager& owner = m_owner;
    // The cache stores texture names because a handle is only a place in this run's table, and
    // another run may number them otherwise.
    const wsDxbWriter writer([&owner](std::uint32_t texture) { return owner.getTextureName(texture); });
    if (!writer.write(path, bank))
        return false;
    logPrintf("Saved cached image bank: [%s]\n", path);
    return true;
}
