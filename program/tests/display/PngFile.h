/*
 * Packs a CapturedFrame's pixels into RGB rows, compresses them in memory and wraps the result in
 * the chunks a PNG needs. write() is the entry point; it builds the whole file in one buffer
 * through putChunk(), which in turn uses putBig32() for its numbers. The disk is touched only at
 * the end, so a bad frame or a failed compression leaves an existing file as it was.
 */
#pragma once
// A captured picture written as a PNG file (8-bit RGB, one zlib stream, no
// filter), so a person can look at what a display test saw.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "program/tests/display/CapturedFrame.h"

namespace PngFile
{
// PNG stores its numbers with the highest byte first: 640 becomes 00 00 02 80.
inline void putBig32(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length. The type must have four characters.
inline void putChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putBig32(out, static_cast<std::uint32_t>(crc));
}

// False when the picture is empty or the file cannot be written.
inline bool write(const std::string& path, const CapturedFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    const std::size_t width = static_cast<std::size_t>(frame.width);
    // The loop below reads width * height pixels without further checks.
    if (frame.pixels.size() < width * static_cast<std::size_t>(frame.height))
        return false;
    // Each row has one extra byte for its filter type, so 640 by 480 takes 480 * 1921 = 922080
    // bytes.
    std::vector<unsigned char> raw(static_cast<std::size_t>(frame.height) * (width * 3 + 1));
    unsigned char* to = raw.data();
    const std::uint32_t* from = frame.pixels.data();
    for (int y = 0; y < frame.height; ++y)
    {
        *to++ = 0; // no filter
        for (std::size_t x = 0; x < width; ++x)
        {
            const std::uint32_t c = *from++;
            to[0] = static_cast<unsigned char>(c >> 16);
            to[1] = static_cast<unsigned char>(c >> 8);
            to[2] = static_cast<unsigned char>(c);
            to += 3;
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    // compress() has put the real size in packedSize, which until then was the upper bound.
    packed.resize(packedSize);

    std::vector<unsigned char> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    putBig32(header, static_cast<std::uint32_t>(frame.width));
    putBig32(header, static_cast<std::uint32_t>(frame.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter method, no interlace
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    return static_cast<bool>(file.write(reinterpret_cast<const char*>(out.data()),
                                        static_cast<std::streamsize>(out.size())));
}
} // namespace PngFile
