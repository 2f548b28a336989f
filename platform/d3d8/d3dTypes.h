#pragma once
// Plain records and flag words of the graphics interface: display modes,
// adapter identifiers, capabilities, presentation parameters, viewports,
// matrices and resource descriptions. Layouts are ours; sizes are fixed so a
// record can be compared word by word.
#include <cstdint>
#include <string>

#include "platform/d3d8/d3dFormat.h"

// The window a device presents into: the handle of the window system in use,
// opaque to the graphics interface. None is 0.
enum class d3dWindow : std::uintptr_t
{
    None = 0
};

// Interface version the program was written for; d3dCreateSystem refuses others.
constexpr std::uint32_t d3dSdkVersion = 120;

enum class d3dDeviceType : std::uint32_t
{
    Hardware = 1,  // rasterised by the display adapter
    Reference = 2, // the slow software device that implements every feature
    Software = 3,
};

enum class d3dPool : std::uint32_t
{
    Default = 0, // device memory; lost when the device is reset
    Managed = 1, // kept by the interface and restored after a reset
    SystemMemory = 2,
};

enum class d3dResourceType : std::uint32_t
{
    Surface = 1,
    Texture = 3,
    VertexBuffer = 6,
    IndexBuffer = 7,
};

enum class d3dPrimitive : std::uint32_t
{
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

enum class d3dSwapEffect : std::uint32_t
{
    Discard = 1,
    Flip = 2,
    Copy = 3,
};

namespace d3dUsage
{
constexpr std::uint32_t RenderTarget = 0x0001;
constexpr std::uint32_t DepthStencil = 0x0002;
constexpr std::uint32_t WriteOnly = 0x0008;
constexpr std::uint32_t SoftwareProcessing = 0x0010;
constexpr std::uint32_t Dynamic = 0x0200;
} // namespace d3dUsage

namespace d3dLock
{
constexpr std::uint32_t ReadOnly = 0x0010;
constexpr std::uint32_t NoOverwrite = 0x1000;
constexpr std::uint32_t Discard = 0x2000;
} // namespace d3dLock

// Behaviour flags of device creation.
namespace d3dCreate
{
constexpr std::uint32_t Multithreaded = 0x04;
constexpr std::uint32_t PureDevice = 0x10;
constexpr std::uint32_t SoftwareVertexProcessing = 0x20;
constexpr std::uint32_t HardwareVertexProcessing = 0x40;
constexpr std::uint32_t MixedVertexProcessing = 0x80;
} // namespace d3dCreate

namespace d3dClear
{
constexpr std::uint32_t Target = 0x1;
constexpr std::uint32_t ZBuffer = 0x2;
constexpr std::uint32_t Stencil = 0x4;
} // namespace d3dClear

// Bits of d3dCaps::caps2.
namespace d3dCaps2
{
constexpr std::uint32_t CanRenderWindowed = 0x00080000;
} // namespace d3dCaps2

// Bits of d3dCaps::deviceCaps.
namespace d3dDevCaps
{
constexpr std::uint32_t HardwareTransformAndLight = 0x00010000;
constexpr std::uint32_t PureDevice = 0x00100000;
} // namespace d3dDevCaps

struct d3dDisplayMode
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refreshRate = 0; // Hz; 0 = the adapter's default
    d3dFormat format = d3dFormat::Unknown;

    friend bool operator==(const d3dDisplayMode&, const d3dDisplayMode&) = default;
};

struct d3dAdapterIdentifier
{
    std::string driver;
    std::string description; // names the adapter to the player and in settings
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
};

struct d3dCaps
{
    d3dDeviceType deviceType = d3dDeviceType::Hardware;
    std::uint32_t adapterOrdinal = 0;
    std::uint32_t caps2 = 0;      // d3dCaps2 bits
    std::uint32_t deviceCaps = 0; // d3dDevCaps bits
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t maxSimultaneousTextures = 0;
};

struct d3dPresentParameters
{
    std::uint32_t backBufferWidth = 0;
    std::uint32_t backBufferHeight = 0;
    d3dFormat backBufferFormat = d3dFormat::Unknown;
    std::uint32_t backBufferCount = 0;
    std::uint32_t multiSampleType = 0; // 0 = none
    d3dSwapEffect swapEffect = d3dSwapEffect::Discard;
    d3dWindow deviceWindow = d3dWindow::None;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    d3dFormat autoDepthStencilFormat = d3dFormat::Unknown;
    std::uint32_t flags = 0;
    std::uint32_t fullScreenRefreshRate = 0;
    std::uint32_t presentationInterval = 0;
};

struct d3dViewport
{
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};
static_assert(sizeof(d3dViewport) == 24, "a viewport is six 32-bit words");

// Row-major 4x4 matrix taking row vectors, position in row 3.
struct d3dMatrix
{
    float m[4][4] = {};

    static constexpr d3dMatrix identity()
    {
        d3dMatrix result;
        for (int i = 0; i < 4; ++i)
        {
            result.m[i][i] = 1.0f;
        }
        return result;
    }
};
static_assert(sizeof(d3dMatrix) == 64, "a matrix is sixteen 32-bit words");

struct d3dSurfaceDesc
{
    d3dFormat format = d3dFormat::Unknown;
    d3dResourceType type = d3dResourceType::Surface;
    std::uint32_t usage = 0;
    d3dPool pool = d3dPool::Default;
    std::uint32_t size = 0; // bytes
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct d3dBufferDesc
{
    d3dFormat format = d3dFormat::VertexData; // Index16 or Index32 for index buffers
    d3dResourceType type = d3dResourceType::VertexBuffer;
    std::uint32_t usage = 0;
    d3dPool pool = d3dPool::Default;
    std::uint32_t size = 0; // bytes
    std::uint32_t fvf = 0;  // vertex buffers only
};

struct d3dLockedRect
{
    std::int32_t pitch = 0; // bytes from one row to the next
    std::uint8_t* bits = nullptr;
};
