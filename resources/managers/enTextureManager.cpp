/*
 * Loads textures on first request and unloads them when their images outgrow the budget.
 * Registering stores only a name; getTexture brings the ".dxt" cache up to date, reads it, counts
 * the image in m_bytesInUse and then evicts from the back of the table's ring. Default
 * checkerboards live in the same table and count in the same sum. Textures are taken down through
 * destroyTexture, which subtracts what loading added, so the sum stays right only if nothing
 * resets a texture elsewhere.
 */
#include "resources/managers/enTextureManager.h"

#include "core/files/enByteReader.h"
#include "core/files/enDataFolders.h"
#include "core/files/enFile.h"
#include "core/files/enFilePath.h"
#include "core/files/enFileUtil.h"
#include "core/graphics/enImage.h"
#include "core/text/enLog.h"
#include "render/buffers/wsDxTexture.h"
#include "resources/managers/resources_local.h"
#include "resources/images/wsGxiReader.h"

namespace
{
constexpr std::uint32_t kDefaultBackground = 0xFF000000u; // opaque black
// Indexed by default type. The bytes run alpha, blue, green, red from the high end, so 0xFFFF0000
// is blue.
constexpr std::array<std::uint32_t, enTextureManager::kDefaultTypes> kDefaultColours = {
    0xFF00FF00u, // green
    0xFF00FFFFu, // yellow
    0xFFFF0000u, // blue
    0xFF0080FFu, // orange
    0xFF0000FFu, // red
};
constexpr std::uint32_t kOtherDefaultColour = 0xFFFFFFFFu;


// Zero is no power of two here: a texture needs pixels.
bool isPowerOfTwo(std::int32_t v)
{
    // v & -v keeps the lowest set bit: 8 gives 8 and passes, 12 gives 4 and fails. Testing v > 0
    // first also keeps the smallest int from being negated, which would overflow.
    return v > 0 && (v & -v) == v;
}

// Used for both adding and subtracting, so a texture's image must keep its size while the texture
// is counted.
std::uint32_t sizeOf(const wsDxTexture& texture)
{
    const enImage* image = texture.image();
    return image ? static_cast<std::uint32_t>(image->byteCount()) : 0;
}
} // namespace

// Defined here because the header only declares wsDxTexture, and deleting through the unique_ptr
// needs the whole type.
enTextureEntry::enTextureEntry() = default;
enTextureEntry::~enTextureEntry() = default;

enTextureManager::enTextureManager() = default;

enTextureManager::~enTextureManager()
{
    // Slot 0 is the ring's sentinel, so handles start at 1. Unregistering gives each texture its
    // release() before it is deleted.
    for (std::uint32_t handle = 1; handle < m_table.slotCount(); ++handle)
        unregisterTexture(handle);
}

// Reads no file and does not look for the name: registering it twice makes two entries with two
// handles.
std::uint32_t enTextureManager::registerTexture(enName name, bool scalable)
{
    auto entry = std::make_unique<enTextureEntry>();
    entry->name = name;
    entry->scalable = scalable;
    return m_table.add(std::move(entry));
}

enName enTextureManager::getTextureName(std::uint32_t handle) const
{
    const enTextureEntry* entry = m_table.entry(handle);
    return entry ? entry->name : enName();
}

// Leaves loadAttempts alone; a caller that keeps the entry and wants it loadable again must set it
// to 0.
void enTextureManager::destroyTexture(enTextureEntry& entry)
{
    if (!entry.texture)
        return;
    m_bytesInUse -= sizeOf(*entry.texture);
    entry.texture->release();
    entry.texture.reset();
}

