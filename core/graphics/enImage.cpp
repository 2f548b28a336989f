/*
 * Stores and edits 32-bit pixels in one contiguous vector, row after row. resize sets the
 * dimensions and the storage together, and the index arithmetic elsewhere relies on the two
 * agreeing. Single-pixel access checks its own bounds, while copyRect and difference first check
 * whole rectangles through holdsRect. Work on separate colour channels goes through a helper that
 * numbers the bytes from red at 0 to alpha at 3.
 */
#include "core/graphics/enImage.h"

#include <algorithm>
#include <cmath>

namespace
{
// Alphas from 0x10 to 0xEF meet neither limit, so an image can be neither transparent nor opaque.
constexpr std::uint32_t kTransparentBelow = 0x10;
constexpr std::uint32_t kOpaqueFrom = 0xF0;
constexpr float kChannelMax = 255.0f;

std::uint32_t channel(std::uint32_t pixel, int index)
{
    return (pixel >> (8 * index)) & 0xFFu;
}

std::uint64_t area(std::int32_t width, std::int32_t height)
{
    // Tested before the casts, which would turn a negative size into a huge unsigned one.
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}
} // namespace

enImage::enImage(std::int32_t width, std::int32_t height)
{
    resize(width, height);
}

std::unique_ptr<enImage> enImage::copyFrom(const enImage& image)
{
    auto copy = std::make_unique<enImage>();
    copy->assign(image);
    return copy;
}

void enImage::assign(const enImage& image)
{
    if (&image == this)
        return;
    // Members are copied one by one, which leaves the enRefCounted base of this image untouched.
    m_pixels = image.m_pixels;
    m_width = image.m_width;
    m_height = image.m_height;
}

void enImage::resize(std::int32_t width, std::int32_t height)
{
    m_width = width;
    m_height = height;
    // Assigning, unlike resizing the vector, also zeroes the pixels already there, so nothing of
    // the old picture survives.
    m_pixels.assign(area(width, height), 0u);
}

std::uint32_t enImage::pixel(std::int32_t x, std::int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    // Widened before multiplying so the product is not limited to 32 bits; in an image 10 wide,
    // (2, 3) is index 32.
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

void enImage::fill(std::uint32_t pixel)
{
    std::fill(m_pixels.begin(), m_pixels.end(), pixel);
}

void enImage::setPixel(std::int32_t x, std::int32_t y, std::uint32_t pixel)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] = pixel;
}

void enImage::setRow(std::int32_t y, const std::uint32_t* row)
{
    if (y < 0 || y >= m_height || !row)
        return;
    // The caller's row must supply m_width pixels; its length cannot be checked here.
    std::copy(row, row + m_width, m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width);
}

void enImage::setRowRgb(std::int32_t y, const std::uint8_t* row)
{
    if (y < 0 || y >= m_height || !row)
        return;
    std::uint32_t* out = m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    // Bytes 1, 2, 3 become 0xFF030201.
    for (std::int32_t x = 0; x < m_width; ++x, row += 3)
        out[x] = row[0] | (std::uint32_t(row[1]) << 8) | (std::uint32_t(row[2]) << 16) | 0xFF000000u;
}

void enImage::flipVertical()
{
    const std::size_t rowLength = static_cast<std::size_t>(std::max(m_width, 0));
    // Stops at half the height: with 5 rows, 0 swaps with 4 and 1 with 3, and the middle row
    // stays.
    for (std::int32_t i = 0; i < m_height / 2; ++i)
    {
        auto top = m_pixels.begin() + static_cast<std::ptrdiff_t>(i * rowLength);
        auto bottom = m_pixels.begin() + static_cast<std::ptrdiff_t>((m_height - 1 - i) * rowLength);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(rowLength), bottom);
    }
}

bool enImage::holdsRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const
{
    // In 64 bits: x + w - 1 must not wrap for large widths.
    const std::int64_t right = std::int64_t(x) + w - 1;
    // Both ends are inclusive: y = 6 with h = 4 ends at 9, the last row of an image 10 high.
    const std::int64_t bottom = std::int64_t(y) + h - 1;
    return x >= 0 && x < m_width && right >= 0 && right < m_width && y >= 0 && y < m_height && bottom >= 0 &&
           bottom < m_height;
}

