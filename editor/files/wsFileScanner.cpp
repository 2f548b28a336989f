/*
 * Walks a folder tree by recursion, appending matches to one list that is handed down by reference
 * and so keeps the order of the walk.
 */
#include "editor/files/wsFileScanner.h"

#include "core/files/enFileUtil.h"

wsFileList wsFileScanner::scan(const char* folder, const char* extension)
{
    wsFileList list;
    walk(folder ? folder : "", extension ? extension : "", 0, list);
    return list;
}

void wsFileScanner::walk(const std::string& folder, const std::string& extension, int depth, wsFileList& list)
{
    // The starting folder has depth 0, so folders at depth 32 are still listed.
    if (depth > kMaxDepth)
        return;
    for (const enFolderEntry& entry : listFolder(folder.c_str()))
    {
        if (entry.name.empty() || entry.name[0] == '.')
            continue;
        const std::string path = folder + "\\" + entry.name;
        if (entry.isFolder)
        {
            walk(path, extension, depth + 1, list);
            continue;
        }
        const std::size_t size = entry.name.size();
        // An extension of another length matches nothing. For "a.wav" the comparison starts at 5 -
        // 4 = 1, and the name kept is "a".
        if (size < kExtensionLength || extension.size() != kExtensionLength ||
            entry.name.compare(size - kExtensionLength, kExtensionLength, extension) != 0)
            continue;
        auto file = std::make_unique<wsFileEntry>();
        file->path = enName(path.c_str());
        file->name = enName(entry.name.substr(0, size - kExtensionLength).c_str());
        list.push_back(std::move(file));
    }
}
