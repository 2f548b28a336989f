#pragma once

#include <cstdint>

#include "core/text/enName.h"
#include "render/device/wsDxDepthFilter.h"
#include "render/device/wsDxModeFilter.h"
#include "render/device/wsDxResolution.h"

// One configuration the display can run in: adapter, device type, window or
// full screen, resolution, colour and depth format. The display settings keep
// every configuration the device enumeration found, and a choice of the same
// fields; distance() tells how far a configuration is from a wanted choice.
class wsDxDisplayConfig
{
public:
    // Device types as the settings and the broker number them.
    static constexpr std::int32_t kOtherDevice = 0;
    static constexpr std::int32_t kReferenceDevice = 1;
    static constexpr std::int32_t kHardwareDevice = 2;
    static constexpr std::int32_t kSoftwareDevice = 3;

    enName adapter;
    std::int32_t deviceType = kOtherDevice;
    std::int32_t fullscreen = 0; // 1 full screen, 0 windowed
    wsDxResolution resolution;
    wsDxModeFilter colour;
    wsDxDepthFilter depth;
    float distance = 0.0f; // work field of the settings' validation

    // A difference in one field costs that field's weight; two or more cost
    // 1000 more, so any configuration differing in one field comes first.
    float distanceFrom(const wsDxDisplayConfig& wanted) const;

    // Equal configurations: the same adapter (an empty name is any), equal
    // numbers, matching records. The distance is not compared.
    bool sameAs(const wsDxDisplayConfig& other) const;

    // True when either name is empty (id 0 or the empty text) or both are one.
    static bool sameAdapter(enName a, enName b);
};
