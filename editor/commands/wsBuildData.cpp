/*
 * Loads the graphics files it finds under a start folder through the loader for their kind. A run
 * normalises the start folder, resets the counts, walks recursively and then logs the totals. Each
 * file's path is lower-cased and cut to its part below the graphics folder, and its extension
 * picks at most one loader. The trail of real folder paths, shared down the recursion, is what
 * keeps links from looping.
 */
#include "editor/commands/wsBuildData.h"

#include "core/files/enFilePath.h"
#include "core/files/enFileUtil.h"
#include "core/text/enLog.h"
#include "resources/managers/enResourceManager.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace
{

namespace fs = std::filesystem;

// Compared with lower-cased paths, so this and the extensions below must stay in lower case.
constexpr const char* kGxFolder = "datagx\\";
constexpr const char* kModelExtension = ".gxm";
constexpr const char* kTextureExtension = ".gxi";
constexpr const char* kImageBankExtensions[] = {".gxb", ".gxp"};
// Every extension above is a dot and three letters; the trimming and the end test both rely on
// that length.
constexpr std::size_t kExtensionLength = 4;

bool endsWith(const std::string& text, const char* suffix)
{
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The first occurrence of the extension is the text's last four characters.
bool firstAtEnd(const std::string& text, const char* extension)
{
    // For "a.gxm.gxm" the first match is at 1, and 1 + 4 is not 9, so the name is refused.
    const std::size_t found = text.find(extension);
    return found != std::string::npos && found + kExtensionLength == text.size();
}

std::string withoutExtension(const std::string& text)
{
    // Needs a text of at least four characters, or the unsigned subtraction would wrap; callers
    // have matched an extension first.
    return text.substr(0, text.size() - kExtensionLength);
}

enName resourceName(const std::string& relative)
{
    enName name;
    name.setFromPath(relative.c_str());
    return name;
}

std::string lowerCase(std::string text)
{
    // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
    // may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isInside(const fs::path& path, const fs::path& folder)
{
    // Compares whole path components, so "gx2" is not inside "gx"; a folder counts as inside
    // itself.
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

} // namespace

wsBuildData::Loaders wsBuildData::resourceLoaders()
{
    Loaders loaders;
    loaders.model = [](enName name) {
        enResourceManager* resources = enResourceManager::instance();
        return resources && resources->getModel(name) != nullptr;
    };
    loaders.texture = [](enName name) {
        enResourceManager* resources = enResourceManager::instance();
        if (!resources)
            return false;
        resources->clearTexturePrefix();
        return resources->getTexture(resources->getTextureHandle(name, false)) != nullptr;
    };
    loaders.imageBank = [](enName name) {
        enResourceManager* resources = enResourceManager::instance();
        if (!resources)
            return false;
        resources->clearTexturePrefix();
        return resources->getImageBank(name) != nullptr;
    };
    return loaders;
}

void wsBuildData::run(const char* startFolder)
{
    if (!startFolder || !*startFolder)
    {
        logPrintf("BuildData : Could not get a start dir\n");
        return;
    }
    std::string folder(startFolder);
    std::replace(folder.begin(), folder.end(), '/', '\\');
    // walk joins names with its own separator, so a trailing one here would be doubled.
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    m_counts = {};
    std::vector<fs::path> trail;
    walk(folder, trail);
    report();
}

void wsBuildData::walk(const std::string& folder, std::vector<fs::path>& trail)
{
    logPrintf("BuildData : DIR : %s\n", folder.c_str());
    std::error_code error;
    // The error_code forms report failure instead of throwing, so a folder that cannot be resolved
    // ends only its own branch.
    const fs::path real = fs::canonical(enFilePath::toHost(folder), error);
    if (error || !fs::is_directory(real, error))
        return; // not entered, not counted
    // Pushed before any entry is tested, since mayEnter reads the trail's front, and popped at the
    // end so that sibling folders do not see this one.
    trail.push_back(real);
    for (const enFolderEntry& entry : listFolder(folder.c_str()))
    {
        const std::string path = folder + "\\" + entry.name;
        if (entry.isFolder && !entry.name.empty() && entry.name[0] == '.')
            continue;
        if (!mayEnter(path, entry.isFolder, trail))
            continue;
        if (entry.isFolder)
            walk(path, trail);
        else
            offerFile(path);
    }
    trail.pop_back();
    ++m_counts.dirs;
}

bool wsBuildData::mayEnter(const std::string& path, bool isFolder, const std::vector<fs::path>& trail) const
{
    const std::string host = enFilePath::toHost(path);
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(host, error)))
        return true;
    const fs::path target = fs::canonical(host, error);
    if (error || !isInside(target, trail.front()))
        return false;
    // A target that holds a folder being walked, or is one, would start a cycle. With gx\a on the
    // trail, a link to gx is refused, while one to gx\b is followed.
    return !isFolder || std::none_of(trail.begin(), trail.end(), [&](const fs::path& walked) {
        return isInside(walked, target);
    });
}

void wsBuildData::offerFile(const std::string& path)
{
    ++m_counts.files;
    const std::string lower = lowerCase(path);
    const std::size_t at = lower.find(kGxFolder);
    if (at == std::string::npos)
        return;
    // "c:\game\datagx\cars\red.gxm" becomes "cars\red.gxm". A file outside the graphics folder has
    // been counted by now but is not a failure.
    const std::string relative = lower.substr(at + std::char_traits<char>::length(kGxFolder));
    if (!offerModel(relative) && !offerTexture(relative) && !offerImageBank(relative))
        ++m_counts.failedFiles;
}

bool wsBuildData::offer(const std::string& relative, const char* kind, const Load& load, std::int32_t& loaded,
                        std::int32_t& failed)
{
    const std::string name = withoutExtension(relative);
    logPrintf("BuildData : %s : %s\n", kind, name.c_str());
    // An empty loader counts as a failure, since calling it would throw.
    const bool found = load && load(resourceName(name));
    ++(found ? loaded : failed);
    return found;
}

bool wsBuildData::offerModel(const std::string& relative)
{
    return firstAtEnd(relative, kModelExtension) &&
           offer(relative, "MODEL", m_loaders.model, m_counts.models, m_counts.failedModels);
}

bool wsBuildData::offerTexture(const std::string& relative)
{
    return firstAtEnd(relative, kTextureExtension) &&
           offer(relative, "TEXTURE", m_loaders.texture, m_counts.textures, m_counts.failedTextures);
}

bool wsBuildData::offerImageBank(const std::string& relative)
{
    const bool isBank = std::any_of(std::begin(kImageBankExtensions), std::end(kImageBankExtensions),
                                    [&](const char* extension) { return endsWith(relative, extension); });
    return isBank &&
           offer(relative, "IMAGE BANK", m_loaders.imageBank, m_counts.imageBanks, m_counts.failedImageBanks);
}

void wsBuildData::report() const
{
    logPrintf("BuildData : Completed.\n");
    // Files include their failures but the other kinds do not: three model files, one of them
    // failing, give "3 files (1 failed)" and "2 models (1 failed)".
    logPrintf("%d dirs, %d files (%d failed)\n", m_counts.dirs, m_counts.files, m_counts.failedFiles);
    logPrintf("%d models (%d failed)\n", m_counts.models, m_counts.failedModels);
    logPrintf("%d textures (%d failed)\n", m_counts.textures, m_counts.failedTextures);
    logPrintf("%d imagebanks (%d failed)\n", m_counts.imageBanks, m_counts.failedImageBanks);
}
