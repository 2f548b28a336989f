#pragma once

#include "core/memory/enRefCounted.h"

#include <cstdint>
#include <memory>
#include <vector>

// The engine's in-memory picture: width x height 32-bit pixels, row 0 first,
// each row left to right. A pixel holds red in bits 0-7, green 8-15, blue
// 16-23 and alpha 24-31 (in memory: red, green, blue, alpha bytes), until the
// renderer prepares it for a device texture. Sizes are counted in 64 bits, so
// width x height never wraps; a negative size holds no pixels.
class enImage : public enRefCounted
{
public:
    enImage() = default;
    // Pixels are zero.
    enImage(std::int32_t width, std::int32_t height);

    // A new image of the same size and pixels.
    static std::unique_ptr<enImage> copyFrom(const enImage& image);
    void assign(const enImage& image);
    // New storage of that size, pixels zero.
    void resize(std::int32_t width, std::int32_t height);

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    // width x height, 0 for a negative size.
    std::uint64_t pixelCount() const { return m_pixels.size(); }
    std::uint64_t byteCount() const { return m_pixels.size() * sizeof(std::uint32_t); }
    std::uint32_t* pixels() { return m_pixels.data(); }
    const std::uint32_t* pixels() const { return m_pixels.data(); }
    // The pixel at (x, y); 0 outside.
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const;

    void fill(std::uint32_t pixel);
    void setPixel(std::int32_t x, std::int32_t y, std::uint32_t pixel); // ignored outside
    void setRow(std::int32_t y, const std::uint32_t* row);             // ignored outside
    // Three bytes per pixel: red, green, blue; alpha becomes 255.
    void setRowRgb(std::int32_t y, const std::uint8_t* row);
    void flipVertical();

    // Copies the w x h rectangle at (x, y) to (dx, dy) of the destination,
    // skipping targets outside it. False, copying nothing, when the rectangle
    // leaves this image or there is no destination.
    bool copyRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, enImage* destination,
                  std::int32_t dx, std::int32_t dy) const;
    // Half width and height, each channel the 2 x 2 block's mean rounded
    // down; null unless both sides are even.
    std::unique_ptr<enImage> halfSize() const;
    // Red, green and blue become (c / 255)^exponent x 255, truncated.
    void applyGamma(float exponent);
    // Every alpha below 0x10.
    bool isTransparent() const;
    // Every alpha at 0xF0 or more: a device format without alpha serves.
    bool isOpaque() const;
    // True when the mean over the pixel pairs of (dA² + dR² + dG² + dB²) / 4,
    // channels scaled to [0, 1], is at most the threshold; false when either
    // rectangle leaves its image.
    bool difference(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, float threshold,
                    const enImage& other, std::int32_t ox, std::int32_t oy) const;

private:
    bool holdsRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;

    std::vector<std::uint32_t> m_pixels;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};
