/*
 * Turns a colour format into bit counts with a total summed from them, and compares two such
 * records field by field, with -1 on either side accepting anything.
 */
#include "render/device/wsDxModeFilter.h"

#include "render/device/wsDxFilterBits.h"

namespace
{
constexpr std::int32_t kDxModeFilterUnknownBits = 255;
} // namespace

void wsDxModeFilter::setBits(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a, std::int32_t s)
{
    red = r;
    green = g;
    blue = b;
    alpha = a;
    spare = s;
    // X8R8G8B8 gives 8 + 8 + 8 + 0 + 8 = 32, so spare bits count towards the total.
    total = wsDxFilterBits::total({r, g, b, a, s});
}

wsDxModeFilter wsDxModeFilter::fromFormat(d3dFormat format)
{
    wsDxModeFilter f;
    switch (format)
    {
    case d3dFormat::R8G8B8: f.setBits(8, 8, 8, 0, 0); break;
    case d3dFormat::A8R8G8B8: f.setBits(8, 8, 8, 8, 0); break;
    case d3dFormat::X8R8G8B8: f.setBits(8, 8, 8, 0, 8); break;
    case d3dFormat::R5G6B5: f.setBits(5, 6, 5, 0, 0); break;
    case d3dFormat::X1R5G5B5: f.setBits(5, 5, 5, 0, 1); break;
    case d3dFormat::A1R5G5B5: f.setBits(5, 5, 5, 1, 0); break;
    case d3dFormat::A4R4G4B4: f.setBits(4, 4, 4, 4, 0); break;
    case d3dFormat::R3G3B2: f.setBits(3, 3, 2, 0, 0); break;
    case d3dFormat::A8: f.setBits(0, 0, 0, 8, 0); break;
    case d3dFormat::A8R3G3B2: f.setBits(3, 3, 2, 8, 0); break;
    case d3dFormat::X4R4G4B4: f.setBits(4, 4, 4, 0, 4); break;
    // The total becomes 5 x 255 = 1275, so an unknown format fails a request for a total of 16 or
    // 32.
    default: f.setBits(kDxModeFilterUnknownBits, kDxModeFilterUnknownBits, kDxModeFilterUnknownBits, kDxModeFilterUnknownBits, kDxModeFilterUnknownBits); break;
    }
    return f;
}

bool wsDxModeFilter::matches(const wsDxModeFilter& o) const
{
    // The total is compared on its own, so a record with total 32 and the rest -1 accepts both
    // A8R8G8B8 and X8R8G8B8.
    return wsDxFilterBits::match(red, o.red) && wsDxFilterBits::match(green, o.green) && wsDxFilterBits::match(blue, o.blue) &&
           wsDxFilterBits::match(alpha, o.alpha) && wsDxFilterBits::match(spare, o.spare) && wsDxFilterBits::match(total, o.total);
}
