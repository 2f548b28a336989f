#pragma once
// Pixel, depth and index formats, numbered as the graphics interface numbers
// them (the numbers order modes and are stored in cache files). Helpers give
// the bits of a colour format and the bytes of one pixel.
#include <cstdint>

enum class d3dFormat : std::uint32_t
{
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    R3G3B2 = 27,
    A8 = 28,
    A8R3G3B2 = 29,
    X4R4G4B4 = 30,
    D16Lockable = 70,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
    VertexData = 100,
    Index16 = 101,
    Index32 = 102,
};

// Bytes of one element of the format: a pixel, a depth sample or an index; 0
// for a format the interface cannot store in a texture, surface or buffer.
std::uint32_t d3dFormatBytes(d3dFormat format);

// True for the formats that hold depth (and perhaps stencil) samples.
bool d3dIsDepthFormat(d3dFormat format);
