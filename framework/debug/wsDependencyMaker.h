#pragma once

#include "framework/debug/DependencyList.h"

#include <memory>
#include <string>
#include <string_view>

// A developer tool: lists every ".cpp" file under the component source folder
// "..\Components" (relative to the working folder, through the path layer) and
// reads the quoted includes of each into the dependency list the layered sort
// orders. Reads every source file whole; logs each file and each dependency.
class wsDependencyMaker
{
public:
    static constexpr const char* kSourceFolder = "..\\Components";

    // The caller owns the list. Any file that cannot be opened or read gives an
    // empty list (after its log line); a missing folder gives an empty list silently.
    static std::unique_ptr<DependencyList> make(const char* folder = kSourceFolder);

    // The header an include line names, or "" when the line names none the
    // tool takes: the text between double quotes, after the last "\" or "/",
    // up to the last ".h". line runs from "#include" to the line's end.
    static std::string includedName(std::string_view line);

private:
    static void scanFolder(const std::string& folder, DependencyList& list);
    static bool readIncludes(DependencyList::Item& item);
};
