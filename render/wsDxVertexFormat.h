#pragma once

#include <cstdint>

// What a flexible-vertex-format request asks for: the components, the blend
// weights and the texture-coordinate sets with their dimensions.
struct wsDxVertexFormatRequest
{
    // Property bits.
    static constexpr std::uint32_t kPreTransformed = 1u << 0;
    static constexpr std::uint32_t kNormal = 1u << 1;
    static constexpr std::uint32_t kPointSize = 1u << 2;
    static constexpr std::uint32_t kDiffuse = 1u << 3;
    static constexpr std::uint32_t kSpecular = 1u << 4;
    static constexpr std::uint32_t kLastBlendPacked = 1u << 5;
    static constexpr int kMaxSets = 8;

    std::uint32_t properties = 0;
    int blendWeights = 0;          // 0 to 5
    int textureSets = 0;           // 0 to 8
    int setDimensions[kMaxSets] = {2, 2, 2, 2, 2, 2, 2, 2}; // 1 to 4 each
};

// The byte layout of one vertex of a flexible vertex format: where each
// component lies and the stride. Made from a format code or a request; an
// invalid one gives false. O(number of sets).
class wsDxVertexFormat
{
public:
    static constexpr std::uint8_t kAbsent = 255;
    static constexpr int kMaxBlendWeights = 5;
    static constexpr int kMaxSets = wsDxVertexFormatRequest::kMaxSets;

    // Fills the offsets and the stride; false for an invalid code, with the
    // offsets set so far left in place.
    bool setFromFlags(std::uint32_t fvf);
    // Builds the code from the request, then setFromFlags.
    bool flagsFromRequest(const wsDxVertexFormatRequest& request);

    std::uint32_t fvf = 0;
    std::uint8_t stride = kAbsent;
    std::uint8_t rhw = kAbsent;
    std::uint8_t blendWeights[kMaxBlendWeights] = {kAbsent, kAbsent, kAbsent, kAbsent, kAbsent};
    std::uint8_t normal = kAbsent;
    std::uint8_t pointSize = kAbsent;
    std::uint8_t diffuse = kAbsent;
    std::uint8_t specular = kAbsent;
    std::uint8_t textureSets[kMaxSets] = {kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent};
    bool lastBlendPacked = false; // the last blend value is four packed bytes
    int setCount = 0;

private:
    void resetOffsets();
};
