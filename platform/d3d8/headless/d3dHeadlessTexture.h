#pragma once
// A headless texture: every mip level holds its pixels in memory, rows packed
// (pitch = width x bytes per pixel). Levels lock whole, one lock per level at
// a time; default-pool textures lock only when dynamic, as on a device.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/d3dTexture.h"
#include "platform/d3d8/headless/d3dHeadlessResource.h"

class d3dHeadlessTexture final : public d3dTexture, public d3dHeadlessResource
{
public:
    // levels 0 makes the whole chain down to 1 by 1.
    d3dHeadlessTexture(std::shared_ptr<d3dHeadlessCore> core, std::uint32_t width, std::uint32_t height,
                       std::uint32_t levels, std::uint32_t usage, d3dFormat format, d3dPool pool);

    std::uint32_t levelCount() const override;
    d3dResult levelDesc(std::uint32_t level, d3dSurfaceDesc& desc) const override;
    d3dResult lockRect(std::uint32_t level, d3dLockedRect& locked, std::uint32_t flags) override;
    d3dResult unlockRect(std::uint32_t level) override;

    const std::vector<std::uint8_t>& levelBytes(std::uint32_t level) const { return m_levels.at(level).bytes; }
    bool isLocked(std::uint32_t level) const { return m_levels.at(level).locked; }

    // Levels of a full chain for a size: 1 + log2 of the larger side.
    static std::uint32_t fullChain(std::uint32_t width, std::uint32_t height);

private:
    struct Level
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::vector<std::uint8_t> bytes;
        bool locked = false;
    };

    void onReleased() override { detach(); }

    std::uint32_t m_usage;
    d3dFormat m_format;
    std::vector<Level> m_levels;
};
