// The game's renderer drawing a scene of known numbers through the OpenGL
// device: a textured face near the eye, a face deep in the distance fog, a
// one-pixel glyph column and a debug line, each found at the pixels the
// projection puts it, then the whole frame against a drawing of the same
// scene by the processor, made here from the same numbers; model particles
// at their places; and the device taken to full screen and back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/graphics/enCamera.h"
#include "core/graphics/enImage.h"
#include "core/graphics/enImageBankData.h"
#include "core/graphics/enImageFrameList.h"
#include "core/graphics/enViewRange.h"
#include "framework/entities/en2d.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/effects/enParticleSystem.h"
#include "framework/effects/tests/enParticleTestTools.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/win32/Message.h"
#include "platform/sdl/d3dGlDevice.h"
#include "platform/sdl/d3dGlSystem.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/display/GameDisplay.h"
#include "render/tests/wsDxModelScene.h"
#include "render/device/wsDxApplication.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/effects/wsDxParticleShaders.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"

namespace
{
namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kProbeTolerance = 6;
constexpr int kImageTolerance = 8;
constexpr double kImageShare = 0.995;
constexpr std::uint32_t kBackground = wsDxHardware::kClearColour & 0xFFFFFF;

// The camera sits at the origin looking down -z; this field across the
// wider side makes the vertical field 90 degrees.
constexpr float kFieldOfView = 120.0f;

// The 2 by 2 texture, 0xRRGGBB, row 0 on top (v from 0 to 0.5).
constexpr std::uint32_t kTexels[2][2] = {{0xD02010, 0x20C040}, {0x3050E0, 0xE0D030}};

// The near face: nearer than the fog's start, the texture once across it.
constexpr float kNearDepth = 2.0f;
constexpr float kNearLeft = -1.6f, kNearRight = 0.0f, kNearTop = 1.0f, kNearBottom = -1.0f;
// The far face: past the far distance, inside the far plane (twice it).
constexpr float kFarDepth = 400.0f;
constexpr float kFarLeft = 100.0f, kFarRight = 400.0f, kFarTop = 200.0f, kFarBottom = -200.0f;
// View range mode 0 sees 300 m; fog from half of that.
constexpr float kFogFraction = 0.5f;
constexpr float kFogColour[3] = {0.1f, 0.15f, 0.2f};

// The glyph: one pixel wide, kSceneGlyphHeight high, its pen in the 2D screen
// (y up from the bottom).
constexpr float kPenX = 40.0f, kPenY = 440.0f;
constexpr std::int32_t kSceneGlyphHeight = 20;

// The debug line in the debug screen (y down), from x0 to x1 at y.
constexpr float kLineX0 = 100.0f, kLineX1 = 300.0f, kLineY = 419.125f;
constexpr float kLineColour[3] = {1.0f, 0.5f, 0.25f};

constexpr std::uint32_t kSceneTexture = 1;
constexpr std::uint32_t kGlyphTexture = 2;

// A channel in [0, 1] as the renderer packs it: times 255, truncated.
std::uint32_t packed(const float (&rgb)[3])
{
    std::uint32_t colour = 0;
    for (const float channel : rgb)
        colour = colour << 8 | static_cast<std::uint32_t>(channel * 255.0f);
    return colour;
}

// Where the device's viewport puts a point of the camera's space; pixel
// centres lie on whole numbers.
struct Projection
{
    double yScale;
    double xScale;

    explicit Projection(const enCamera& camera)
    {
        const double halfField = camera.verticalFov() * 3.14159265358979323846 / 360.0;
        yScale = 1.0 / std::tan(halfField);
        xScale = yScale * camera.viewportHeight / camera.viewportWidth;
    }
    double x(double x, double depth) const { return (x * xScale / depth + 1.0) * kWidth / 2.0; }
    double y(double y, double depth) const { return (1.0 - y * yScale / depth) * kHeight / 2.0; }
};

// A face facing the camera as the rectangle of pixels it covers.
struct ScreenRect
{
    double left, top, right, bottom;

