/*
 * Checks a Direct3D 8 style device that draws with OpenGL, mostly by drawing into a small window
 * and comparing pixels read back with colours worked out beforehand. The fixture sets the OpenGL
 * backend before a system is created, because the backend in force at that moment decides which
 * kind of device comes out. Helpers build one-level textures and vertex buffers and draw a strip
 * inside its own scene. Device state stays set from one draw to the next, so loops over cases set
 * or undo what the next case depends on. Call rules and recorded calls are also held against the
 * headless device.
 */
#include "platform/sdl/d3dGlDevice.h"

#include "platform/d3d8/d3dBackend.h"
#include "platform/d3d8/headless/d3dHeadlessBackend.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/d3dx/d3dxMatrix.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/sdl/d3dGlSystem.h"
#include "platform/sdl/d3dGlTexture.h"
#include "platform/sdl/tests/SdlDisplayFixture.h"
#include "platform/win32/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sdl::testing {

namespace {

// Window and back buffer share this size, so a vertex at (x, y) lands on the pixel that
// readPixel(x, y) returns. The 4:3 shape also enters the projection sums further down.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// More than the tolerance away from the colours the draws should leave, so an undrawn pixel cannot
// pass for a drawn one. The closest is the fog colour 0x202020, whose red is 16 higher.
constexpr std::uint32_t kClearColour = 0xFF102030u;
// Steps out of 255 allowed in each channel, for rounding in texel conversion, combining and
// blending.
constexpr int kTolerance = 6;

// Field order and sizes must match kScreenFvf: four floats of position, the colour, then one
// texture coordinate pair, 28 bytes in all. The size is also passed as the stream's stride.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    float u, v;
};
constexpr std::uint32_t kScreenFvf = d3dFvf::XyzRhw | d3dFvf::Diffuse | d3dFvf::Tex1;

// Laid out as kWorldFvf says, 20 bytes: an untransformed position and one coordinate pair. With no
// colour or normal in it, draws take their colour from the texture.
struct WorldVertex {
    float x, y, z;
    float u, v;
};
constexpr std::uint32_t kWorldFvf = d3dFvf::Xyz | d3dFvf::Tex1;

