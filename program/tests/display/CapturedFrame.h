#pragma once
// A frame the OpenGL device captured at a present: the binary PPM it wrote,
// read whole, its pixels as 0xRRGGBB from the top left.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct CapturedFrame
{
    // False, and nothing held, for a missing, foreign or short file.
    bool load(const std::string& path)
    {
        width = height = 0;
        pixels.clear();
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int w = 0, h = 0, depth = 0;
        in >> magic >> w >> h >> depth;
        in.get();
        if (!in || magic != "P6" || w <= 0 || h <= 0 || depth != 255)
            return false;
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
        if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())))
            return false;
        pixels.resize(rgb.size() / 3);
        const unsigned char* from = rgb.data();
        for (std::uint32_t& pixel : pixels)
        {
            pixel = std::uint32_t{from[0]} << 16 | std::uint32_t{from[1]} << 8 | from[2];
            from += 3;
        }
        width = w;
        height = h;
        return true;
    }

    // 0 outside.
    std::uint32_t at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }

    // Every channel of the two colours within tolerance of the other.
    static bool near(std::uint32_t got, std::uint32_t wanted, int tolerance)
    {
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int a = static_cast<int>((got >> shift) & 0xFF);
            const int b = static_cast<int>((wanted >> shift) & 0xFF);
            if (a - b > tolerance || b - a > tolerance)
                return false;
        }
        return true;
    }

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
