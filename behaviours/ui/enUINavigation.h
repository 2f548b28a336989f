#pragma once

#include <cstdint>

// Where the focus goes from a focusable widget on up, down, left and right
// (codes 7, 1, 2, 3); an id of 0 keeps the focus. Plain record of four ints.
struct enUINavigation
{
    enUINavigation() = default;

    // In the order of the screen data's keys: up, right, down, left.
    void set(std::int32_t upId, std::int32_t rightId, std::int32_t downId, std::int32_t leftId);

    std::int32_t up = 0;
    std::int32_t down = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
};

static_assert(sizeof(enUINavigation) == 16);