    // The pixel centre falls inside, left and top edges included.
    bool covers(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    int centreX(double u) const { return static_cast<int>(std::lround(left + u * (right - left))); }
    int centreY(double v) const { return static_cast<int>(std::lround(top + v * (bottom - top))); }
};

ScreenRect onScreen(const Projection& p, float depth, float left, float right, float top, float bottom)
{
    return {p.x(left, depth), p.y(top, depth), p.x(right, depth), p.y(bottom, depth)};
}

// The texture's bilinear sample at (u, v), repeating, as the device filters it.
std::uint32_t sampled(double u, double v)
{
    const double s = u * 2.0 - 0.5;
    const double t = v * 2.0 - 0.5;
    const double s0 = std::floor(s), t0 = std::floor(t);
    const double fu = s - s0, fv = t - t0;
    const auto texel = [](double column, double row, int shift) {
        const int c = static_cast<int>(column) & 1;
        const int r = static_cast<int>(row) & 1;
        return static_cast<double>((kTexels[r][c] >> shift) & 0xFF);
    };
    std::uint32_t colour = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
    {
        const double top = texel(s0, t0, shift) * (1.0 - fu) + texel(s0 + 1, t0, shift) * fu;
        const double bottom = texel(s0, t0 + 1, shift) * (1.0 - fu) + texel(s0 + 1, t0 + 1, shift) * fu;
        colour = colour << 8 | static_cast<std::uint32_t>(std::lround(top * (1.0 - fv) + bottom * fv));
    }
    return colour;
}

// The display's adapter, listing besides its own modes one the display
// does not have: a mode lost since the modes were read.
class LostModeBackend final : public d3dBackend
{
public:
    static constexpr std::uint32_t kLostWidth = 800;
    static constexpr std::uint32_t kLostHeight = 600;

    d3dRef<d3dSystem> createSystem() override
    {
        d3dHeadlessAdapter adapter = d3dGlSystem::displayAdapter();
        for (const d3dFormat format : {d3dFormat::R5G6B5, d3dFormat::X8R8G8B8})
            adapter.modes.push_back({kLostWidth, kLostHeight, 0, format});
        return d3dGlSystem::make(adapter);
    }
    d3dResult createOverlayDisplay(d3dRef<d3dOverlayDisplay>& display) override
    {
        return m_gl.createOverlayDisplay(display);
    }

private:
    d3dGlBackend m_gl;
};

class SceneDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_capture = fs::temp_directory_path() / ("korlan-scene-" + std::to_string(getpid()) + ".ppm");
        setenv(d3dGlDevice::kCaptureVariable, ("1:" + m_capture.string()).c_str(), 1);
        d3dSetBackend(&m_backend);
        enDebugPrimitives::instance().clear();
        m_camera.viewportWidth = kWidth;
        m_camera.viewportHeight = kHeight;
        m_camera.fieldOfView = kFieldOfView;
    }
    void TearDown() override
    {
        enEntityManager::instance().clear(); // instances unpin while the holder lives
        enDebugPrimitives::instance().clear();
        m_model.reset();
        if (m_resources)
            m_resources->textures.clear(); // while the device lives
        m_root3d.stop();
        if (m_resources)
        {
            wsDxResources::installMaker(m_previousMaker);
            wsDxGraphics::instance().remakeResources();
        }
        d3dSetBackend(nullptr);
        unsetenv(d3dGlDevice::kCaptureVariable);
        std::error_code ignored;
        fs::remove(m_capture, ignored);
    }

    void startRenderer()
    {
        ASSERT_NO_FATAL_FAILURE(m_root3d.start(true));
        wsDxGraphics& root = wsDxGraphics::instance();
        m_previousMaker = wsDxResources::installMaker([] { return std::make_unique<wsDxSceneResources>(); });
        root.remakeResources();
        m_resources = static_cast<wsDxSceneResources*>(root.resources());
    }

