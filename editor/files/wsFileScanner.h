// Lists the files of a folder and its subfolders, depth first, whose last four
// characters are the extension (its dot included, compared with case), e.g.
// ".wav". Entries whose name begins with "." are passed over. Within a folder
// entries come in the path layer's order (by name without regard to case).
#pragma once

#include "editor/files/wsFileEntry.h"

#include <string>

class wsFileScanner
{
public:
    static constexpr std::size_t kExtensionLength = 4;
    static constexpr int kMaxDepth = 32; // a deeper tree (or a loop of links) is not walked further

    // A new list, filled, owned by the caller.
    wsFileList scan(const char* folder, const char* extension);

private:
    void walk(const std::string& folder, const std::string& extension, int depth, wsFileList& list);
};
