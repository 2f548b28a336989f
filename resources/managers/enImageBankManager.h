#pragma once
// The image banks by handle. A bank is built on first use from its source
// picture in the graphics folder (".gxp", one frame; else ".gxb", a grid of
// frames) when that is newer than its ".dxb" cache: frames are cut into
// power-of-two pieces, each written as a ".dxt" texture cache, an optional
// ".map" assigns character codes, and the bank is saved as ".dxb" and read
// back, so a loaded bank always comes from its cache; a cached bank with a
// short piece is built again. Banks stay loaded for
// the run; a bank that failed is not tried again. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "core/text/enName.h"
#include "resources/managers/enResourceTable.h"

class enImageBank;
class enResourceManager;

struct enImageBankEntry
{
    enImageBankEntry();
    ~enImageBankEntry();

    std::unique_ptr<enImageBank> bank; // null while not loaded
    enName name;
    std::int32_t loadAttempts = 0;
};

class enImageBankManager
{
public:
    static constexpr std::uint32_t kCacheTolerance = 20; // s a cache may be older than its source
    static constexpr std::size_t kMapLineBytes = 256;    // the line reader's buffer

    // The owner names and loads the pieces' textures.
    explicit enImageBankManager(enResourceManager& owner);
    ~enImageBankManager();
    enImageBankManager(const enImageBankManager&) = delete;
    enImageBankManager& operator=(const enImageBankManager&) = delete;

    std::uint32_t registerImageBank(enName name);
    // The bank, loaded on demand; null for an unknown handle or a failed load.
    enImageBank* getImageBank(std::uint32_t handle);
    enName getImageBankName(std::uint32_t handle) const;
    void unregisterImageBank(std::uint32_t handle);
    // Banks stay for the run.
    void unloadAll() {}

    // Builds and caches an out-of-date or missing bank (any bank with
    // evenIfCurrent); always null, so the caller reads the cache.
    std::unique_ptr<enImageBank> buildImageBank(enName name, bool evenIfCurrent = false);
    std::unique_ptr<enImageBank> loadCachedImageBank(enName name);
    bool saveImageBank(const enImageBank& bank, const char* path);

    // One ".map" line: "key frame" as two numbers, else a character and a
    // number. False when it does not parse.
    static bool parseMapLine(const char* line, std::int16_t& key, std::int16_t& frame);

private:
    std::string graphicsPath(enName name, const char* suffix) const;
    // Every piece cache the bank names is at least a cache header long (a
    // piece that does not open is the texture manager's to report).
    bool piecesAreWhole(const enImageBank& bank) const;
    void readMap(enImageBank& bank, const std::string& path) const;

    enResourceManager& m_owner;
    enResourceTable<enImageBankEntry> m_table;
};