    // The near and far faces as one model with the texture, and the glyph's bank.
    void makeScene()
    {
        auto texture = std::make_unique<enImage>(2, 2);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                texture->setPixel(column, row, 0xFF000000u | kTexels[row][column]);
        m_resources->addTexture(kSceneTexture, std::move(texture));
        auto white = std::make_unique<enImage>(2, 2);
        white->fill(0xFFFFFFFFu);
        m_resources->addTexture(kGlyphTexture, std::move(white));

        // Corners clockwise as seen: top left, top right, bottom right, bottom left.
        const auto face = [](float depth, float left, float right, float top, float bottom) {
            wsDxSurfaceMaterial material;
            material.texture = kSceneTexture;
            material.corners = {geF3v(left, top, -depth), geF3v(right, top, -depth), geF3v(right, bottom, -depth),
                                geF3v(left, bottom, -depth)};
            material.uv = {geF2v{0.0f, 0.0f}, geF2v{1.0f, 0.0f}, geF2v{1.0f, 1.0f}, geF2v{0.0f, 1.0f}};
            return material;
        };
        m_model = wsDxQuadModel({face(kNearDepth, kNearLeft, kNearRight, kNearTop, kNearBottom),
                                 face(kFarDepth, kFarLeft, kFarRight, kFarTop, kFarBottom)});
        m_resources->models[enName("scene").getId()] = m_model.get();

        // 'I': a 1 by kSceneGlyphHeight quad hanging from the pen; a bank's
        // corners count down the screen, and their triangles turn clockwise.
        enImageFrameList glyph;
        const auto triangle = [](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2) {
            enImageFramePart part;
            part.texture = kGlyphTexture;
            const std::int32_t corners[6] = {x0, y0, x1, y1, x2, y2};
            std::copy(std::begin(corners), std::end(corners), part.corners);
            return part;
        };
        glyph.add(triangle(0, 0, 1, 0, 0, kSceneGlyphHeight));
        glyph.add(triangle(0, kSceneGlyphHeight, 1, 0, 1, kSceneGlyphHeight));
        m_bank.mapCode('I', static_cast<std::uint16_t>(m_bank.addFrame(glyph)));
        m_resources->banks[enName("glyphs").getId()] = &m_bank;
    }

    // One frame: the model, the label, the line; the device captures it at its present.
    void drawFrame()
    {
        auto* model = new enEntity();
        model->get3d().setModelName(enName("scene"));
        auto* label = new enEntity();
        label->set2d(std::make_unique<en2d>());
        en2d& text = *label->get2d();
        text.colour = {1.0f, 1.0f, 1.0f, 1.0f};
        text.setRunImageBank(enName("glyphs"));
        text.setRunPosition(kPenX, kPenY, 0.0f);
        text.setRunColour(1.0f, 1.0f, 1.0f, 1.0f);
        text.appendText("I");
        enDebugPrimitives::instance().addLine2d(geF2v{kLineX0, kLineY}, geF2v{kLineX1, kLineY},
                                                geF4v(kLineColour[0], kLineColour[1], kLineColour[2], 1.0f));

        wsDxHardware& renderer = *wsDxGraphics::instance().renderer();
        enViewRange range;
        range.mode = 0;
        range.fog = true;
        range.fraction = kFogFraction;
        std::copy(std::begin(kFogColour), std::end(kFogColour), range.fogColour);
        renderer.setViewRange(range);
        // What the faces' depths were chosen for.
        ASSERT_LT(kNearDepth, renderer.viewRange().reducedFarDistance) << "the near face in the fog";
        ASSERT_GT(kFarDepth, renderer.viewRange().farDistance) << "the far face short of the full fog";
        ASSERT_LT(kFarDepth, 2.0f * renderer.viewRange().farDistance) << "the far face past the far plane";
        renderer.beginFrame(1.0f);
        renderer.beginView();
        renderer.setCamera(&m_camera);
        renderer.applyView();
        renderer.drawEntity(model, true);
        renderer.drawEntity(label, true);
        renderer.endView();
        renderer.endFrame();
    }

    // Draws one view of no entity: what the particle pass draws, captured at the present.
    void drawParticleFrame()
    {
        wsDxHardware& renderer = *wsDxGraphics::instance().renderer();
        renderer.beginFrame(1.0f);
        renderer.beginView();
        renderer.setCamera(&m_camera);
        renderer.applyView();
        renderer.endView();
        renderer.endFrame();
    }

    fs::path m_capture;
    d3dGlBackend m_backend;
    wsDxStartedRoot m_root3d; // 640 by 480
    enCamera m_camera;
    wsDxResources::Maker m_previousMaker;
    wsDxSceneResources* m_resources = nullptr;
    std::unique_ptr<wsDxModel> m_model;
    enImageBankData m_bank;
};

