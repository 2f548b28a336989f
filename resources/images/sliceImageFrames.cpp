/*
 * Works down the picture band by band. The pixel at (0, 0) gives the grid colour, markerColour
 * looks for a second colour on the left and top lines, and both then count as boundaries. Within a
 * band, each boundary pixel in the row just under the grid line closes one frame and starts the
 * next. Frames are appended to the caller's list, and a picture without pixels adds none.
 */
#include "resources/images/sliceImageFrames.h"

#include <algorithm>
#include <optional>

namespace
{
constexpr std::uint32_t kColourBits = 0x00FFFFFFu; // alpha is ignored

bool sameColour(std::uint32_t a, std::uint32_t b)
{
    return (a & kColourBits) == (b & kColourBits);
}

// The first pixel of column 0 (else of row 0) that differs from the grid
// while its neighbour below (to the right) is grid.
std::optional<std::uint32_t> markerColour(const enImage& picture, std::uint32_t grid)
{
    // Ends at height - 2 so that the neighbour at y + 1 is inside the picture.
    for (std::int32_t y = 0; y <= picture.height() - 2; ++y)
        if (!sameColour(picture.pixel(0, y), grid) && sameColour(picture.pixel(0, y + 1), grid))
            return picture.pixel(0, y);
    for (std::int32_t x = 0; x <= picture.width() - 2; ++x)
        if (!sameColour(picture.pixel(x, 0), grid) && sameColour(picture.pixel(x + 1, 0), grid))
            return picture.pixel(x, 0);
    return std::nullopt;
}
} // namespace

void sliceImageFrames(const enImage& picture, std::vector<std::unique_ptr<enImagePage>>& frames)
{
    const std::int32_t width = picture.width();
    const std::int32_t height = picture.height();
    if (width <= 0 || height <= 0)
        return;
    const std::uint32_t grid = picture.pixel(0, 0);
    const std::optional<std::uint32_t> marker = markerColour(picture, grid);
    const auto isMarker = [&](std::int32_t x, std::int32_t y) {
        return marker && sameColour(picture.pixel(x, y), *marker);
    };
    // A marker takes the place of a grid pixel, so it has to close a frame too. Otherwise a marker
    // beside a frame's first row would join that frame to the one on its left.
    const auto isBoundary = [&](std::int32_t x, std::int32_t y) {
        return sameColour(picture.pixel(x, y), grid) || isMarker(x, y);
    };

    int found = 0;
    for (std::int32_t row = 0; row < height - 1;)
    {
        std::int32_t bandHeight = 0;
        std::int32_t left = 0;
        for (std::int32_t x = 1; x < width; ++x)
        {
            if (!isBoundary(x, row + 1))
                continue;
            const std::int32_t w = x - left - 1;
            std::int32_t h = 0;
            // The height is read down the frame's last column, to the first boundary. It stays 0,
            // and no page is made, between two adjacent grid columns or when no boundary lies
            // below.
            for (std::int32_t i = row + 1; i < height; ++i)
                if (isBoundary(x - 1, i))
                {
                    h = i - row - 1;
                    break;
                }
            std::int32_t markerRow = h;
            for (std::int32_t j = 0; j < h && marker; ++j)
                if (isMarker(left, row + 1 + j))
                {
                    markerRow = j;
                    break;
                }
            std::int32_t markerColumn = 0;
            for (std::int32_t j = 0; j < w && marker; ++j)
                if (isMarker(left + 1 + j, row))
                {
                    markerColumn = j;
                    break;
                }
            bandHeight = std::max(bandHeight, h);
            if (h > 0)
            {
                auto page = std::make_unique<enImagePage>(w, h);
                page->frameIndex = found;
                // With w = 5, h = 4, markerRow = 2 and markerColumn = 3 the corners are (-3, 2)
                // and (2, -2). Without a marker they are (0, 0) and (5, -4).
                page->setCorners({-markerColumn, h - markerRow}, {w - markerColumn, -markerRow});
                if (picture.copyRect(left + 1, row + 1, w, h, page.get(), 0, 0))
                {
                    frames.push_back(std::move(page));
                    ++found;
                }
            }
            left = x;
        }
        // The extra 1 lands on the band's closing grid line, which is also the next band's top
        // line, and keeps the loop moving when bandHeight is 0.
        row += bandHeight + 1;
    }
}

std::unique_ptr<enImagePage> wholeImageFrame(const enImage& picture)
{
    auto page = std::make_unique<enImagePage>(picture.width(), picture.height());
    page->setCorners({0, 0}, {picture.width(), -picture.height()});
    picture.copyRect(0, 0, picture.width(), picture.height(), page.get(), 0, 0);
    return page;
}
