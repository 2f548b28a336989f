#pragma once
// A texture with its chain of mip levels. Each level locks whole; the pitch is
// the byte distance between rows. Default-pool textures lock only when made
// with the dynamic usage.
#include <cstdint>

#include "platform/d3d8/d3dObject.h"
#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dTypes.h"

class d3dTexture : public d3dObject
{
public:
    virtual std::uint32_t levelCount() const = 0;
    virtual d3dResult levelDesc(std::uint32_t level, d3dSurfaceDesc& desc) const = 0;
    virtual d3dResult lockRect(std::uint32_t level, d3dLockedRect& locked, std::uint32_t flags) = 0;
    virtual d3dResult unlockRect(std::uint32_t level) = 0;
};