wsDxTexture* enTextureManager::getTexture(std::uint32_t handle)
{
    if (!m_table.inRange(handle))
        return getDefaultTexture(kUnknownHandleType);
    enTextureEntry* entry = m_table.entry(handle);
    if (!entry)
        return getDefaultTexture(kFailedLoadType);
    // Touched before loading, so this handle is at the front and eviction reaches it last.
    m_table.touch(handle);
    if (entry->texture)
    {
        // After releaseDeviceTextures the image is still held, so the device texture is made again
        // without reading a file.
        if (!entry->texture->deviceTexture())
            entry->texture->create(entry->scalable);
        return entry->texture.get();
    }
    // A failed load is not repeated on later requests, which would read the disk and log each
    // time; unloading the texture allows another try.
    if (entry->loadAttempts > 0)
        return getDefaultTexture(kFailedLoadType);

    std::unique_ptr<wsDxTexture> texture;
    if (enFilePath::isSafeDataName(nameText(entry->name)))
    {
        // Called for its effect on the cache file. When the conversion fails, an older cache that
        // is still there gets loaded below.
        texture = convertGxi(entry->name);
        if (!texture)
            texture = loadCachedTexture(entry->name, entry->scalable);
    }
    else
    {
        // A refused name also counts as an attempt, so later requests do not log it again.
        logPrintf("enTextureManager: refused texture name [%s]\n", nameText(entry->name));
    }
    entry->loadAttempts = 1;
    entry->texture = std::move(texture);
    if (!entry->texture)
        return getDefaultTexture(kFailedLoadType);

    // Added before evicting, so the new image counts: with 30 MB loaded, a 4 MB image makes 34,
    // and the oldest go until the sum is 32 or less.
    m_bytesInUse += sizeOf(*entry->texture);
    evictFor(handle);
    return entry->texture.get();
}

// An evicted entry keeps its name and handle, so its next request loads it again. A single image
// over the budget stays, since eviction stops at the loading handle.
void enTextureManager::evictFor(std::uint32_t loading)
{
    m_table.evictOldest(
        loading, [this] { return m_bytesInUse > kBudget; },
        [this](enTextureEntry& entry) {
            destroyTexture(entry);
            entry.loadAttempts = 0;
        });
}

void enTextureManager::unregisterTexture(std::uint32_t handle)
{
    enTextureEntry* entry = m_table.entry(handle);
    if (!entry)
        return;
    destroyTexture(*entry);
    m_table.remove(handle);
    // The table can give the freed handle to another texture, so a default slot still holding it
    // would lead to the wrong one.
    for (std::uint32_t& defaultHandle : m_defaults)
        if (defaultHandle == handle)
            defaultHandle = 0;
}

// The count is reset even when no texture is held, so this also lets a failed load be tried again.
void enTextureManager::unloadTexture(std::uint32_t handle)
{
    if (enTextureEntry* entry = m_table.entry(handle))
    {
        destroyTexture(*entry);
        entry->loadAttempts = 0;
    }
}

void enTextureManager::unloadAll()
{
    for (std::uint32_t handle = 1; handle < m_table.slotCount(); ++handle)
        unloadTexture(handle);
}

// The images stay in memory and in m_bytesInUse; getTexture makes each device texture again when
// it is next asked for.
void enTextureManager::releaseDeviceTextures()
{
    for (std::uint32_t handle = 1; handle < m_table.slotCount(); ++handle)
        if (enTextureEntry* entry = m_table.entry(handle); entry && entry->texture)
            entry->texture->releaseDeviceTexture();
}

std::uint32_t enTextureManager::defaultColour(int type)
{
    return type >= 0 && type < kDefaultTypes ? kDefaultColours[std::size_t(type)] : kOtherDefaultColour;
}

