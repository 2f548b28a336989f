// BuildData: loads every model, texture and image bank under the graphics
// folder so that their caches are built, and counts what it met. Folders are
// walked depth first by full paths (the current directory is never
// changed); folders whose names begin with "." are not walked, nor links
// whose target leaves the start folder or leads back into the walk.
#pragma once

#include "core/text/enName.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct wsBuildDataCounts
{
    std::int32_t dirs = 0;
    std::int32_t files = 0;
    std::int32_t failedFiles = 0;
    std::int32_t models = 0;
    std::int32_t failedModels = 0;
    std::int32_t textures = 0;
    std::int32_t failedTextures = 0;
    std::int32_t imageBanks = 0;
    std::int32_t failedImageBanks = 0;
};

class wsBuildData
{
public:
    // Loads a resource by name; true when it was there.
    using Load = std::function<bool(enName)>;
    struct Loaders
    {
        Load model;
        Load texture;
        Load imageBank;
    };

    // Through the graphics root's resource manager (the root made on first use).
    static Loaders resourceLoaders();

    explicit wsBuildData(Loaders loaders) : m_loaders(std::move(loaders)) {}

    // The whole run from the folder in the game's form (null or empty: the
    // "Could not get a start dir" line), ending with the counts' lines.
    void run(const char* startFolder);
    const wsBuildDataCounts& counts() const { return m_counts; }

private:
    // trail: the real paths of the folders being walked, the start first.
    void walk(const std::string& folder, std::vector<std::filesystem::path>& trail);
    // False for a link that leaves the start folder or leads into the trail.
    bool mayEnter(const std::string& path, bool isFolder, const std::vector<std::filesystem::path>& trail) const;
    void offerFile(const std::string& path);
    // Logs the offer and loads the name; counts it in loaded or failed.
    bool offer(const std::string& relative, const char* kind, const Load& load, std::int32_t& loaded,
               std::int32_t& failed);
    bool offerModel(const std::string& relative);
    bool offerTexture(const std::string& relative);
    bool offerImageBank(const std::string& relative);
    void report() const;

    Loaders m_loaders;
    wsBuildDataCounts m_counts;
};