// Compares blue, green and red one by one and ignores the top byte, so expected colours may be
// written with or without alpha. For example 0x7F0080 matches 0x800080, one step apart in red. A
// tolerance of 0 asks for equal channels.
bool near(std::uint32_t got, std::uint32_t wanted, int tolerance = kTolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFF);
        const int b = static_cast<int>((wanted >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", value & 0xFFFFFF);
    return text;
}

// Devices on the installed SDL display, one window each, drawn with OpenGL.
class d3dGlDeviceTest : public SdlDisplayTest {
protected:
    void SetUp() override
    {
        SdlDisplayTest::SetUp();
        // Done before and after each test, so that machine settings changed in one test do not
        // reach the next.
        d3dHeadlessMachine::restoreStandard();
        d3dSetBackend(&backend_);
        // A popup window has no frame, so its drawing area is the full 64 by 48.
        window_ = makeWindow(&log_, "render", win32::style::popup | win32::style::visible, {0, 0, kWidth, kHeight});
        settle();
    }

    void TearDown() override
    {
        // The backend is a member of this fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        d3dSetBackend(nullptr);
        d3dHeadlessMachine::restoreStandard();
        SdlDisplayTest::TearDown();
    }

    d3dWindow window() const { return static_cast<d3dWindow>(static_cast<std::uintptr_t>(window_)); }

    // The window may be one the display does not know, which is how the refusal test uses it. The
    // depth buffer asked for here is what lets the tests clear the target and the depth together.
    static d3dPresentParameters windowed(d3dWindow window)
    {
        d3dPresentParameters parameters;
        parameters.backBufferWidth = kWidth;
        parameters.backBufferHeight = kHeight;
        parameters.backBufferFormat = d3dFormat::X8R8G8B8;
        parameters.backBufferCount = 1;
        parameters.windowed = true;
        parameters.deviceWindow = window;
        parameters.enableAutoDepthStencil = true;
        parameters.autoDepthStencilFormat = d3dFormat::D24S8;
        return parameters;
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
    // reference comes back empty, so callers must assert on it before use. The system reference
    // ends with this function and the device lives on without it.
    d3dRef<d3dDevice> makeDevice()
    {
        d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
        EXPECT_TRUE(system);
        d3dRef<d3dDevice> device;
        if (!system)
            return device;
        d3dPresentParameters parameters = windowed(window());
        EXPECT_EQ(system->createDevice(0, d3dDeviceType::Hardware, window(), d3dCreate::HardwareVertexProcessing,
                                       parameters, device),
                  d3dError::Ok);
        return device;
    }

    // The result of from is dereferenced unchecked, so this is only for devices made while the
    // OpenGL backend was set.
    static d3dGlDevice& gl(const d3dRef<d3dDevice>& device) { return *d3dGlDevice::from(device.get()); }

    // Makes a managed texture with one level. Texels are given row by row, each in the bits of the
    // format itself and not as 32-bit colours.
    static d3dRef<d3dTexture> texture(d3dDevice& device, d3dFormat format, std::uint32_t width, std::uint32_t height,
                                      const std::vector<std::uint32_t>& texels)
    {
        d3dRef<d3dTexture> made;
        EXPECT_EQ(device.createTexture(width, height, 1, 0, format, d3dPool::Managed, made), d3dError::Ok);
        fill(*made, format, texels);
        return made;
    }

    // Copies the low bytes of each word, which relies on a little-endian machine: for R5G6B5 the
    // texel 0xF800 is stored as 00 F8. Rows follow each other without regard to the pitch, so the
    // texture's rows must be packed. In a 2x2 texture of 4-byte texels the third texel goes to
    // byte 8.
    static void fill(d3dTexture& texture, d3dFormat format, const std::vector<std::uint32_t>& texels)
    {
        d3dLockedRect locked;
        ASSERT_EQ(texture.lockRect(0, locked, 0), d3dError::Ok);
        const std::uint32_t bytes = d3dFormatBytes(format);
        for (std::size_t i = 0; i < texels.size(); ++i)
            std::memcpy(locked.bits + i * bytes, &texels[i], bytes);
        ASSERT_EQ(texture.unlockRect(0), d3dError::Ok);
    }

    // A screen rectangle [left, right) x [top, bottom) as a two-triangle strip.
    static d3dRef<d3dVertexBuffer> quad(d3dDevice& device, float left, float top, float right, float bottom,
                                        std::uint32_t diffuse)
    {
        // The order top left, top right, bottom left, bottom right makes both triangles of the
        // strip clockwise on screen, so the default culling keeps them. Depth 0.5 lies in front of
        // the cleared depth of 1.0, and an rhw of 1 leaves the positions undivided.
        const ScreenVertex vertices[4] = {{left, top, 0.5f, 1.0f, diffuse, 0.0f, 0.0f},
                                          {right, top, 0.5f, 1.0f, diffuse, 1.0f, 0.0f},
                                          {left, bottom, 0.5f, 1.0f, diffuse, 0.0f, 1.0f},
                                          {right, bottom, 0.5f, 1.0f, diffuse, 1.0f, 1.0f}};
        return buffer(device, vertices, sizeof vertices, kScreenFvf);
    }

    // Size is in bytes and must not exceed what data points to. The lock with offset and size 0
    // covers the whole buffer.
    static d3dRef<d3dVertexBuffer> buffer(d3dDevice& device, const void* data, std::uint32_t size, std::uint32_t fvf)
    {
        d3dRef<d3dVertexBuffer> made;
        EXPECT_EQ(device.createVertexBuffer(size, d3dUsage::WriteOnly, fvf, d3dPool::Managed, made), d3dError::Ok);
        std::uint8_t* bytes = nullptr;
        EXPECT_EQ(made->lock(0, 0, bytes, 0), d3dError::Ok);
        std::memcpy(bytes, data, size);
        EXPECT_EQ(made->unlock(), d3dError::Ok);
        return made;
    }

    // Clears, draws the strip with the texture on stage 0 and ends the scene.
    static void drawQuad(d3dDevice& device, d3dVertexBuffer* vertices, d3dTexture* texture, std::uint32_t colourOp)
    {
        // An ASSERT here leaves only this helper, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_EQ(device.beginScene(), d3dError::Ok);
        device.setTextureStageState(0, d3dStageState::ColourOp, colourOp);
        // A null texture is allowed and unbinds the stage. What is set here stays bound after the
        // draw, so a caller that drops its texture may want to clear the stage first.
        device.setTexture(0, texture);
        device.setVertexShader(kScreenFvf);
        device.setStreamSource(0, vertices, sizeof(ScreenVertex));
        EXPECT_EQ(device.drawPrimitive(d3dPrimitive::TriangleStrip, 0, 2), d3dError::Ok);
        ASSERT_EQ(device.endScene(), d3dError::Ok);
    }

    MessageLog log_;
    win32::WindowHandle window_ = win32::WindowHandle::None;
    d3dGlBackend backend_;
};

TEST_F(d3dGlDeviceTest, TheSystemReadsTheDisplayAndAnswersAsTheHeadlessAdapter)
{
    d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
    ASSERT_TRUE(system);
    d3dDisplayMode desktop;
    ASSERT_EQ(system->adapterDisplayMode(0, desktop), d3dError::Ok);
    // The size of the screen that the test program's own X server is started with.
    EXPECT_EQ(desktop.width, 1024u);
    EXPECT_EQ(desktop.height, 768u);
    EXPECT_EQ(desktop.format, d3dFormat::X8R8G8B8) << "a 24-bit screen";
    EXPECT_GE(system->adapterModeCount(0), 1u);

    d3dCaps caps;
    ASSERT_EQ(system->deviceCaps(0, d3dDeviceType::Hardware, caps), d3dError::Ok);
    // Exact values, so the answers must not vary with the OpenGL driver the tests happen to run
    // on.
    EXPECT_EQ(caps.deviceCaps, d3dDevCaps::HardwareTransformAndLight | d3dDevCaps::PureDevice);
    EXPECT_EQ(caps.maxTextureWidth, 2048u);
    EXPECT_EQ(caps.maxSimultaneousTextures, 4u);

    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    std::uint32_t passes = 0;
    EXPECT_EQ(device->validateDevice(passes), d3dError::Ok);
    EXPECT_EQ(passes, 1u);

    d3dRef<d3dOverlayDisplay> overlay;
    // There is no overlay on this backend: the call must fail and leave the reference empty.
    EXPECT_TRUE(d3dFailed(d3dCreateOverlayDisplay(overlay)));
    EXPECT_FALSE(overlay);
}

TEST_F(d3dGlDeviceTest, AWindowNotOnTheDisplayGetsNoDevice)
{
    d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
    ASSERT_TRUE(system);
    // A handle value that was not given to a window here; the fixture made just one.
    const d3dWindow stranger = static_cast<d3dWindow>(0xFFFFu);
    d3dPresentParameters parameters = windowed(stranger);
    d3dRef<d3dDevice> device;
    EXPECT_EQ(system->createDevice(0, d3dDeviceType::Hardware, stranger, 0, parameters, device),
              d3dError::NotAvailable);
    EXPECT_FALSE(device);
}

TEST_F(d3dGlDeviceTest, TexelFormatsShowTheirColours)
{
    struct Case {
        d3dFormat format;
        std::uint32_t texel;
        std::uint32_t shown;
    };
    // The expected colour is the texel widened to eight bits a channel. In R5G6B5 0x07E0 sets all
    // six green bits, giving 0x00FF00; in A1R5G5B5 0x83E0 is the alpha bit 0x8000 plus the five
    // green bits 0x03E0. The X8R8G8B8 texel has a zero top byte and must still show at full
    // strength.
    const Case cases[] = {
        {d3dFormat::R5G6B5, 0xF800, 0xFF0000},        {d3dFormat::R5G6B5, 0x07E0, 0x00FF00},
        {d3dFormat::R5G6B5, 0x001F, 0x0000FF},        {d3dFormat::A8R8G8B8, 0xFF336699, 0x336699},
        {d3dFormat::X8R8G8B8, 0x00C08040, 0xC08040},  {d3dFormat::X1R5G5B5, 0x7C00, 0xFF0000},
        {d3dFormat::A1R5G5B5, 0x83E0, 0x00FF00},      {d3dFormat::A4R4G4B4, 0xF00F, 0x0000FF},
        {d3dFormat::X4R4G4B4, 0x0F00, 0xFF0000},
    };
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    // One quad over the whole window serves each format. With a 1x1 texture every pixel shows the
    // same texel, so the place probed does not matter.
    d3dRef<d3dVertexBuffer> vertices = quad(*device, 0.0f, 0.0f, kWidth, kHeight, 0xFFFFFFFFu);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << static_cast<int>(c.format) << " texel " << hex(c.texel));
        d3dRef<d3dTexture> made = texture(*device, c.format, 1, 1, {c.texel});
        device->clear(d3dClear::Target | d3dClear::ZBuffer, kClearColour, 1.0f, 0);
        // SelectArg1 takes the texture alone, so the vertex colour has no part in the result.
        drawQuad(*device, vertices.get(), made.get(), d3dTextureOp::SelectArg1);
        const std::uint32_t seen = gl(device).readPixel(kWidth / 2, kHeight / 2);
        EXPECT_TRUE(near(seen, c.shown)) << hex(seen);
        // Unbinds the texture before its reference ends with this turn of the loop, as the binding
        // would otherwise keep it alive.
        device->setTexture(0, nullptr);
    }
}