TEST_F(SceneDisplay, KnownFacesGlyphAndLineShowAtTheirPixels)
{
    ASSERT_NO_FATAL_FAILURE(startRenderer());
    makeScene();
    ASSERT_NO_FATAL_FAILURE(drawFrame());
    CapturedFrame frame;
    ASSERT_TRUE(frame.load(m_capture.string())) << "no capture of the first frame";
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);

    const Projection projection(m_camera);
    const ScreenRect nearFace = onScreen(projection, kNearDepth, kNearLeft, kNearRight, kNearTop, kNearBottom);
    const ScreenRect farFace = onScreen(projection, kFarDepth, kFarLeft, kFarRight, kFarTop, kFarBottom);
    const std::uint32_t fog = packed(kFogColour);
    const std::uint32_t line = packed(kLineColour);
    // The debug screen maps 0..639 and 0..479 onto the viewport's edges.
    const int lineRow = static_cast<int>(std::lround(kLineY * kHeight / (kHeight - 1)));
    const int lineColumn = static_cast<int>(std::lround((kLineX0 + kLineX1) / 2.0f * kWidth / (kWidth - 1)));
    // The glyph's corners sit half a pixel left of and above the pen: its
    // single column is the pen's, its top row the pen's.
    const int glyphColumn = static_cast<int>(kPenX);
    const int glyphTop = kHeight - static_cast<int>(kPenY);

    struct Probe
    {
        std::string what;
        int x, y;
        std::uint32_t colour;
    };
    std::vector<Probe> probes;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            probes.push_back({"texel " + std::to_string(column) + "," + std::to_string(row),
                              nearFace.centreX((column + 0.5) / 2.0), nearFace.centreY((row + 0.5) / 2.0),
                              kTexels[row][column]});
    probes.push_back({"far face in the fog", farFace.centreX(0.5), farFace.centreY(0.5), fog});
    probes.push_back({"beside the far face", farFace.centreX(0.5), farFace.centreY(0.0) - 3, kBackground});
    probes.push_back({"debug line", lineColumn, lineRow, line});
    probes.push_back({"above the debug line", lineColumn, lineRow - 2, kBackground});
    probes.push_back({"below the debug line", lineColumn, lineRow + 2, kBackground});
    for (int y = glyphTop + 1; y < glyphTop + kSceneGlyphHeight - 1; ++y)
        for (int x = glyphColumn - 3; x <= glyphColumn + 3; ++x)
            probes.push_back({"glyph row " + std::to_string(y) + " column " + std::to_string(x), x, y,
                              x == glyphColumn ? 0xFFFFFFu : kBackground});

    for (const Probe& probe : probes)
    {
        SCOPED_TRACE(probe.what);
        const std::uint32_t got = frame.at(probe.x, probe.y);
        EXPECT_TRUE(CapturedFrame::near(got, probe.colour, kProbeTolerance))
            << std::hex << got << " at " << std::dec << probe.x << "," << probe.y << ", wanted " << std::hex
            << probe.colour;
    }

    // The whole frame as the scene's numbers draw it.
    int close = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            std::uint32_t wanted = kBackground;
            if (farFace.covers(x, y))
                wanted = fog;
            if (nearFace.covers(x, y))
                wanted = sampled((x - nearFace.left) / (nearFace.right - nearFace.left),
                                 (y - nearFace.top) / (nearFace.bottom - nearFace.top));
            if (x == glyphColumn && y >= glyphTop && y < glyphTop + kSceneGlyphHeight)
                wanted = 0xFFFFFF;
            if (y == lineRow && x * (kWidth - 1.0) / kWidth >= kLineX0 && x * (kWidth - 1.0) / kWidth <= kLineX1)
                wanted = line;
            close += CapturedFrame::near(frame.at(x, y), wanted, kImageTolerance) ? 1 : 0;
        }
    EXPECT_GE(close, static_cast<int>(kImageShare * kWidth * kHeight)) << "of " << kWidth * kHeight << " pixels";
}

