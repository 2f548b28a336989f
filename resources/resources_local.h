#pragma once
// Helpers that only the resource managers use.
#include <string>

#include "core/enName.h"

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
