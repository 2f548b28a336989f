#pragma once
// The device states our renderer sets: render states, texture-stage states and
// transform slots, numbered as the graphics interface numbers them (the state
// cache indexes its tables by these numbers), and the values it gives them.
// Floating-point states carry the bit pattern of the float (d3dFloatBits).
#include <bit>
#include <cstdint>

enum class d3dRenderState : std::uint32_t
{
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    LinePattern = 10,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    FogColour = 34,
    FogTableMode = 35,
    FogStart = 36,
    FogEnd = 37,
    FogDensity = 38,
    EdgeAntialias = 40,
    ZBias = 47,
    RangeFogEnable = 48,
    StencilEnable = 52,
    StencilFail = 53,
    StencilZFail = 54,
    StencilPass = 55,
    StencilFunc = 56,
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    TextureFactor = 60,
    Wrap0 = 128,
    Wrap1 = 129,
    Wrap2 = 130,
    Wrap3 = 131,
    Wrap4 = 132,
    Wrap5 = 133,
    Wrap6 = 134,
    Wrap7 = 135,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColourVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    SoftwareVertexProcessing = 153,
    PointSize = 154,
    PointSizeMin = 155,
    PointSpriteEnable = 156,
    PointScaleEnable = 157,
    PointScaleA = 158,
    PointScaleB = 159,
    PointScaleC = 160,
    MultisampleAntialias = 161,
    MultisampleMask = 162,
    PatchEdgeStyle = 163,
    PatchSegments = 164,
    DebugMonitorToken = 165,
    PointSizeMax = 166,
    IndexedVertexBlendEnable = 167,
    ColourWriteEnable = 168,
    TweenFactor = 170,
    BlendOp = 171,
};

enum class d3dStageState : std::uint32_t
{
    ColourOp = 1,
    ColourArg1 = 2,
    ColourArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    BumpEnvMat00 = 7,
    BumpEnvMat01 = 8,
    BumpEnvMat10 = 9,
    BumpEnvMat11 = 10,
    TexCoordIndex = 11,
    AddressU = 13,
    AddressV = 14,
    BorderColour = 15,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
    MipMapLodBias = 19,
    MaxMipLevel = 20,
    MaxAnisotropy = 21,
    BumpEnvLScale = 22,
    BumpEnvLOffset = 23,
    TextureTransformFlags = 24,
    AddressW = 25,
    ColourArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
};

enum class d3dTransform : std::uint32_t
{
    View = 2,
    Projection = 3,
    Texture0 = 16,
    Texture1 = 17,
    Texture7 = 23,
    World = 256,
};

// World matrix n (0 to 255) of the vertex-blending slots.
constexpr d3dTransform d3dWorldMatrix(std::uint32_t n)
{
    return static_cast<d3dTransform>(static_cast<std::uint32_t>(d3dTransform::World) + n);
}

constexpr std::uint32_t d3dFloatBits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Values of the states above.
namespace d3dValue
{
constexpr std::uint32_t False = 0;
constexpr std::uint32_t True = 1;
} // namespace d3dValue

namespace d3dZBuffer
{
constexpr std::uint32_t Off = 0;
constexpr std::uint32_t On = 1;
} // namespace d3dZBuffer

namespace d3dCompare
{
constexpr std::uint32_t LessEqual = 4;
constexpr std::uint32_t Greater = 5;
constexpr std::uint32_t Always = 8;
} // namespace d3dCompare

namespace d3dBlend
{
constexpr std::uint32_t Zero = 1;
constexpr std::uint32_t One = 2;
constexpr std::uint32_t InvSrcColour = 4;
constexpr std::uint32_t SrcAlpha = 5;
constexpr std::uint32_t InvSrcAlpha = 6;
} // namespace d3dBlend

namespace d3dBlendOp
{
constexpr std::uint32_t Add = 1;
} // namespace d3dBlendOp

namespace d3dFill
{
constexpr std::uint32_t Solid = 3;
} // namespace d3dFill

namespace d3dShade
{
constexpr std::uint32_t Gouraud = 2;
} // namespace d3dShade

namespace d3dStencilOp
{
constexpr std::uint32_t Keep = 1;
} // namespace d3dStencilOp

namespace d3dColourSource
{
constexpr std::uint32_t Material = 0;
constexpr std::uint32_t Colour1 = 1;
constexpr std::uint32_t Colour2 = 2;
} // namespace d3dColourSource

namespace d3dFog
{
constexpr std::uint32_t None = 0;
constexpr std::uint32_t Linear = 3;
} // namespace d3dFog

namespace d3dPatchEdge
{
constexpr std::uint32_t Discrete = 0;
} // namespace d3dPatchEdge

namespace d3dVertexBlend
{
constexpr std::uint32_t Disable = 0;
} // namespace d3dVertexBlend

namespace d3dCull
{
constexpr std::uint32_t None = 1;
constexpr std::uint32_t Clockwise = 2;
constexpr std::uint32_t CounterClockwise = 3;
} // namespace d3dCull

namespace d3dDebugMonitor
{
constexpr std::uint32_t Enable = 0;
} // namespace d3dDebugMonitor

namespace d3dTextureOp
{
constexpr std::uint32_t Disable = 1;
constexpr std::uint32_t SelectArg1 = 2;
constexpr std::uint32_t SelectArg2 = 3;
constexpr std::uint32_t Modulate = 4;
constexpr std::uint32_t Modulate2x = 5;
constexpr std::uint32_t Add = 7;
constexpr std::uint32_t ModulateAlphaAddColour = 18;
} // namespace d3dTextureOp

namespace d3dTextureArg
{
constexpr std::uint32_t Diffuse = 0;
constexpr std::uint32_t Current = 1;
constexpr std::uint32_t Texture = 2;
} // namespace d3dTextureArg

namespace d3dAddress
{
constexpr std::uint32_t Wrap = 1;
constexpr std::uint32_t Clamp = 3;
} // namespace d3dAddress

namespace d3dFilter
{
constexpr std::uint32_t None = 0;
constexpr std::uint32_t Point = 1;
constexpr std::uint32_t Linear = 2;
} // namespace d3dFilter

namespace d3dTextureTransform
{
constexpr std::uint32_t Disable = 0;
constexpr std::uint32_t Count2 = 2;
} // namespace d3dTextureTransform

namespace d3dTexCoord
{
// Added to the coordinate index: generate coordinates from camera-space normals.
constexpr std::uint32_t CameraSpaceNormal = 0x00010000;
} // namespace d3dTexCoord

// Flexible vertex format bits: which components a vertex carries, in order.
namespace d3dFvf
{
constexpr std::uint32_t PositionMask = 0x00E;
constexpr std::uint32_t Xyz = 0x002;
constexpr std::uint32_t XyzRhw = 0x004;
constexpr std::uint32_t XyzB1 = 0x006;
constexpr std::uint32_t XyzB5 = 0x00E;
constexpr std::uint32_t Normal = 0x010;
constexpr std::uint32_t PointSize = 0x020;
constexpr std::uint32_t Diffuse = 0x040;
constexpr std::uint32_t Specular = 0x080;
constexpr std::uint32_t TexCountMask = 0xF00;
constexpr std::uint32_t TexCountShift = 8;
constexpr std::uint32_t Tex1 = 0x100;
constexpr std::uint32_t Tex2 = 0x200;
constexpr std::uint32_t LastBetaUByte4 = 0x1000;
} // namespace d3dFvf
