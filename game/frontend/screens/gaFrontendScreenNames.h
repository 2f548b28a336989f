#pragma once

#include <cstdint>
#include <string>

// The fixed table of screen names, indexed by screen id 0 to 53: a screen's
// scene is "DataScene/FrontendScreens/" + its name + ".xml". Ids 0 and 52
// both name the title screen; names with "ShortDemo/" lie in a sub-folder.
class gaFrontendScreenNames
{
public:
    static constexpr std::int32_t kCount = 54;
    static constexpr const char* kFolder = "FrontendScreens/";

    // A copy of the entry; the empty text for an id outside 0 to 53.
    static std::string name(std::int32_t screen);
    // kFolder + the name: what the scene manager is asked to load.
    static std::string scenePath(std::int32_t screen);
};
