/*
 * Turns a depth format into bit counts and compares two such records field by field, leaving the
 * sum and the wildcard rule to wsDxFilterBits. Known formats go through setBits, so D24X4S4
 * becomes depth 24, stencil 4, spare 4 and total 32.
 */
#include "render/device/wsDxDepthFilter.h"

#include "render/device/wsDxFilterBits.h"

namespace
{
// Larger than any count a known format gets, so an unknown format matches only another unknown one
// or fields of -1.
constexpr std::int32_t kUnknownBits = 255;
} // namespace

void wsDxDepthFilter::setBits(std::int32_t d, std::int32_t s, std::int32_t x)
{
    depth = d;
    stencil = s;
    spare = x;
    total = wsDxFilterBits::total({d, s, x});
}

wsDxDepthFilter wsDxDepthFilter::fromFormat(d3dFormat format)
{
    wsDxDepthFilter f;
    switch (format)
    {
    case d3dFormat::D16Lockable:
    case d3dFormat::D16: f.setBits(16, 0, 0); break;
    case d3dFormat::D32: f.setBits(32, 0, 0); break;
    case d3dFormat::D15S1: f.setBits(15, 1, 0); break;
    case d3dFormat::D24S8: f.setBits(24, 8, 0); break;
    case d3dFormat::D24X8: f.setBits(24, 0, 8); break;
    case d3dFormat::D24X4S4: f.setBits(24, 4, 4); break;
    default:
        // All four fields, the total included, read 255 for an unknown format.
        f.depth = f.stencil = f.spare = f.total = kUnknownBits;
        break;
    }
    return f;
}

bool wsDxDepthFilter::matches(const wsDxDepthFilter& o) const
{
    return wsDxFilterBits::match(depth, o.depth) && wsDxFilterBits::match(stencil, o.stencil) && wsDxFilterBits::match(spare, o.spare) &&
           wsDxFilterBits::match(total, o.total);
}