TEST_F(d3dGlDeviceTest, APreTransformedQuadCoversExactlyItsPixels)
{
    constexpr int left = 10, top = 7, right = 30, bottom = 19;
    constexpr std::uint32_t red = 0xFFFF0000u;
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    d3dRef<d3dVertexBuffer> vertices = quad(*device, left, top, right, bottom, red);
    device->clear(d3dClear::Target | d3dClear::ZBuffer, kClearColour, 1.0f, 0);
    // Nothing is bound to the stage, so modulate has to leave the red vertex colour as it is.
    drawQuad(*device, vertices.get(), nullptr, d3dTextureOp::Modulate);
    // Scans one pixel beyond each side, x 9 to 30 and y 6 to 19. The left and top edges belong to
    // the quad, the right and bottom ones do not: pixel (29, 18) is red, while x 30 and y 19 still
    // show the clear colour. A shift of one pixel either way would fail.
    for (int y = top - 1; y <= bottom; ++y) {
        for (int x = left - 1; x <= right; ++x) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            const std::uint32_t seen = gl(device).readPixel(x, y);
            // No tolerance: a flat colour without filtering or blending must come through
            // unchanged.
            EXPECT_TRUE(near(seen, inside ? red : kClearColour, 0)) << "(" << x << ", " << y << ") " << hex(seen);
        }
    }
}

TEST_F(d3dGlDeviceTest, StageOperationsCombineTheTexelWithTheDiffuseColour)
{
    // Texel 0x80 40 C0 20 (A, R, G, B) over diffuse 0xFF 80 80 80.
    constexpr std::uint32_t texel = 0x8040C020u;
    constexpr std::uint32_t diffuse = 0xFF808080u;
    struct Case {
        const char* name;
        std::uint32_t op;
        std::uint32_t arg1;
        std::uint32_t arg2;
        std::uint32_t shown;
    };
    // With 0x80 as about one half, modulate turns 40 C0 20 into 20 60 10, and the 2x form doubles
    // that back to 40 C0 20. Add gives 0x40 + 0x80 = 0xC0 and 0x20 + 0x80 = 0xA0, while green,
    // 0xC0 + 0x80, passes 0xFF and is clamped. In the last case half of 0x80 is 0x40, so red is
    // 0x80, green clamps to 0xFF and blue is 0x60.
    const Case cases[] = {
        {"select texture", d3dTextureOp::SelectArg1, d3dTextureArg::Texture, d3dTextureArg::Diffuse, 0x40C020},
        {"select diffuse", d3dTextureOp::SelectArg2, d3dTextureArg::Texture, d3dTextureArg::Diffuse, 0x808080},
        {"modulate", d3dTextureOp::Modulate, d3dTextureArg::Texture, d3dTextureArg::Diffuse, 0x206010},
        {"modulate 2x", d3dTextureOp::Modulate2x, d3dTextureArg::Texture, d3dTextureArg::Diffuse, 0x40C020},
        {"add", d3dTextureOp::Add, d3dTextureArg::Texture, d3dTextureArg::Diffuse, 0xC0FFA0},
        // texel + texel alpha (one half) x diffuse
        {"modulate alpha add colour", d3dTextureOp::ModulateAlphaAddColour, d3dTextureArg::Texture,
         d3dTextureArg::Diffuse, 0x80FF60},
    };
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    d3dRef<d3dTexture> made = texture(*device, d3dFormat::A8R8G8B8, 1, 1, {texel});
    d3dRef<d3dVertexBuffer> vertices = quad(*device, 0.0f, 0.0f, kWidth, kHeight, diffuse);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both arguments are set for each case, though drawQuad sets only the operation, so no
        // case leans on the device's defaults.
        device->setTextureStageState(0, d3dStageState::ColourArg1, c.arg1);
        device->setTextureStageState(0, d3dStageState::ColourArg2, c.arg2);
        device->clear(d3dClear::Target | d3dClear::ZBuffer, kClearColour, 1.0f, 0);
        drawQuad(*device, vertices.get(), made.get(), c.op);
        const std::uint32_t seen = gl(device).readPixel(3, 3);
        EXPECT_TRUE(near(seen, c.shown)) << hex(seen);
    }
}

