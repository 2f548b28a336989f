/*
 * Turns the data's names, whatever their case and slashes, into paths on disk, and writes or
 * removes files there. Lowering also feeds the name hash, so spellings that differ only in case
 * share one hash.
 */
#include "demo/media/DemoMediaPaths.h"

#include "core/files/enFilePath.h"
#include "demo/files/DemoFiles.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

std::string demoLowered(std::string_view text)
{
    std::string lower(text);
    // Taking unsigned char matters: std::tolower is undefined for negative values, which letters
    // above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

fs::path demoFoldedPath(const std::string& root, std::string_view relative)
{
    std::string name(relative);
    std::replace(name.begin(), name.end(), '\\', '/');
    fs::path at(root);
    std::error_code error;
    std::size_t start = 0;
    while (start < name.size())
    {
        const std::size_t end = std::min(name.find('/', start), name.size());
        std::string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        // With the error code, a folder that cannot be opened gives an empty range instead of
        // throwing, and the part keeps its own spelling.
        for (const fs::directory_entry& entry : fs::directory_iterator(at, error))
        {
            if (enFilePath::equalsIgnoringCase(entry.path().filename().string(), part))
            {
                part = entry.path().filename().string();
                break;
            }
        }
        at /= part;
        // Only a part with a slash after it becomes a folder: "Misc/Go/go" makes Misc and Go, and
        // leaves go to the caller.
        if (end < name.size())
            fs::create_directories(at, error);
    }
    return at;
}

std::uint32_t demoNameHash(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    // The cast keeps a negative char from setting the hash's upper bits through sign extension.
    for (const char c : demoLowered(name))
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

bool writeDemoBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    return writeDemoFile(path.string(), bytes.data(), bytes.size());
}

void removeEarlierDemoFile(const std::string& root, const std::string& name, const char* extension)
{
    std::error_code ignored;
    fs::remove(demoFoldedPath(root, name + extension), ignored);
}
