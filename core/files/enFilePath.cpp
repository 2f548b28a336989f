#include "core/files/enFilePath.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;

namespace
{
constexpr char kHostSeparator = '/';

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool entryExists(const std::string& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Past this many folders the kept listings are dropped and gathered anew.
constexpr std::size_t kMaxKeptListings = 512;

std::atomic<std::uint64_t> g_listingCount = 0;

// The entries of one folder by lower-cased name; of names that differ only
// in case, the smallest, so the choice does not depend on the order the file
// system lists them in.
struct FolderListing
{
    fs::file_time_type modified;
    bool settled = false; // modified long enough before it was listed
    bool readable = true; // false: listing failed, and says nothing of what is absent
    std::unordered_map<std::string, std::string> byLowerName;
};

// The game's loaders, the music's reader and the file queue resolve paths on
// their own threads; the kept listings are shared, so every use holds this.
std::mutex& listingsMutex()
{
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}

std::map<std::string, FolderListing>& keptListings()
{
    static std::map<std::string, FolderListing>& listings = *new std::map<std::string, FolderListing>;
    return listings;
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), enFilePath::lowerAscii);
    return lower;
}

void listFolder(const fs::path& folder, FolderListing& listing)
{
    ++g_listingCount;
    listing.byLowerName.clear();
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
    {
        std::string name = it->path().filename().string();
        std::string& best = listing.byLowerName[lowered(name)];
        if (best.empty() || name < best)
            best = std::move(name);
    }
    listing.readable = !error;
}

// The listing of the folder, listed again only when the folder changed.
const FolderListing& listingOf(const std::string& folder)
{
    std::error_code error;
    const fs::path path = fs::absolute(folder.empty() ? std::string(".") : folder, error);
    const fs::file_time_type modified = fs::last_write_time(path, error);
    auto& listings = keptListings();
    if (error)
        listings.erase(path.string());
    auto kept = listings.find(path.string());
    if (!error && kept != listings.end() && kept->second.settled && kept->second.modified == modified)
        return kept->second;

    if (kept == listings.end())
    {
        if (listings.size() >= kMaxKeptListings)
            listings.clear();
        kept = listings.emplace(path.string(), FolderListing{}).first;
    }
    FolderListing& listing = kept->second;
    listing.modified = modified;
    listing.settled = !error && fs::file_time_type::clock::now() - modified > enFilePath::kSettleTime;
    listFolder(path, listing);
    return listing;
}

// The kept listing of the folder that holds the entry, or none.
std::map<std::string, FolderListing>::iterator keptListingOf(const fs::path& entry)
{
    auto& listings = keptListings();
    const fs::path folder = entry.parent_path();
    auto kept = listings.find(folder.string());
    if (kept == listings.end())
        kept = listings.find((folder / ".").string()); // the working folder, as listingOf names it
    return kept;
}

fs::path absoluteEntry(const std::string& hostPath)
{
    std::error_code error;
    fs::path path = fs::absolute(hostPath, error);
    return error || !path.has_filename() ? fs::path() : path;
}

// The program's own change to one entry of a folder whose listing is kept:
// when nothing else changed the folder since the listing (its time before
// the change is the listing's), the listing takes the change and the
// folder's new time, and is relied on from then on, so that a folder being
// filled is listed once, not after every file; otherwise it is dropped.
void noteOwnChange(const fs::path& path, fs::file_time_type before, bool present)
{
    const std::lock_guard lock(listingsMutex());
    auto& listings = keptListings();
    const auto kept = keptListingOf(path);
    if (kept == listings.end())
        return;
    FolderListing& listing = kept->second;
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(path.parent_path(), error);
    if (error || !listing.readable || listing.modified != before)
    {
        listings.erase(kept);
        return;
    }
    const std::string name = path.filename().string();
    const std::string lower = lowered(name);
    const auto found = listing.byLowerName.find(lower);
    if (present)
    {
        if (found == listing.byLowerName.end() || name < found->second)
            listing.byLowerName[lower] = name;
    }
    else if (found != listing.byLowerName.end())
    {
        // Another spelling of the name may remain: only a listing can tell.
        if (found->second != name)
        {
            listings.erase(kept);
            return;
        }
        listing.byLowerName.erase(found);
    }
    listing.modified = modified;
    listing.settled = true;
}