TEST_F(SceneDisplay, ModelParticlesShowTheirModelAtEachParticle)
{
    ASSERT_NO_FATAL_FAILURE(startRenderer());
    auto white = std::make_unique<enImage>(2, 2);
    white->fill(0xFFFFFFFFu);
    m_resources->addTexture(kGlyphTexture, std::move(white));
    // A white square of side 0.5 about the model's origin, facing the camera.
    wsDxSurfaceMaterial square;
    square.texture = kGlyphTexture;
    square.corners = {geF3v(-0.25f, 0.25f, 0.0f), geF3v(0.25f, 0.25f, 0.0f), geF3v(0.25f, -0.25f, 0.0f),
                      geF3v(-0.25f, -0.25f, 0.0f)};
    m_model = wsDxQuadModel({square});
    m_resources->models[enName("particle/square").getId()] = m_model.get();

    enParticleRecordManager::instance().reset();
    enParticleRecord record = calmParticleRecord("square");
    record.modelName = enName("particle/square");
    const int type = enParticleRecordManager::instance().addOrReplace(record);
    enParticleSystem& particles = wsDxGraphics::instance().particleShaders()->system();
    const geF3v places[2] = {{0.8f, -0.6f, -3.0f}, {-1.0f, 0.5f, -4.0f}};
    for (const geF3v& place : places)
    {
        particles.spawnRequest(singleParticleRequest(), type);
        enParticleSystem::Particle& particle = particles.get(particles.getCount() - 1);
        particle.position = place;
        particle.previousPosition = place;
    }
    ASSERT_NO_FATAL_FAILURE(drawParticleFrame());
    enParticleRecordManager::instance().reset();

    CapturedFrame frame;
    ASSERT_TRUE(frame.load(m_capture.string())) << "no capture of the first frame";
    const Projection projection(m_camera);
    for (const geF3v& place : places)
    {
        const double depth = -place.z;
        SCOPED_TRACE(std::to_string(place.x) + ", " + std::to_string(place.y));
        const int x = static_cast<int>(std::lround(projection.x(place.x, depth)));
        const int y = static_cast<int>(std::lround(projection.y(place.y, depth)));
        const int halfSide = static_cast<int>(std::floor(projection.x(0.25, depth) - kWidth / 2.0));
        ASSERT_GT(halfSide, 3) << "the square covers a few pixels";
        EXPECT_TRUE(CapturedFrame::near(frame.at(x, y), 0xFFFFFF, kProbeTolerance)) << std::hex << frame.at(x, y);
        EXPECT_TRUE(CapturedFrame::near(frame.at(x + halfSide - 2, y - halfSide + 2), 0xFFFFFF, kProbeTolerance));
        EXPECT_TRUE(CapturedFrame::near(frame.at(x + halfSide + 2, y), kBackground, kProbeTolerance));
        EXPECT_TRUE(CapturedFrame::near(frame.at(x, y + halfSide + 2), kBackground, kProbeTolerance));
    }
    EXPECT_TRUE(CapturedFrame::near(frame.at(kWidth / 2, kHeight / 2), kBackground, kProbeTolerance))
        << "nothing between them";
}

TEST_F(SceneDisplay, FullScreenTakesTheDisplayModeAndWindowedGivesTheDesktopBack)
{
    LostModeBackend backend;
    d3dSetBackend(&backend);
    ASSERT_NO_FATAL_FAILURE(m_root3d.start(true));
    wsDxGraphics& root = wsDxGraphics::instance();
    SDL_Window* shown = sdl::SdlDisplay::installed()->sdlWindow(m_root3d.window.handle());
    ASSERT_NE(shown, nullptr);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    const enName fullscreenKey("DirectX/Mode/Fullscreen");

    struct Step
    {
        const char* name;
        bool askFullscreen;
        int width, height;
        bool fullscreen; // what the device gets
    };
    const Step steps[] = {
        {"full screen in the desktop's size", true, desktop.w, desktop.h, true},
        {"windowed again", false, desktop.w, desktop.h, false},
        {"a mode the display lost falls back to the last working choice", true,
         static_cast<int>(LostModeBackend::kLostWidth), static_cast<int>(LostModeBackend::kLostHeight), false},
        {"full screen once more", true, desktop.w, desktop.h, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        wsDxDisplaySettings& settings = root.displaySettings();
        ASSERT_TRUE(settings.setFullscreen(step.askFullscreen));
        ASSERT_TRUE(settings.setResolution({step.width, step.height, 0}));
        ASSERT_TRUE(root.toggleFullscreen());
        win32::Message message;
        while (win32::peekMessage(message, win32::Peek::Remove))
            win32::dispatchMessage(message);

        const Uint32 flags = SDL_GetWindowFlags(shown);
        EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN) != 0, step.fullscreen);
        EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) != 0, step.fullscreen) << "framed exactly when windowed";
        EXPECT_EQ(enBroker::instance().getBool(fullscreenKey), step.fullscreen);
        EXPECT_EQ(settings.isFullscreen(), step.fullscreen);
        if (step.fullscreen)
        {
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(shown, &width, &height);
            EXPECT_EQ(width, step.width);
            EXPECT_EQ(height, step.height);
            SDL_DisplayMode mode{};
            ASSERT_EQ(SDL_GetWindowDisplayMode(shown, &mode), 0);
            EXPECT_EQ(mode.w, step.width);
            EXPECT_EQ(mode.h, step.height);
        }
        // The device draws in whichever mode it got.
        ASSERT_NE(root.renderer(), nullptr);
        ASSERT_NO_FATAL_FAILURE(drawParticleFrame());
    }
    root.shutdown();
    EXPECT_EQ(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN, 0u) << "the device that took the display gave it back";
    m_root3d.stop(); // while the backend lives
}
} // namespace