TEST_F(d3dGlDeviceTest, IndexedDrawsCountFromTheBaseVertexAndRefuseIndicesPastTheBuffer)
{
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    // Two quads in one buffer: a red one on the left, a green one on the right.
    const ScreenVertex vertices[8] = {
        {0, 0, 0.5f, 1, 0xFFFF0000u, 0, 0},  {32, 0, 0.5f, 1, 0xFFFF0000u, 0, 0},
        {0, 48, 0.5f, 1, 0xFFFF0000u, 0, 0}, {32, 48, 0.5f, 1, 0xFFFF0000u, 0, 0},
        {32, 0, 0.5f, 1, 0xFF00FF00u, 0, 0}, {64, 0, 0.5f, 1, 0xFF00FF00u, 0, 0},
        {32, 48, 0.5f, 1, 0xFF00FF00u, 0, 0}, {64, 48, 0.5f, 1, 0xFF00FF00u, 0, 0}};
    d3dRef<d3dVertexBuffer> stream = buffer(*device, vertices, sizeof vertices, kScreenFvf);
    // Two triangles over the strip-like corner order, (0, 1, 2) and (2, 1, 3), both clockwise on
    // screen.
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    d3dRef<d3dIndexBuffer> list;
    ASSERT_EQ(device->createIndexBuffer(sizeof indices, 0, d3dFormat::Index16, d3dPool::Managed, list), d3dError::Ok);
    std::uint8_t* bytes = nullptr;
    ASSERT_EQ(list->lock(0, 0, bytes, 0), d3dError::Ok);
    std::memcpy(bytes, indices, sizeof indices);
    ASSERT_EQ(list->unlock(), d3dError::Ok);

    device->clear(d3dClear::Target | d3dClear::ZBuffer, kClearColour, 1.0f, 0);
    ASSERT_EQ(device->beginScene(), d3dError::Ok);
    device->setVertexShader(kScreenFvf);
    device->setStreamSource(0, stream.get(), sizeof(ScreenVertex));
    // Base 4 is added to each index, so 0 to 3 fetch vertices 4 to 7, the green quad. If the base
    // were ignored, the red quad would appear on the left instead.
    device->setIndices(list.get(), 4);
    EXPECT_EQ(device->drawIndexedPrimitive(d3dPrimitive::TriangleList, 0, 4, 0, 2), d3dError::Ok);
    // Now the highest index reaches 5 + 3 = 8, while the buffer holds vertices 0 to 7. The call
    // must be refused before anything is drawn.
    device->setIndices(list.get(), 5);
    EXPECT_EQ(device->drawIndexedPrimitive(d3dPrimitive::TriangleList, 0, 4, 0, 2), d3dError::InvalidCall)
        << "index 3 from base 5 lies past the eighth vertex";
    // Two triangles from start index 4 need indices 4 to 9, but the index buffer has only six.
    EXPECT_EQ(device->drawIndexedPrimitive(d3dPrimitive::TriangleList, 0, 4, 4, 2), d3dError::InvalidCall)
        << "past the index buffer";
    ASSERT_EQ(device->endScene(), d3dError::Ok);
    // The left half must still be clear, which shows that no draw used vertices 0 to 3 and that
    // the refused draws left no mark there.
    EXPECT_TRUE(near(gl(device).readPixel(10, 20), kClearColour));
    EXPECT_TRUE(near(gl(device).readPixel(50, 20), 0x00FF00));
}

TEST_F(d3dGlDeviceTest, AlphaTestAndBlendingActOnTheTexelAlpha)
{
    struct Case {
        const char* name;
        std::uint32_t texel;
        bool alphaTest;
        bool blend;
        std::uint32_t shown;
    };
    // Alpha 0x80 is 128/255, about 0.502. Blending gives blue 255 x 0.502 = 0x80 and leaves red
    // 255 x 0.498 = 0x7F. The test with Greater and reference 128 drops alpha 128, so the red
    // underneath stays, and lets 129 through to cover it with blue.
    const Case cases[] = {
        {"half blue blended over red", 0x800000FFu, false, true, 0x7F0080},
        {"alpha 128 fails a test for more than 128", 0x800000FFu, true, false, 0xFF0000},
        {"alpha 129 passes it", 0x810000FFu, true, false, 0x0000FF},
    };
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    d3dRef<d3dVertexBuffer> under = quad(*device, 0.0f, 0.0f, kWidth, kHeight, 0xFFFF0000u);
    // Opaque white, so any alpha below 255 that reaches the test or the blend comes from the
    // texel.
    d3dRef<d3dVertexBuffer> over = quad(*device, 0.0f, 0.0f, kWidth, kHeight, 0xFFFFFFFFu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d3dRef<d3dTexture> made = texture(*device, d3dFormat::A8R8G8B8, 1, 1, {c.texel});
        device->clear(d3dClear::Target | d3dClear::ZBuffer, kClearColour, 1.0f, 0);
        // Both quads lie at the same depth. With the depth test off the second covers the first
        // whatever the depth comparison is.
        device->setRenderState(d3dRenderState::ZEnable, d3dZBuffer::Off);
        // Blending and the alpha test may still be on from the case before, and the red quad must
        // be laid down without them.
        device->setRenderState(d3dRenderState::AlphaBlendEnable, d3dValue::False);
        device->setRenderState(d3dRenderState::AlphaTestEnable, d3dValue::False);
        // SelectArg2 is the vertex colour here, which paints the window red with no texture bound.
        drawQuad(*device, under.get(), nullptr, d3dTextureOp::SelectArg2);
        device->setRenderState(d3dRenderState::AlphaBlendEnable, c.blend);
        device->setRenderState(d3dRenderState::SrcBlend, d3dBlend::SrcAlpha);
        device->setRenderState(d3dRenderState::DestBlend, d3dBlend::InvSrcAlpha);
        device->setRenderState(d3dRenderState::AlphaTestEnable, c.alphaTest);
        device->setRenderState(d3dRenderState::AlphaFunc, d3dCompare::Greater);
        device->setRenderState(d3dRenderState::AlphaRef, 128);
        // The reference of 128 and the comparison are set for every case, but they count only
        // where the case turned the alpha test on.
        drawQuad(*device, over.get(), made.get(), d3dTextureOp::SelectArg1);
        const std::uint32_t seen = gl(device).readPixel(3, 3);
        EXPECT_TRUE(near(seen, c.shown)) << hex(seen);
        device->setTexture(0, nullptr);
    }
}

