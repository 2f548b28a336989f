#pragma once
// The byte layout of one vertex of a flexible vertex format: where each
// component lies and the stride. The one decoder of format codes, for the
// renderer and for backends that read vertices.
#include <cstdint>

struct d3dVertexLayout
{
    static constexpr std::uint8_t kAbsent = 255;
    static constexpr int kMaxBlendWeights = 5;
    static constexpr int kMaxSets = 8;

    // Fills the offsets and the stride; false for an invalid code, with the
    // offsets set so far left in place.
    bool decode(std::uint32_t fvf);

    // Floats in texture-coordinate set i.
    int setDimension(int set) const { return set < setCount ? setDimensions[set] : 0; }

    std::uint32_t fvf = 0;
    std::uint8_t stride = kAbsent;
    std::uint8_t rhw = kAbsent;
    std::uint8_t blendWeights[kMaxBlendWeights] = {kAbsent, kAbsent, kAbsent, kAbsent, kAbsent};
    std::uint8_t normal = kAbsent;
    std::uint8_t pointSize = kAbsent;
    std::uint8_t diffuse = kAbsent;
    std::uint8_t specular = kAbsent;
    std::uint8_t textureSets[kMaxSets] = {kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent};
    std::uint8_t setDimensions[kMaxSets] = {};
    bool lastBlendPacked = false; // the last blend value is four packed bytes
    int setCount = 0;
};
