// A video played into textures and drawn by the OpenGL backend full-screen,
// on an X server of this program's own: the captured frame shows the
// video's four coloured quarters where they belong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/enCamera.h"
#include "core/enDataFolders.h"
#include "framework/enVideoRequest.h"
#include "framework/wsWindow.h"
#include "media/wsDsVideo.h"
#include "media/wsDsVideoFile.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/dshow/dshowGraph.h"
#include "platform/dshow/dshowMachine.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/sdl/d3dGlDevice.h"
#include "platform/sdl/tests/OpenGlWarmUp.h"
#include "platform/sdl/tests/XvfbServer.h"
#include "render/wsDxApplication.h"
#include "render/wsDxGraphics.h"
#include "render/wsDxHardware.h"

namespace
{
namespace fs = std::filesystem;

// Half the screen in each direction, so a full-screen picture is stretched by two: the screen
// point (160, 120) shows the video's pixel (80, 60), the middle of its top left quarter.
constexpr std::uint32_t kVideoWidth = 320;
constexpr std::uint32_t kVideoHeight = 240;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Largest difference accepted in one 8-bit channel. The quarters' channels are 0 or 255, so any
// two quarters differ by 255 somewhere and a tolerance of 8 cannot confuse them.
constexpr int kTolerance = 8;
// The quarters of the picture as the viewer sees them, 0xRRGGBB.
constexpr std::uint32_t kTopLeft = 0xFF0000;
constexpr std::uint32_t kTopRight = 0x00FF00;
constexpr std::uint32_t kBottomLeft = 0x0000FF;
constexpr std::uint32_t kBottomRight = 0xFFFF00;

// The server, SDL's video and the SDL windows for the whole program.
class DisplayEnvironment final : public ::testing::Environment
{
public:
    // The order matters: the variables must be in the environment before OpenGL is loaded, and the
    // server must run before SDL connects to it. A failed assertion returns at once and leaves
    // m_display null.
    void SetUp() override
    {
        // OpenGL drawn by the processor, the same on every machine.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        std::string error;
        ASSERT_TRUE(m_server.start(error)) << error;
        ASSERT_TRUE(m_video.start()) << "SDL's video did not start on Xvfb: " << m_video.whyNot();
        sdl::testing::warmUpOpenGl();
        m_display = std::make_unique<sdl::SdlDisplay>();
        m_display->install();
    }
    void TearDown() override
    {
        // Null when SetUp stopped at an assertion, since TearDown runs even then. The parts go in
        // the reverse of their starting order, the server last.
        if (m_display)
            m_display->uninstall();
        m_display.reset();
        m_video.stop();
        m_server.stop();
    }

private:
    sdl::testing::XvfbServer m_server;
    sdl::SdlVideo m_video;
    std::unique_ptr<sdl::SdlDisplay> m_display;
};

// The initialiser registers the environment before main runs, and GoogleTest then owns and deletes
// the object. The variable exists just to make that call happen.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

struct Handler : wsMessageHandler
{
    void handleMessage(win32::WindowHandle, win32::MessageId, win32::WParam, win32::LParam) override {}
};

// Rows run from the top down and pixels from left to right. With 320 x 240, rows 0 to 119 are the
// top half and columns 0 to 159 the left, so the last pixel has kBottomRight.
std::vector<std::uint32_t> quarters()
{
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t y = 0; y < kVideoHeight; ++y)
        for (std::uint32_t x = 0; x < kVideoWidth; ++x)
        {
            const bool top = y < kVideoHeight / 2;
            const bool left = x < kVideoWidth / 2;
            pixels.push_back(top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight));
        }
    return pixels;
}

bool near(std::uint32_t got, std::uint32_t wanted)
{
    // Compares blue, green and red in turn; the top byte is ignored. The channels become int
    // before the subtraction, as an unsigned difference would wrap. 0xFA0000 against 0xFF0000
    // differs by 5 and passes, 0xF00000 differs by 15 and fails.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((got >> shift) & 0xFF) - int((wanted >> shift) & 0xFF)) > kTolerance)
            return false;
    return true;
}

class VideoDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps the folders of test programs running at the same time apart.
        m_root = fs::temp_directory_path() / ("korlan-video-" + std::to_string(getpid()));
        fs::create_directories(m_root / "datavideo");
        m_folders = std::make_unique<enDataFolders>(m_root.string().c_str());
        m_previousFolders = enDataFolders::replaceInstance(m_folders.get());
        m_capture = m_root / "capture.ppm";
        // Asks for the first frame to be written to m_capture; set here, before the test
        // initialises the graphics.
        setenv(d3dGlDevice::kCaptureVariable, ("1:" + m_capture.string()).c_str(), 1);
        d3dHeadlessMachine::restoreStandard();
        d3dSetBackend(&m_backend);
        dshowMachine::current().reset();
        dshowMachine::current().setPaced(false);
    }
    void TearDown() override
    {
        // The picture is installed as a plain pointer to m_video's object, so it is taken out
        // before that object is freed. Likewise the graphics shut down before their window goes,
        // and the backend, a member of this fixture, is unset before the fixture dies.
        wsDxVideoPicture::install(nullptr);
        m_video.reset();
        wsDxGraphics::instance().shutdown();
        m_window.destroy();
        d3dSetBackend(nullptr);
        d3dHeadlessMachine::restoreStandard();
        dshowMachine::current().reset();
        dshowSetFileReader(nullptr);
        unsetenv(d3dGlDevice::kCaptureVariable);
        enVideoRequest::instance().clear();
        // Must come before m_folders is destroyed with the fixture, or the global instance would
        // point at a freed object.
        enDataFolders::replaceInstance(m_previousFolders);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The captured frame's pixel at (x, y) from the top left, as 0xRRGGBB.
    std::uint32_t captured(int x, int y)
    {
        std::ifstream in(m_capture, std::ios::binary);
        std::string magic;
        int width = 0, height = 0, depth = 0;
        in >> magic >> width >> height >> depth;
        // Extraction stops right after the depth; the one whitespace character that ends a P6
        // header is skipped here, so that the seek below counts from the first pixel byte.
        in.get();
        EXPECT_EQ(magic, "P6");
        EXPECT_EQ(width, kScreenWidth);
        EXPECT_EQ(height, kScreenHeight);
        // Three bytes a pixel, rows from the top: (4, 4) in a 640 wide picture lies (4 * 640 + 4)
        // * 3 = 7692 bytes in.
        in.seekg(std::streamoff((std::int64_t(y) * width + x) * 3), std::ios::cur);
        unsigned char rgb[3] = {};
        in.read(reinterpret_cast<char*>(rgb), 3);
        return std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    }

    fs::path m_root;
    fs::path m_capture;
    std::unique_ptr<enDataFolders> m_folders;
    enDataFolders* m_previousFolders = nullptr;
    d3dGlBackend m_backend;
    Handler m_handler;
    wsWindow m_window;
    std::unique_ptr<wsDsVideo> m_video;
};

TEST_F(VideoDisplay, PlayingVideoFillsTheScreenUprightInItsColours)
{
    const std::vector<std::uint8_t> file = wsDsVideoFile::write(kVideoWidth, kVideoHeight, 25, {quarters()});
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the video is requested.
    std::ofstream(m_root / "datavideo" / "quarters.avi", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    ASSERT_TRUE(m_window.create(&m_handler, nullptr, win32::style::overlappedWindow));
    m_window.setClientSize(kScreenWidth, kScreenHeight);
    m_window.show();
    wsDxGraphics& root = wsDxGraphics::instance();
    root.shutdown();
    root.makeFramework(true);
    ASSERT_TRUE(root.init(&m_window));
    // Replaces the framework's wait by one that returns at once.
    root.framework()->setWait([](float) {});

    m_video = std::make_unique<wsDsVideo>();
    m_video->setDeviceSource([&root] { return root.getDevice(); });
    wsDxVideoPicture::install(m_video.get());
    enVideoRequest& request = enVideoRequest::instance();
    request.videoName = enName("quarters");
    request.listener = nullptr;
    request.request();
    dshowMachine::current().holdStreams(true); // the step must not see the end of the stream
    m_video->update();
    ASSERT_TRUE(m_video->isPlaying());
    // Released before the wait below, which needs the stream to run to its end. Drawing starts
    // after that, so the frame does not race the video's delivery.
    dshowMachine::current().holdStreams(false);
    m_video->graph()->waitForEndOfStream();

    enCamera camera;
    camera.viewportWidth = kScreenWidth;
    camera.viewportHeight = kScreenHeight;
    wsDxHardware& renderer = *root.renderer();
    renderer.beginFrame(1.0f);
    renderer.beginView();
    renderer.setCamera(&camera);
    renderer.applyView();
    renderer.endView();
    renderer.endFrame();
    ASSERT_TRUE(fs::exists(m_capture)) << "no capture of the first frame";

    struct Probe
    {
        const char* where;
        int x, y;
        std::uint32_t colour;
    };
    // The centres show swapped or flipped quarters: upside down, (160, 120) would be blue. The
    // points near the corners show a picture that does not reach the screen's edges. Drawn
    // unscaled from the top left, the video would give yellow at (160, 120).
    const Probe probes[] = {
        {"top left", 160, 120, kTopLeft},
        {"top right", 480, 120, kTopRight},
        {"bottom left", 160, 360, kBottomLeft},
        {"bottom right", 480, 360, kBottomRight},
        {"near the top left corner", 4, 4, kTopLeft},
        {"near the bottom right corner", 635, 475, kBottomRight},
    };
    for (const Probe& probe : probes)
    {
        SCOPED_TRACE(probe.where);
        const std::uint32_t got = captured(probe.x, probe.y);
        EXPECT_TRUE(near(got, probe.colour)) << std::hex << got << " for " << probe.colour;
    }
}
} // namespace