wsDxTexture* enTextureManager::getDefaultTexture(int type)
{
    const bool known = type >= 0 && type < kDefaultTypes;
    if (known && m_defaults[std::size_t(type)] != 0)
    {
        const std::uint32_t handle = m_defaults[std::size_t(type)];
        const enTextureEntry* entry = m_table.entry(handle);
        // Goes through getTexture to move the handle to the front and restore a released device
        // texture. The texture is checked first because the entry has no name to load a file by.
        if (entry && entry->texture)
            return getTexture(handle);
        // Evicted: make it again under the handle just freed.
        unregisterTexture(handle);
    }

    auto image = std::make_unique<enImage>(kDefaultSide, kDefaultSide);
    for (std::int32_t row = 0; row < kDefaultSide; ++row)
        for (std::int32_t column = 0; column < kDefaultSide; ++column)
        {
            // Coloured where the square's row and column are both even or both odd: pixel (0, 0)
            // and (8, 8) are coloured, (8, 0) is background.
            const bool coloured = (row / kDefaultSquare) % 2 == (column / kDefaultSquare) % 2;
            image->setPixel(column, row, coloured ? defaultColour(type) : kDefaultBackground);
        }
    auto texture = std::make_unique<wsDxTexture>();
    texture->create(wsDxTexture::prepareImage(std::move(image)), false);

    auto entry = std::make_unique<enTextureEntry>();
    entry->loadAttempts = -1;
    entry->scalable = true;
    // Counted like any texture, so evicting it later balances the sum.
    m_bytesInUse += sizeOf(*texture);
    entry->texture = std::move(texture);
    // Taken before the entry moves into the table; only the owning pointers move, so the address
    // stays valid.
    wsDxTexture* made = entry->texture.get();
    const std::uint32_t handle = m_table.add(std::move(entry));
    if (known)
        m_defaults[std::size_t(type)] = handle;
    return made;
}

std::string enTextureManager::graphicsPath(enName name, const char* extension) const
{
    return std::string(enDataFolders::instance().getGxPath()) + nameText(name) + extension;
}

std::unique_ptr<wsDxTexture> enTextureManager::convertGxi(enName name)
{
    const std::string sourcePath = graphicsPath(name, ".gxi");
    const std::string cachePath = graphicsPath(name, ".dxt");
    // With a tolerance of 20, a source time of 100 and a cache time of 80 keep the cache; a source
    // time of 101 converts again.
    if (fileModificationTime(sourcePath.c_str()) <= fileModificationTime(cachePath.c_str()) + kCacheTolerance)
        return nullptr;
    logPrintf("Cached texture out of date or missing. ");
    logPrintf("Reading GXI: [%s]\n", sourcePath.c_str());
    std::unique_ptr<enImage> image = wsGxiReader().read(sourcePath.c_str());
    if (!image)
    {
        logPrintf("Can't load GXI [%s]\n", sourcePath.c_str());
        return nullptr;
    }
    if (!isPowerOfTwo(image->width()) || !isPowerOfTwo(image->height()))
    {
        logPrintf("Image is not a power of 2 size: [%s]\n", sourcePath.c_str());
        return nullptr;
    }
    // This texture exists only to write the cache and is released at once; the one handed to
    // callers comes from loadCachedTexture.
    wsDxTexture texture;
    texture.create(wsDxTexture::prepareImage(std::move(image)), false);
    saveTexture(texture, cachePath.c_str());
    texture.release();
    return nullptr; // read back from the cache
}

std::unique_ptr<wsDxTexture> enTextureManager::loadCachedTexture(enName name, bool scalable)
{
    const std::string path = graphicsPath(name, ".dxt");
    const enByteFile file = enByteFile::readDataFile(path.c_str());
    if (file.loaded())
    {
        enByteReader reader = file.reader();
        std::uint32_t crc = 0; // kept in the file, not checked
        // The header comes first in the file, so it must be read before the body. A missing file,
        // bad header or bad body all end at the one log line below.
        if (wsDxTexture::readCacheHeader(reader, crc))
            if (auto texture = wsDxTexture::readCache(reader, scalable))
            {
                logPrintf("Loaded cached DX texture: [%s]\n", nameText(name));
                return texture;
            }
    }
    logPrintf("Cannot load cached texture: [%s]\n", path.c_str());
    return nullptr;
}

bool enTextureManager::saveTexture(const wsDxTexture& texture, const char* path)
{
    // No backup: the cache is made again from its source.
    if (!writeFileSafely(path, nullptr, [&texture](enFile& file) { return texture.writeCache(file); }))
        return false;
    logPrintf("Saved cached texture: [%s]\n", path);
    return true;
}
