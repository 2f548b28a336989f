#include "render/device/wsDxDisplayConfig.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kAdapterCost = 100.0f;
constexpr float kDeviceTypeCost = 90.0f;
constexpr float kWindowModeCost = 80.0f;
constexpr float kResolutionScale = 0.01f; // per pixel of the side of a square of that area
constexpr float kColourCost = 29.0f;      // + 1 when the totals differ too
constexpr float kDepthCost = 27.0f;       // + 1 when the depth bits differ too
constexpr float kManyDifferencesCost = 1000.0f;

bool isEmpty(enName name)
{
    const char* text = name.getText();
    return name.getId() == 0 || (text && text[0] == '\0');
}

// A wider product than the fields keeps sizes read from files from overflowing.
float side(const wsDxResolution& r)
{
    const std::int64_t area = std::max<std::int64_t>(0, std::int64_t{r.width} * r.height);
    return std::sqrt(static_cast<float>(area)) * kResolutionScale;
}
} // namespace

bool wsDxDisplayConfig::sameAdapter(enName a, enName b)
{
    return isEmpty(a) || isEmpty(b) || a == b;
}

bool wsDxDisplayConfig::sameAs(const wsDxDisplayConfig& o) const
{
    return sameAdapter(adapter, o.adapter) && deviceType == o.deviceType && fullscreen == o.fullscreen &&
           resolution == o.resolution && colour.matches(o.colour) && depth.matches(o.depth);
}

float wsDxDisplayConfig::distanceFrom(const wsDxDisplayConfig& wanted) const
{
    float result = 0.0f;
    int differences = 0;
    auto add = [&](float cost) {
        result += cost;
        ++differences;
    };
    // Compared as ids here: an empty name differs from a named adapter.
    if (adapter != wanted.adapter)
    {
        add(kAdapterCost);
    }
    if (deviceType != wanted.deviceType)
    {
        add(kDeviceTypeCost);
    }
    if (fullscreen != wanted.fullscreen)
    {
        add(kWindowModeCost);
    }
    if (resolution.width != wanted.resolution.width || resolution.height != wanted.resolution.height)
    {
        add(std::fabs(side(resolution) - side(wanted.resolution)));
    }
    if (!colour.matches(wanted.colour))
    {
        add(colour.total == wanted.colour.total ? kColourCost : kColourCost + 1.0f);
    }
    if (!depth.matches(wanted.depth))
    {
        add(depth.depth == wanted.depth.depth ? kDepthCost : kDepthCost + 1.0f);
    }
    if (differences >= 2)
    {
        result += kManyDifferencesCost;
    }
    return result;
}
