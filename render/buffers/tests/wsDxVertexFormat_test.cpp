#include "render/buffers/wsDxVertexFormat.h"

#include <gtest/gtest.h>

#include "platform/d3d8/d3dStates.h"

namespace
{
constexpr std::uint8_t kAbsent = wsDxVertexFormat::kAbsent;

TEST(wsDxVertexFormat, EmptyDescriptorHasNothing)
{
    const wsDxVertexFormat format;
    EXPECT_EQ(format.fvf, 0u);
    EXPECT_EQ(format.stride, kAbsent);
    EXPECT_EQ(format.diffuse, kAbsent);
    EXPECT_EQ(format.textureSets[0], kAbsent);
    EXPECT_EQ(format.setCount, 0);
}

TEST(wsDxVertexFormat, DiffuseAndTwoSetsOfTwo)
{
    wsDxVertexFormat format;
    ASSERT_TRUE(format.setFromFlags(d3dFvf::Xyz | d3dFvf::Diffuse | d3dFvf::Tex2));
    EXPECT_EQ(format.stride, 32);
    EXPECT_EQ(format.diffuse, 12);
    EXPECT_EQ(format.textureSets[0], 16);
    EXPECT_EQ(format.textureSets[1], 24);
    EXPECT_EQ(format.textureSets[2], kAbsent);
    EXPECT_EQ(format.setCount, 2);
    EXPECT_EQ(format.normal, kAbsent);
    EXPECT_EQ(format.rhw, kAbsent);

    // The same through a request.
    wsDxVertexFormatRequest request;
    request.properties = wsDxVertexFormatRequest::kDiffuse;
    request.textureSets = 2;
    wsDxVertexFormat built;
    ASSERT_TRUE(built.flagsFromRequest(request));
    EXPECT_EQ(built.fvf, d3dFvf::Xyz | d3dFvf::Diffuse | d3dFvf::Tex2);
    EXPECT_EQ(built.stride, 32);
}

TEST(wsDxVertexFormat, EffectAndDebugFormats)
{
    struct Case
    {
        const char* name;
        std::uint32_t fvf;
        int stride;
    };
    const Case cases[] = {
        {"effect vertex 0x142", 0x142, 24},
        {"debug line 0x42", 0x42, 16},
        {"debug point 0x62", 0x62, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wsDxVertexFormat format;
        ASSERT_TRUE(format.setFromFlags(c.fvf));
        EXPECT_EQ(format.stride, c.stride);
    }
    wsDxVertexFormat point;
    point.setFromFlags(0x62);
    EXPECT_EQ(point.pointSize, 12);
    EXPECT_EQ(point.diffuse, 16);
}

TEST(wsDxVertexFormat, PositionsWeightsAndSetSizes)
{
    wsDxVertexFormat rhw;
    ASSERT_TRUE(rhw.setFromFlags(d3dFvf::XyzRhw | d3dFvf::Diffuse));
    EXPECT_EQ(rhw.rhw, 12);
    EXPECT_EQ(rhw.diffuse, 16);
    EXPECT_EQ(rhw.stride, 20);

    // Three weights and a packed last one, a normal, then one set of three
    // (size code 1) and one of one (size code 3).
    wsDxVertexFormat blended;
    const std::uint32_t fvf = 0x00A | d3dFvf::LastBetaUByte4 | d3dFvf::Normal | d3dFvf::Tex2 | (1u << 16) | (3u << 18);
    ASSERT_TRUE(blended.setFromFlags(fvf));
    EXPECT_EQ(blended.blendWeights[0], 12);
    EXPECT_EQ(blended.blendWeights[2], 20);
    EXPECT_EQ(blended.blendWeights[3], kAbsent);
    EXPECT_TRUE(blended.lastBlendPacked);
    EXPECT_EQ(blended.normal, 24);
    EXPECT_EQ(blended.textureSets[0], 36);
    EXPECT_EQ(blended.textureSets[1], 48);
    EXPECT_EQ(blended.stride, 52);

    wsDxVertexFormatRequest request;
    request.blendWeights = 3;
    request.properties = wsDxVertexFormatRequest::kNormal | wsDxVertexFormatRequest::kLastBlendPacked;
    request.textureSets = 2;
    request.setDimensions[0] = 3;
    request.setDimensions[1] = 1;
    wsDxVertexFormat fromRequest;
    ASSERT_TRUE(fromRequest.flagsFromRequest(request));
    EXPECT_EQ(fromRequest.fvf, fvf);
}

TEST(wsDxVertexFormat, InvalidCodesAndRequests)
{
    wsDxVertexFormat format;
    EXPECT_FALSE(format.setFromFlags(d3dFvf::Diffuse)) << "no position";
    EXPECT_FALSE(format.setFromFlags(d3dFvf::XyzRhw | d3dFvf::Normal)) << "normal with a transformed position";
    EXPECT_EQ(format.rhw, 12) << "offsets set before the fault stay";
    EXPECT_FALSE(format.setFromFlags(d3dFvf::Xyz | (9u << d3dFvf::TexCountShift))) << "nine sets";

    struct Case
    {
        const char* name;
        wsDxVertexFormatRequest request;
    };
    wsDxVertexFormatRequest normalRhw;
    normalRhw.properties = wsDxVertexFormatRequest::kPreTransformed | wsDxVertexFormatRequest::kNormal;
    wsDxVertexFormatRequest sixWeights;
    sixWeights.blendWeights = 6;
    wsDxVertexFormatRequest nineSets;
    nineSets.textureSets = 9;
    wsDxVertexFormatRequest flatSet;
    flatSet.textureSets = 1;
    flatSet.setDimensions[0] = 0;
    const Case cases[] = {{"normal with rhw", normalRhw},
                          {"six weights", sixWeights},
                          {"nine sets", nineSets},
                          {"set of dimension 0", flatSet}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wsDxVertexFormat built;
        EXPECT_FALSE(built.flagsFromRequest(c.request));
    }
}
} // namespace
