#pragma once
// The cache of textures by handle. A texture's source is a ".gxi" image in
// the graphics folder, converted once into the ".dxt" cache beside it;
// textures always load from that cache. Loaded textures keep their images,
// so device textures can be released and made again; they are kept in
// least-recently-used order and the oldest unloaded while their images add
// up to more than the budget. When a texture cannot be had a checkerboard
// stands in (orange for an unknown handle, green for a failed load), so a
// caller always gets something to draw. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/text/enName.h"
#include "resources/managers/enResourceTable.h"

class wsDxTexture;

struct enTextureEntry
{
    enTextureEntry();
    ~enTextureEntry();

    std::unique_ptr<wsDxTexture> texture; // null while not loaded
    enName name;
    std::int32_t loadAttempts = 0;
    bool scalable = false; // follows the texture-quality option
};

class enTextureManager
{
public:
    static constexpr std::uint32_t kBudget = 32u * 1024u * 1024u; // bytes of source pixels
    static constexpr std::uint32_t kCacheTolerance = 20;         // s a cache may be older than its source
    static constexpr int kDefaultTypes = 5;
    static constexpr int kUnknownHandleType = 3; // orange
    static constexpr int kFailedLoadType = 0;    // green
    static constexpr std::int32_t kDefaultSide = 64;
    static constexpr std::int32_t kDefaultSquare = 8;

    enTextureManager();
    ~enTextureManager();
    enTextureManager(const enTextureManager&) = delete;
    enTextureManager& operator=(const enTextureManager&) = delete;

    std::uint32_t registerTexture(enName name, bool scalable);
    // Never null while a default texture can be made.
    wsDxTexture* getTexture(std::uint32_t handle);
    enName getTextureName(std::uint32_t handle) const;
    void unregisterTexture(std::uint32_t handle);
    void unloadTexture(std::uint32_t handle);
    void unloadAll();
    // Only the device textures go; textures and images stay.
    void releaseDeviceTextures();

    // The checkerboard of the type (0 green, 1 yellow, 2 blue, 3 orange,
    // 4 red, other white), made once and kept as an ordinary entry.
    wsDxTexture* getDefaultTexture(int type);
    static std::uint32_t defaultColour(int type);

    // Converts an out-of-date or missing cache from its source; always null.
    std::unique_ptr<wsDxTexture> convertGxi(enName name);
    std::unique_ptr<wsDxTexture> loadCachedTexture(enName name, bool scalable);
    bool saveTexture(const wsDxTexture& texture, const char* path);

    std::uint32_t bytesInUse() const { return m_bytesInUse; }

private:
    void evictFor(std::uint32_t loading);
    void destroyTexture(enTextureEntry& entry);
    std::string graphicsPath(enName name, const char* extension) const;

    enResourceTable<enTextureEntry> m_table;
    std::array<std::uint32_t, kDefaultTypes> m_defaults{};
    std::uint32_t m_bytesInUse = 0;
};
