#pragma once

#include <cstdint>

class wsDxDrawListNode;
class wsDxModelInstance;

// One pass of one mesh waiting in the draw list, with its sort key.
struct wsDxDrawItem
{
    wsDxModelInstance* instance = nullptr; // not owned
    wsDxDrawListNode* node = nullptr;      // not owned
    int pass = 0;
    std::int32_t extra = 0;
    std::uint64_t key = 0;

    void clear() { *this = wsDxDrawItem{}; }
};
