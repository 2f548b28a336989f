#pragma once
// Writes an image as a ".gxi" file: magic 12345, version 1, 16-bit width
// and height, then the pixels, row 0 first. The file is saved safely (a
// failure leaves the previous file). Images that the 16-bit header cannot
// hold (wider or taller than 32767) are refused.
#include <cstdint>

class enFile;
class enImage;

class wsGxiWriter
{
public:
    static constexpr std::int32_t kMaxSide = 32767;

    bool write(const char* path, const enImage& image) const;
    // The same format into an open file, for callers that save it their own
    // way; false for an image it refuses or a failed write.
    bool write(enFile& file, const enImage& image) const;
};