bool enImage::copyRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, enImage* destination,
                       std::int32_t dx, std::int32_t dy) const
{
    if (!destination || !holdsRect(x, y, w, h))
        return false;
    // Through a copy when copying within one image.
    const enImage* source = this;
    std::unique_ptr<enImage> copy;
    if (destination == this)
    {
        // When the rectangles overlap, copying directly would read pixels that earlier passes of
        // the loop had already overwritten.
        copy = copyFrom(*this);
        source = copy.get();
    }
    for (std::int32_t j = 0; j < h; ++j)
        for (std::int32_t i = 0; i < w; ++i)
            destination->setPixel(dx + i, dy + j, source->pixel(x + i, y + j));
    return true;
}

std::unique_ptr<enImage> enImage::halfSize() const
{
    // Odd sides are refused because the last column or row would have no partner to average with.
    if (m_width % 2 != 0 || m_height % 2 != 0 || m_width <= 0 || m_height <= 0)
        return nullptr;
    auto half = std::make_unique<enImage>(m_width / 2, m_height / 2);
    for (std::int32_t y = 0; y < half->m_height; ++y)
        for (std::int32_t x = 0; x < half->m_width; ++x)
        {
            const std::uint32_t block[4] = {pixel(2 * x, 2 * y), pixel(2 * x + 1, 2 * y), pixel(2 * x, 2 * y + 1),
                                            pixel(2 * x + 1, 2 * y + 1)};
            std::uint32_t value = 0;
            for (int c = 0; c < 4; ++c)
            {
                const std::uint32_t sum =
                    channel(block[0], c) + channel(block[1], c) + channel(block[2], c) + channel(block[3], c);
                // Each channel is summed apart from its neighbours, so no carry spills between
                // them; 10, 11, 11, 11 gives 43 / 4 = 10.
                value |= (sum / 4) << (8 * c);
            }
            half->setPixel(x, y, value);
        }
    return half;
}

void enImage::applyGamma(float exponent)
{
    for (std::uint32_t& p : m_pixels)
    {
        // Alpha is carried over unchanged; the loop below handles only the three colour channels.
        std::uint32_t value = p & 0xFF000000u;
        for (int c = 0; c < 3; ++c)
        {
            // An exponent below 1 brightens: with 0.5, level 64 becomes about 127.7 and is stored
            // as 127.
            const float scaled = std::pow(static_cast<float>(channel(p, c)) / kChannelMax, exponent) * kChannelMax;
            // A negative exponent makes level 0 infinite, and the clamp holds that to 255 before
            // the conversion to an integer.
            const auto level = static_cast<std::uint32_t>(std::clamp(scaled, 0.0f, kChannelMax));
            value |= level << (8 * c);
        }
        p = value;
    }
}

bool enImage::isTransparent() const
{
    // An image without pixels passes this test and the one in isOpaque, as all_of is true for an
    // empty range.
    return std::all_of(m_pixels.begin(), m_pixels.end(), [](std::uint32_t p) { return channel(p, 3) < kTransparentBelow; });
}

bool enImage::isOpaque() const
{
    return std::all_of(m_pixels.begin(), m_pixels.end(), [](std::uint32_t p) { return channel(p, 3) >= kOpaqueFrom; });
}

bool enImage::difference(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, float threshold,
                         const enImage& other, std::int32_t ox, std::int32_t oy) const
{
    if (!holdsRect(x, y, w, h) || !other.holdsRect(ox, oy, w, h))
        return false;
    double sum = 0.0;
    for (std::int32_t j = 0; j < h; ++j)
        for (std::int32_t i = 0; i < w; ++i)
        {
            const std::uint32_t a = pixel(x + i, y + j);
            const std::uint32_t b = other.pixel(ox + i, oy + j);
            double squares = 0.0;
            for (int c = 0; c < 4; ++c)
            {
                // Converted to double before subtracting, since the unsigned channels would wrap
                // when b is the larger.
                const double d = (double(channel(a, c)) - double(channel(b, c))) / double(kChannelMax);
                squares += d * d;
            }
            sum += squares / 4.0;
        }
    // One channel off by the full 255 in one pixel adds 0.25; over a 2 x 2 rectangle the mean is
    // 0.0625.
    const double mean = sum / (double(w) * double(h));
    return double(threshold) >= mean;
}
