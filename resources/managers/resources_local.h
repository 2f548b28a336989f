#pragma once
// Helpers that only the resource managers use.
#include <string>

#include "core/text/enName.h"

// The name's text for paths and log lines; empty for an id outside the table.
inline const char* nameText(enName name)
{
    const char* text = name.getText();
    return text ? text : "";
}

// The resource name of a path: lower case, '/' to '\', cut through the
// graphics folder, extension gone.
inline enName normalisedName(const std::string& path)
{
    enName name;
    name.setFromPath(path.c_str());
    return name;
}

// The text with every '/' turned into '\', as the game writes its paths.
inline std::string withBackslashes(std::string text)
{
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

// What follows the last '\' (after '/' became '\'), unless that is the end:
// the file name a cache stores for a texture.
inline std::string fileNameOf(const char* text)
{
    std::string name = withBackslashes(text);
    const std::size_t cut = name.rfind('\\');
    if (cut != std::string::npos && cut + 1 < name.size())
        name.erase(0, cut + 1);
    return name;
}

// The path up to and including its last '\' ('/' counted as '\'); empty
// without one: the folder a cache's stored texture names are relative to.
inline std::string folderOf(const char* path)
{
    std::string folder = withBackslashes(path ? path : "");
    const std::size_t cut = folder.rfind('\\');
    folder.erase(cut == std::string::npos ? 0 : cut + 1);
    return folder;
}
