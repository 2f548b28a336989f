#pragma once
// Cuts a frame of an image bank into pieces whose sides are powers of two
// within the largest texture, each to become a texture of its own. Regions
// are chosen from the top-left, the largest texture that the rest does not
// leave too much of first; the picture part of each piece lies at its
// bottom, the rows above repeat the part's top row. Each partition reports
// its regions and pixel counts to the system debugger output (not the log),
// or to the writer given. Cost: a handful of regions per frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "resources/images/enImagePage.h"

class enWriter;

class enImagePacker
{
public:
    struct Region
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        bool operator==(const Region&) const = default;
    };

    static constexpr std::int32_t kLargestTexture = 256;
    static constexpr std::int32_t kSmallestRegion = 4;
    static constexpr std::int32_t kSmallestTexture = 64;

    // reports: where the reports go; null for the system debugger output.
    explicit enImagePacker(enWriter* reports = nullptr);
    ~enImagePacker();

    void setMaxSize(std::int32_t width, std::int32_t height);
    void setMinRegion(std::int32_t width, std::int32_t height);
    void setMinTexture(std::int32_t width, std::int32_t height);
    void setSquare(bool square) { m_square = square; }

    // Partitions the frame, then appends one piece per region.
    void pack(const enImagePage& frame, std::vector<std::unique_ptr<enImagePage>>& pieces);
    // The regions for a frame of that size (also kept as chosen()).
    void partition(std::int32_t width, std::int32_t height);
    const std::vector<Region>& chosen() const { return m_chosen; }

private:
    // The largest power-of-two side, halved from the largest, that the
    // region's rest does not exceed by the smallest side.
    static std::int32_t sideFor(std::int32_t largest, std::int32_t region, std::int32_t smallest);
    void report(const char* format, ...) __attribute__((format(printf, 2, 3)));

    enWriter* m_reports;
    std::unique_ptr<enWriter> m_debugger; // when no writer was given
    std::int32_t m_maxWidth = kLargestTexture;
    std::int32_t m_maxHeight = kLargestTexture;
    std::int32_t m_minRegionWidth = kSmallestRegion;
    std::int32_t m_minRegionHeight = kSmallestRegion;
    std::int32_t m_minTextureWidth = kSmallestTexture;
    std::int32_t m_minTextureHeight = kSmallestTexture;
    bool m_square = true;
    std::vector<Region> m_free;
    std::vector<Region> m_chosen;
};
