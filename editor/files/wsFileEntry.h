// One file of a file list: its whole path and its name without the four-
// character extension, both as names, with a dependency list that stays empty.
#pragma once

#include "core/text/enName.h"
#include "framework/debug/DependencyList.h"

#include <memory>
#include <vector>

struct wsFileEntry
{
    enName path; // folder and name joined by a backslash
    DependencyList dependencies;
    enName name;
};

using wsFileList = std::vector<std::unique_ptr<wsFileEntry>>;