// A face 2 units ahead of the camera, in the fog-free range, with a 2x2
// texture over it, and one far behind the fog's end.
class d3dGlSceneTest : public d3dGlDeviceTest {
protected:
    // Row by row: red and green on top, blue and yellow below. Four different colours show at once
    // if rows or columns are swapped.
    static constexpr std::uint32_t kTexels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    // Apart from the clear colour and the texels, so a pixel of this colour can only be a fully
    // fogged face.
    static constexpr std::uint32_t kFogColour = 0xFF202020u;

    void drawScene(d3dDevice& device, d3dTexture* texture, d3dVertexBuffer* faces)
    {
        d3dMatrix projection;
        // The angle is 90 degrees, so y is scaled by 1 and x by 48/64 = 0.75 before the division
        // by depth. At depth 2 the near face's x of -2 becomes -0.75, which is pixel 32 - 24 = 8,
        // and its y of 1.5 becomes 0.75, pixel 24 - 18 = 6.
        d3dxMatrixPerspectiveFovLH(projection, 1.5707964f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
        device.clear(d3dClear::Target | d3dClear::ZBuffer, kClearColour, 1.0f, 0);
        ASSERT_EQ(device.beginScene(), d3dError::Ok);
        device.setTransform(d3dTransform::Projection, projection);
        device.setTransform(d3dTransform::View, d3dMatrix::identity());
        device.setTransform(d3dTransform::World, d3dMatrix::identity());
        // The vertices carry no normals for lighting to work with.
        device.setRenderState(d3dRenderState::Lighting, d3dValue::False);
        device.setRenderState(d3dRenderState::CullMode, d3dCull::CounterClockwise);
        device.setRenderState(d3dRenderState::FogEnable, d3dValue::True);
        // Fog is worked out from depth as (20 - depth) / (20 - 10), held between 0 and 1. Depth 2
        // gives 1.8, so no fog; depth 50 gives -3, so nothing but fog colour.
        device.setRenderState(d3dRenderState::FogTableMode, d3dFog::Linear);
        device.setRenderState(d3dRenderState::FogColour, kFogColour);
        // Render states are 32-bit integers, so the two distances are passed as the bits of their
        // floats.
        device.setRenderState(d3dRenderState::FogStart, d3dFloatBits(10.0f));
        device.setRenderState(d3dRenderState::FogEnd, d3dFloatBits(20.0f));
        device.setTextureStageState(0, d3dStageState::ColourOp, d3dTextureOp::SelectArg1);
        // Point filtering keeps the enlarged 2x2 texture in four flat blocks; linear filtering
        // would mix neighbouring texels.
        device.setTextureStageState(0, d3dStageState::MagFilter, d3dFilter::Point);
        device.setTextureStageState(0, d3dStageState::MinFilter, d3dFilter::Point);
        device.setTexture(0, texture);
        device.setVertexShader(kWorldFvf);
        device.setStreamSource(0, faces, sizeof(WorldVertex));
        // Four triangles, two for each face, which is why the buffer must hold the twelve vertices
        // of faces().
        EXPECT_EQ(device.drawPrimitive(d3dPrimitive::TriangleList, 0, 4), d3dError::Ok);
        ASSERT_EQ(device.endScene(), d3dError::Ok);
    }

    // Far corners scale the same way as near ones: x 60 at depth 50 becomes 0.9, pixel 60.8, and y
    // 40 becomes 0.8, pixel 4.8. The far face thus covers the probe at (48, 24) without filling
    // the right half.
    static std::vector<WorldVertex> faces()
    {
        // Near face: the left half of the view at z = 2 (x from -2 to 0, y from -1.5 to 1.5);
        // far face: the right half at z = 50. Clockwise on screen, so kept by counter-clockwise culling.
        return {{-2.0f, 1.5f, 2.0f, 0.0f, 0.0f},   {0.0f, 1.5f, 2.0f, 1.0f, 0.0f},   {-2.0f, -1.5f, 2.0f, 0.0f, 1.0f},
                {0.0f, 1.5f, 2.0f, 1.0f, 0.0f},    {0.0f, -1.5f, 2.0f, 1.0f, 1.0f},  {-2.0f, -1.5f, 2.0f, 0.0f, 1.0f},
                {0.0f, 40.0f, 50.0f, 0.0f, 0.0f},  {60.0f, 40.0f, 50.0f, 1.0f, 0.0f}, {0.0f, -40.0f, 50.0f, 0.0f, 1.0f},
                {60.0f, 40.0f, 50.0f, 1.0f, 0.0f}, {60.0f, -40.0f, 50.0f, 1.0f, 1.0f}, {0.0f, -40.0f, 50.0f, 0.0f, 1.0f}};
    }
};

TEST_F(d3dGlSceneTest, ANearTexturedFaceShowsItsTexelsAndAFarOneTheFogColour)
{
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    d3dRef<d3dTexture> made = texture(*device, d3dFormat::A8R8G8B8, 2, 2, std::vector<std::uint32_t>(std::begin(kTexels), std::end(kTexels)));
    const std::vector<WorldVertex> vertices = faces();
    // The helper needs its class name because the variable declared here has the same name and
    // hides it.
    d3dRef<d3dVertexBuffer> buffer = d3dGlDeviceTest::buffer(
        *device, vertices.data(), static_cast<std::uint32_t>(vertices.size() * sizeof(WorldVertex)), kWorldFvf);
    drawScene(*device, made.get(), buffer.get());

    // The near face spans x 8..32 and y 6..42: each texel 12 by 18 pixels.
    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    // Texel columns are x 8 to 20 and 20 to 32, rows y 6 to 24 and 24 to 42. The first four probes
    // lie well inside one texel each, so rounding at the borders cannot change them.
    const Probe probes[] = {{14, 14, kTexels[0]}, {26, 14, kTexels[1]}, {14, 34, kTexels[2]},
                            {26, 34, kTexels[3]}, {48, 24, kFogColour}};
    for (const Probe& probe : probes) {
        const std::uint32_t seen = gl(device).readPixel(probe.x, probe.y);
        EXPECT_TRUE(near(seen, probe.colour)) << "(" << probe.x << ", " << probe.y << ") " << hex(seen);
    }
}

TEST_F(d3dGlSceneTest, CameraSpaceNormalsPickTexelsThroughTheStageMatrix)
{
    struct NormalVertex {
        float x, y, z;
        float nx, ny, nz;
    };
    // There are no texture coordinates in this format, so whatever the stage samples with must
    // come from the normal.
    constexpr std::uint32_t normalFvf = d3dFvf::Xyz | d3dFvf::Normal;
    // A face across the whole view, facing the camera.
    const NormalVertex vertices[6] = {{-9, 9, 2, 0, 0, -1},  {9, 9, 2, 0, 0, -1},  {-9, -9, 2, 0, 0, -1},
                                      {9, 9, 2, 0, 0, -1},   {9, -9, 2, 0, 0, -1}, {-9, -9, 2, 0, 0, -1}};
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    d3dRef<d3dTexture> made = texture(*device, d3dFormat::A8R8G8B8, 2, 2, std::vector<std::uint32_t>(std::begin(kTexels), std::end(kTexels)));
    d3dRef<d3dVertexBuffer> stream = buffer(*device, vertices, sizeof vertices, normalFvf);
    struct Case {
        float u, v;
        std::uint32_t shown;
    };
    // Both pairs fall on texel centres of the 2x2 texture: 0.75 x 2 = 1.5 is the middle of the
    // second column, 0.25 x 2 = 0.5 the middle of the first row. The first case therefore reads
    // the top right texel, the second the bottom left.
    const Case cases[] = {{0.75f, 0.25f, kTexels[1]}, {0.25f, 0.75f, kTexels[2]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "u " << c.u << " v " << c.v);
        // u and v from the normal's z (-1 here).
        d3dMatrix matrix;
        // The normal (0, 0, -1) is a row vector multiplied by the matrix, so its z picks the third
        // row. For u 0.75 the entry is -0.75, and -1 x -0.75 gives 0.75 again. The sign is turned
        // here because the face looks toward the camera, down the negative z axis.
        matrix.m[2][0] = -c.u;
        matrix.m[2][1] = -c.v;
        d3dMatrix projection;
        d3dxMatrixPerspectiveFovLH(projection, 1.5707964f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
        device->clear(d3dClear::Target | d3dClear::ZBuffer, kClearColour, 1.0f, 0);
        ASSERT_EQ(device->beginScene(), d3dError::Ok);
        device->setTransform(d3dTransform::Projection, projection);
        device->setTransform(d3dTransform::Texture0, matrix);
        device->setTextureStageState(0, d3dStageState::TexCoordIndex, d3dTexCoord::CameraSpaceNormal);
        // Only the first two results of the transform are used as coordinates, which is why just
        // the first two columns are filled in.
        device->setTextureStageState(0, d3dStageState::TextureTransformFlags, d3dTextureTransform::Count2);
        device->setTextureStageState(0, d3dStageState::ColourOp, d3dTextureOp::SelectArg1);
        device->setTexture(0, made.get());
        device->setVertexShader(normalFvf);
        device->setStreamSource(0, stream.get(), sizeof(NormalVertex));
        EXPECT_EQ(device->drawPrimitive(d3dPrimitive::TriangleList, 0, 2), d3dError::Ok);
        ASSERT_EQ(device->endScene(), d3dError::Ok);
        const std::uint32_t seen = gl(device).readPixel(kWidth / 2, kHeight / 2);
        EXPECT_TRUE(near(seen, c.shown)) << hex(seen);
    }
}

// The same calls, made on a headless device and on the OpenGL one.
TEST_F(d3dGlSceneTest, BothBackendsRecordTheSameCalls)
{
    // The recorder must belong to the device that is driven, since its texts are all that is
    // compared. Resources are made after recording starts, so their creation and filling fall
    // within the recorded stretch as well.
    auto run = [this](d3dDevice& device, d3dHeadlessDevice& recorder) {
        recorder.startRecording();
        d3dRef<d3dTexture> made = texture(device, d3dFormat::A8R8G8B8, 2, 2, std::vector<std::uint32_t>(std::begin(kTexels), std::end(kTexels)));
        const std::vector<WorldVertex> vertices = faces();
        d3dRef<d3dVertexBuffer> buffer = d3dGlDeviceTest::buffer(
            device, vertices.data(), static_cast<std::uint32_t>(vertices.size() * sizeof(WorldVertex)), kWorldFvf);
        // More than one frame, so that states set again with the same values are compared too and
        // not just the first setting of each.
        for (int frame = 0; frame < 3; ++frame) {
            drawScene(device, made.get(), buffer.get());
            EXPECT_EQ(device.present(), d3dError::Ok);
        }
        // Unbinds before the recording stops and before the local texture reference ends, so the
        // device is not left holding it.
        device.setTexture(0, nullptr);
        recorder.stopRecording();
        return recorder.callTexts();
    };
    d3dRef<d3dDevice> glDevice = makeDevice();
    ASSERT_TRUE(glDevice);
    // The OpenGL device carries a headless device inside, and that one records the calls made on
    // the outer one.
    const std::vector<std::string> drawn = run(*glDevice, gl(glDevice).checks());

    // With no backend set, the next system yields plain headless devices. The OpenGL device is
    // still alive at this point and its calls are already collected.
    d3dSetBackend(nullptr);
    d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
    ASSERT_TRUE(system);
    d3dPresentParameters parameters = windowed(window());
    d3dRef<d3dDevice> headless;
    ASSERT_EQ(system->createDevice(0, d3dDeviceType::Hardware, window(), d3dCreate::HardwareVertexProcessing, parameters,
                                   headless),
              d3dError::Ok);
    const std::vector<std::string> recorded = run(*headless, *d3dHeadlessDevice::from(headless.get()));

    // Guards the comparison below, which two empty or nearly empty recordings would also pass.
    EXPECT_GT(drawn.size(), 30u);
    EXPECT_EQ(drawn, recorded);
}

TEST_F(d3dGlDeviceTest, AReleasedTextureStillBoundKeepsItsGlObjectUntilUnbound)
{
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    d3dRef<d3dTexture> made = texture(*device, d3dFormat::A8R8G8B8, 1, 1, {0xFFFF0000u});
    ASSERT_EQ(device->setTexture(0, made.get()), d3dError::Ok);
    // Asked for while the test still holds the texture, as made is empty after the reset. By now
    // the texture has been bound, and a name other than 0 shows that it has an OpenGL object.
    const std::uint32_t name = static_cast<d3dGlTexture*>(made.get())->glName();
    ASSERT_NE(name, 0u);
    // Drops the test's own reference, so the binding on stage 0 is what keeps the texture alive.
    made.reset();
    EXPECT_TRUE(gl(device).isGlTexture(name)) << "still bound to stage 0";
    d3dRef<d3dVertexBuffer> vertices = quad(*device, 0.0f, 0.0f, kWidth, kHeight, 0xFFFFFFFFu);
    device->clear(d3dClear::Target | d3dClear::ZBuffer, kClearColour, 1.0f, 0);
    ASSERT_EQ(device->beginScene(), d3dError::Ok);
    // The draw is written out because drawQuad sets the texture of stage 0, and here the one
    // already bound must stay. White vertices let its red through unchanged.
    device->setVertexShader(kScreenFvf);
    device->setStreamSource(0, vertices.get(), sizeof(ScreenVertex));
    EXPECT_EQ(device->drawPrimitive(d3dPrimitive::TriangleStrip, 0, 2), d3dError::Ok);
    ASSERT_EQ(device->endScene(), d3dError::Ok);
    EXPECT_TRUE(near(gl(device).readPixel(4, 4), 0xFF0000)) << "drawn with the released texture";

    ASSERT_EQ(device->setTexture(0, nullptr), d3dError::Ok);
    // The unbinding drops the last hold, and the OpenGL object must be gone at once, not at some
    // later draw.
    EXPECT_FALSE(gl(device).isGlTexture(name));
}

TEST_F(d3dGlDeviceTest, ResetAndDrawsKeepTheHeadlessRules)
{
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    d3dRef<d3dVertexBuffer> vertices = quad(*device, 0.0f, 0.0f, 8.0f, 8.0f, 0xFFFFFFFFu);
    device->setVertexShader(kScreenFvf);
    device->setStreamSource(0, vertices.get(), sizeof(ScreenVertex));
    EXPECT_EQ(device->drawPrimitive(d3dPrimitive::TriangleStrip, 0, 2), d3dError::InvalidCall) << "outside a scene";
    ASSERT_EQ(device->beginScene(), d3dError::Ok);
    EXPECT_EQ(device->present(), d3dError::InvalidCall) << "inside a scene";
    // Two strip triangles starting at vertex 1 need vertices 1 to 4, but the quad has only 0 to 3.
    EXPECT_EQ(device->drawPrimitive(d3dPrimitive::TriangleStrip, 1, 2), d3dError::InvalidCall)
        << "past the buffer's end";
    ASSERT_EQ(device->endScene(), d3dError::Ok);

    d3dRef<d3dTexture> dynamic;
    ASSERT_EQ(device->createTexture(4, 4, 1, d3dUsage::Dynamic, d3dFormat::A8R8G8B8, d3dPool::Default, dynamic),
              d3dError::Ok);
    // Bound on purpose, so that the two resets below tell a texture still referenced by the test
    // from one that is merely bound.
    device->setTexture(0, dynamic.get());
    d3dPresentParameters parameters = windowed(window());
    EXPECT_EQ(device->reset(parameters), d3dError::InvalidCall) << "a default-pool texture is live";
    // This reset only lets go of the test's reference; the resets on the device itself are the
    // ones with parameters.
    dynamic.reset();
    EXPECT_EQ(device->reset(parameters), d3dError::Ok) << "released, though still bound";
    // The device must be usable again, with nothing left over from the reset that was refused.
    EXPECT_EQ(device->testCooperativeLevel(), d3dError::Ok);
}

TEST_F(d3dGlDeviceTest, AResetTakesTheWindowToFullScreenAndBackAndTheDeviceGivesTheDisplayBack)
{
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    SDL_Window* shown = display().sdlWindow(window_);
    ASSERT_NE(shown, nullptr);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    // Full screen is asked for at the desktop's own size, so the display need not offer any other
    // mode.
    d3dPresentParameters full = windowed(window());
    full.windowed = false;
    full.backBufferWidth = static_cast<std::uint32_t>(desktop.w);
    full.backBufferHeight = static_cast<std::uint32_t>(desktop.h);
    // Asks SDL afresh on each call. The bit tested is also part of SDL's desktop full-screen flag,
    // so either kind counts.
    const auto isFull = [shown] { return (SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN) != 0; };

    ASSERT_EQ(device->reset(full), d3dError::Ok);
    EXPECT_TRUE(isFull());
    d3dPresentParameters back = windowed(window());
    ASSERT_EQ(device->reset(back), d3dError::Ok);
    EXPECT_FALSE(isFull());
    // Goes to full screen once more, so that the device is released while it still holds the
    // display.
    ASSERT_EQ(device->reset(full), d3dError::Ok);
    EXPECT_TRUE(isFull());
    // Called on the reference and not on the device: it lets go of the last reference and so ends
    // the device. The window itself stays, which keeps the SDL pointer valid for the next check.
    device.reset();
    EXPECT_FALSE(isFull()) << "the device that took the display gave it back";
}

TEST_F(d3dGlDeviceTest, TexelsLockedOnAWorkerShowAtTheNextDrawWithNoGlCallThere)
{
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    d3dRef<d3dTexture> made = texture(*device, d3dFormat::X8R8G8B8, 1, 1, {0x00FF0000u});
    d3dRef<d3dVertexBuffer> vertices = quad(*device, 0.0f, 0.0f, kWidth, kHeight, 0xFFFFFFFFu);
    device->clear(d3dClear::Target | d3dClear::ZBuffer, kClearColour, 1.0f, 0);
    drawQuad(*device, vertices.get(), made.get(), d3dTextureOp::SelectArg1);
    EXPECT_TRUE(near(gl(device).readPixel(5, 5), 0xFF0000));

    // The worker only locks, writes and unlocks. The join makes sure that the new texels are in
    // place before the next draw.
    std::thread worker([&] { fill(*made, d3dFormat::X8R8G8B8, {0x000000FFu}); });
    worker.join();
    // There is no clear in between, so this quad has the same depth as the one before. It covers
    // it because the default depth comparison accepts equal values. Blue then proves that the draw
    // picked up the worker's texels.
    drawQuad(*device, vertices.get(), made.get(), d3dTextureOp::SelectArg1);
    EXPECT_TRUE(near(gl(device).readPixel(5, 5), 0x0000FF)) << hex(gl(device).readPixel(5, 5));
    EXPECT_EQ(gl(device).offThreadCalls(), 0u);

    // A drawing call from another thread is kept and recorded, but drawn nowhere.
    std::thread stray([&] { EXPECT_EQ(device->clear(d3dClear::Target, 0xFFFFFFFFu, 1.0f, 0), d3dError::Ok); });
    stray.join();
    // The stray clear answered Ok and is counted, yet the pixel below must still be blue and not
    // white.
    EXPECT_EQ(gl(device).offThreadCalls(), 1u);
    EXPECT_TRUE(near(gl(device).readPixel(5, 5), 0x0000FF));
}

TEST_F(d3dGlDeviceTest, TheCaptureVariableWritesTheBackBufferAtThatPresent)
{
    // The process id keeps test programs running at the same time from writing to the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("korlan-capture-" + std::to_string(getpid()) + ".ppm");
    // A file left behind by an earlier run could otherwise pass for this run's capture.
    std::filesystem::remove(file);
    win32::testing::ScopedEnvironment environment;
    // The value is the number of the present, counted from 1, then a colon and the path. Here 2
    // picks the second frame of the three below. It is set before the device is made.
    environment.set(d3dGlDevice::kCaptureVariable, ("2:" + file.string()).c_str());
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    // Each frame has its own colour, so a capture one present early would be green and one late,
    // or overwritten by the last, would be red.
    const std::uint32_t colours[] = {0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u};
    for (std::uint32_t colour : colours) {
        device->clear(d3dClear::Target, colour, 1.0f, 0);
        ASSERT_EQ(device->present(), d3dError::Ok);
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no capture at " << file;
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    // Exactly one whitespace byte separates the header of a P6 file from its binary pixels.
    // Another formatted read would skip any pixel bytes that look like whitespace.
    in.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    unsigned char rgb[3] = {};
    // The clear fills the whole frame, so the first pixel, in the order red, green, blue, is
    // enough.
    in.read(reinterpret_cast<char*>(rgb), 3);
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_EQ(rgb[2], 255) << "the second frame's blue";
    std::filesystem::remove(file);
}

// Each asked-for capture takes the next present alone: the frames between
// and after are not written over it.
TEST_F(d3dGlDeviceTest, CapturesAskedForInTheRunTakeTheNextPresentEach)
{
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("korlan-captures-" + std::to_string(getpid()));
    d3dRef<d3dDevice> device = makeDevice();
    ASSERT_TRUE(device);
    const struct
    {
        // The expected red and blue matter only where a capture is asked for. The frames around
        // the captured ones have other colours, so a capture of a neighbour would show.
        std::uint32_t colour;
        bool captured;
        unsigned char red, blue;
    } frames[] = {{0xFF00FF00u, false, 0, 0}, {0xFF0000FFu, true, 0, 255}, {0xFFFF0000u, false, 0, 0},
                  {0xFFFF0000u, true, 255, 0}, {0xFF00FF00u, false, 0, 0}};
    int index = 0;
    for (const auto& frame : frames)
    {
        // Each frame has a file name of its own, removed beforehand, so whether the file exists
        // afterwards tells whether that very frame was captured.
        const std::filesystem::path file = base.string() + "-" + std::to_string(index++) + ".ppm";
        std::filesystem::remove(file);
        if (frame.captured)
            gl(device).captureNextPresent(file.string());
        device->clear(d3dClear::Target, frame.colour, 1.0f, 0);
        ASSERT_EQ(device->present(), d3dError::Ok);
        std::ifstream in(file, std::ios::binary);
        // Checks both ways: a frame that was asked for must have its file, and the one after it
        // must have none, which fails if a request outlives its present.
        ASSERT_EQ(static_cast<bool>(in), frame.captured) << file;
        if (!frame.captured)
            continue;
        std::string magic;
        int width = 0, height = 0, depth = 0;
        in >> magic >> width >> height >> depth;
        in.get();
        unsigned char rgb[3] = {};
        in.read(reinterpret_cast<char*>(rgb), 3);
        EXPECT_EQ(magic, "P6");
        EXPECT_EQ(rgb[0], frame.red) << file;
        EXPECT_EQ(rgb[2], frame.blue) << file;
        std::filesystem::remove(file);
    }
}

}  // namespace

}  // namespace sdl::testing
