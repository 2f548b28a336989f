#pragma once

#include <cstdint>

#include "platform/d3d8/d3dVertexLayout.h"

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
class wsDxVertexFormat : public d3dVertexLayout
{
public:
    static_assert(kMaxSets == wsDxVertexFormatRequest::kMaxSets);

    // Fills the offsets and the stride; false for an invalid code, with the
    // offsets set so far left in place.
    bool setFromFlags(std::uint32_t fvf) { return decode(fvf); }
    // Builds the code from the request, then setFromFlags.
    bool flagsFromRequest(const wsDxVertexFormatRequest& request);
};
