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

// The name a cache stores for a texture: what follows its last '\' ('/'
// counted as '\'), and a "." after it when it holds a dot, so that the
// reader's cut of the extension gives the name back whole (as
// enName::toPath does). A name ending in a separator is stored as "." alone,
// which the same cut turns back into the folder. Empty, which reads back as
// no texture, for none.
inline std::string cachedTextureName(enName texture)
{
    if (texture == enName())
        return {};
    std::string name = withBackslashes(nameText(texture));
    const std::size_t cut = name.rfind('\\');
    if (cut != std::string::npos)
    {
        if (cut + 1 == name.size())
            return ".";
        name.erase(0, cut + 1);
    }
    if (name.find('.') != std::string::npos)
        name += '.';
    return name;
}

// A texture name as a cache stores it: a file name alone. A separator would
// add a folder on every load and save, a zero byte cut the name short.
inline bool isStoredFileName(const std::string& name)
{
    return name.find_first_of(std::string("\\/\0", 3)) == std::string::npos;
}

// A stored name the game can keep as text: a zero byte would cut it short,
// and its writer would then store another name.
inline bool holdsZeroByte(const std::string& text)
{
    return text.find('\0') != std::string::npos;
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
