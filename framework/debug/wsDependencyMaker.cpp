/*
 * Builds a dependency list from C++ sources in two passes. The first walks the folder tree and
 * adds one item per source file, carrying the file's name without its extension and its path. The
 * second opens each path and appends the header names found in its quoted include lines. The scan
 * has to finish first, because the second pass only fills items that already exist. One file that
 * cannot be read discards the whole result.
 */
#include "framework/debug/wsDependencyMaker.h"

#include "core/files/enFileUtil.h"
#include "core/text/enLog.h"
#include "core/files/wsFile.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr std::string_view kSourceExtension = ".cpp"; // compared with its case
constexpr std::string_view kInclude = "#include";
constexpr std::string_view kHeaderExtension = ".h";

bool endsWith(std::string_view text, std::string_view end)
{
    // The size test comes first: without it the unsigned difference would wrap for a short text
    // and substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// One past the last occurrence of c in the line, or 0 when there is none.
std::size_t after(std::string_view line, char c)
{
    const std::size_t at = line.rfind(c);
    return at == std::string_view::npos ? 0 : at + 1;
}

} // namespace

std::unique_ptr<DependencyList> wsDependencyMaker::make(const char* folder)
{
    auto list = std::make_unique<DependencyList>();
    scanFolder(folder ? folder : kSourceFolder, *list);
    for (DependencyList::Item& item : list->items)
    {
        if (!readIncludes(item))
            return std::make_unique<DependencyList>();
    }
    return list;
}

void wsDependencyMaker::scanFolder(const std::string& folder, DependencyList& list)
{
    for (const enFolderEntry& entry : listFolder(folder.c_str()))
    {
        // Skips "." and "..", which would make the recursion endless, along with every other name
        // that begins with a dot.
        if (entry.name.empty() || entry.name[0] == '.')
            continue;
        const std::string path = folder + "\\" + entry.name;
        if (entry.isFolder)
        {
            scanFolder(path, list);
            continue;
        }
        if (!endsWith(entry.name, kSourceExtension))
            continue;
        const std::string name = entry.name.substr(0, entry.name.size() - kSourceExtension.size());
        list.add(enName(name.c_str()), {});
        list.items.back().path = enName(path.c_str());
    }
}

bool wsDependencyMaker::readIncludes(DependencyList::Item& item)
{
    const char* path = item.path.getText();
    logPrintf("%s(%s)\n", item.name.getText(), path);
    wsFile file;
    if (!file.open(path, false, true))
    {
        logPrintf("wsDependencyMaker: Can't open file '%s'\n", path);
        return false;
    }
    std::vector<char> bytes(file.size());
    // An empty file skips the read and simply yields no includes.
    if (!bytes.empty() && !file.read(bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    {
        logPrintf("wsDependencyMaker: Can't read file '%s'\n", path);
        return false;
    }
    const std::string_view text(bytes.data(), bytes.size());
    for (std::size_t at = text.find(kInclude); at != std::string_view::npos; at = text.find(kInclude, at + 1))
    {
        const std::size_t end = text.find('\n', at);
        const std::string name = includedName(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (name.empty())
            continue;
        const enName dependency(name.c_str());
        // A source's own header is left out, so wsFile.cpp including "wsFile.h" does not depend on
        // itself.
        if (dependency == item.name)
            continue;
        logPrintf("  [%s]\n", name.c_str());
        item.dependencies.push_back(dependency);
    }
    return true;
}

std::string wsDependencyMaker::includedName(std::string_view line)
{
    const std::size_t quote = line.find('"');
    if (quote == std::string_view::npos)
        return {}; // an include in angle brackets
    // For the line #include "core/files/wsFile.h" the quote is at 9 and the last slash at 20, so
    // start is 21; closing is then 29 and extension 27, which leaves the six characters "wsFile".
    const std::size_t start = std::max({quote + 1, after(line, '\\'), after(line, '/')});
    const std::size_t closing = line.find('"', start);
    if (closing == std::string_view::npos)
        return {};
    const std::size_t extension = line.substr(0, closing).rfind(kHeaderExtension);
    // A ".h" before the name's start (as in "a.h/b") names nothing.
    if (extension == std::string_view::npos || extension < start)
        return {};
    return std::string(line.substr(start, extension - start));
}
