/*
 * Turns paths with either slash and any letter case into paths as the host file system spells
 * them, and checks and builds the names of data files. toHost tries the path as given and, if that
 * fails, walks it component by component, asking findIgnoringCase about each one that does not
 * exist as written. dataFileName works on text alone and leaves the disk untouched.
 */
#include "core/enFilePath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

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
    // symlink_status does not follow links, so a link counts as existing even when its target is
    // gone. A query that fails counts as missing.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// The name of the entry of folder that equals component without regard to
// case; the smallest such name when the folder holds several, so the choice
// does not depend on the order the file system lists them in.
std::string findIgnoringCase(const std::string& folder, std::string_view component)
{
    std::string best;
    std::error_code error;
    // An empty folder stands for the current directory, where a relative path starts. If the
    // folder cannot be opened, error is set, the loop does not run and the result is empty.
    fs::directory_iterator it(folder.empty() ? std::string(".") : folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
    {
        std::string name = it->path().filename().string();
        if (enFilePath::equalsIgnoringCase(name, component) && (best.empty() || name < best))
            best = std::move(name);
    }
    return best;
}

}

bool enFilePath::equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string enFilePath::toHost(std::string_view gamePath)
{
    std::string converted(gamePath);
    std::replace(converted.begin(), converted.end(), '\\', kHostSeparator);
    if (converted.empty() || entryExists(converted))
        return converted;

    // The loop skips empty components, so the root slash must be put in here. For the same reason
    // "a//b" comes out as "a/b".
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

        // Taken before the separator and the component are added, as this is the folder to search.
        // With "data/gfx/A.png" on a case-sensitive disk, "Data\GFX\a.png" grows as "data",
        // "data/gfx", "data/gfx/A.png".
        const std::string folder = result;
        if (!result.empty() && result.back() != kHostSeparator)
            result += kHostSeparator;
        const std::size_t componentStart = result.size();
        result += component;
        if (!folderExists || component == "." || component == ".." || entryExists(result))
            continue;

        const std::string match = findIgnoringCase(folder, component);
        if (match.empty())
        {
            // The remaining components are still appended as given, so the caller gets a whole
            // path even when nothing is there.
            folderExists = false;
            continue;
        }
        result.replace(componentStart, std::string::npos, match);
    }
    return result;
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
    // Only a whole component equal to ".." is refused: "a\..\b" fails at its second component,
    // while "a..b" passes. An empty name passes too.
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
