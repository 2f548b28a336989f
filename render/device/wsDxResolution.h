#pragma once

#include <cstdint>

// A display resolution of the display settings; the refresh is always 0 here.
struct wsDxResolution
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t refresh = 0;

    friend bool operator==(const wsDxResolution&, const wsDxResolution&) = default;
};