// The name of the entry of folder that equals component without regard to
// case; empty when there is none.
std::string findIgnoringCase(const std::string& folder, std::string_view component)
{
    const std::lock_guard lock(listingsMutex());
    const FolderListing& listing = listingOf(folder);
    const auto found = listing.byLowerName.find(lowered(component));
    return found != listing.byLowerName.end() ? found->second : std::string();
}

}

std::uint64_t enFilePath::getListingCount()
{
    return g_listingCount;
}

void enFilePath::forgetListings()
{
    const std::lock_guard lock(listingsMutex());
    keptListings().clear();
}

enFilePath::OwnChange::OwnChange(const std::string& hostPath) : m_entry(absoluteEntry(hostPath))
{
    if (m_entry.empty())
        return;
    {
        const std::lock_guard lock(listingsMutex());
        if (keptListingOf(m_entry) == keptListings().end())
            return; // no listing to keep up to date
    }
    std::error_code error;
    m_before = fs::last_write_time(m_entry.parent_path(), error);
    m_known = !error;
}

void enFilePath::OwnChange::created()
{
    if (m_known)
        noteOwnChange(m_entry, m_before, true);
}

void enFilePath::OwnChange::removed()
{
    if (m_known)
        noteOwnChange(m_entry, m_before, false);
}

bool enFilePath::equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string enFilePath::toHost(std::string_view gamePath)
{
    bool mayExist = true;
    return toHost(gamePath, mayExist);
}

std::string enFilePath::toHost(std::string_view gamePath, bool& mayExist)
{
    mayExist = true;
    std::string converted(gamePath);
    std::replace(converted.begin(), converted.end(), '\\', kHostSeparator);
    if (converted.empty() || entryExists(converted))
        return converted;

    std::string result = converted.front() == kHostSeparator ? "/" : "";
    bool folderExists = true; // once a folder is missing, nothing below it can match
    std::size_t pos = 0;
    while (pos < converted.size())
    {
        const std::size_t end = std::min(converted.find(kHostSeparator, pos), converted.size());
        const std::string_view component(converted.data() + pos, end - pos);
        pos = end + 1;
        if (component.empty())
            continue;

        const std::string folder = result;
        if (!result.empty() && result.back() != kHostSeparator)
            result += kHostSeparator;
        const std::size_t componentStart = result.size();
        result += component;
        // The whole path, unchanged so far, was looked up above and is absent.
        const bool knownAbsent = pos >= converted.size() && result == converted;
        if (!folderExists || component == "." || component == ".." || (!knownAbsent && entryExists(result)))
            continue;

        const std::string match = findIgnoringCase(folder, component);
        if (match.empty())
        {
            folderExists = false;
            continue;
        }
        result.replace(componentStart, std::string::npos, match);
    }
    mayExist = folderExists;
    return result;
}

bool enFilePath::workingFolderMayHold(std::string_view name)
{
    const std::lock_guard lock(listingsMutex());
    const FolderListing& listing = listingOf(std::string());
    return !listing.readable || listing.byLowerName.contains(lowered(name));
}

bool enFilePath::dataFileName(std::string_view folder, const char* name, std::string_view extension,
                              std::string& fileName)
{
    if (!isSafeDataName(name))
        return false;
    std::string text = std::string(folder) + name + std::string(extension);
    std::replace(text.begin(), text.end(), '\\', '/');
    fileName = std::move(text);
    return true;
}

bool enFilePath::isSafeDataName(const char* name)
{
    return name != nullptr && isSafeDataName(std::string_view(name));
}

bool enFilePath::isSafeDataName(std::string_view name)
{
    if (!name.empty() && isSeparator(name.front()))
        return false;
    const bool driveLetter =
        name.size() >= 2 && name[1] == ':' && lowerAscii(name[0]) >= 'a' && lowerAscii(name[0]) <= 'z';
    if (driveLetter)
        return false;
    std::size_t pos = 0;
    while (pos <= name.size())
    {
        std::size_t end = pos;
        while (end < name.size() && !isSeparator(name[end]))
            ++end;
        if (name.substr(pos, end - pos) == "..")
            return false;
        pos = end + 1;
    }
    return true;
}
