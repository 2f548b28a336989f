// A video played into textures and drawn by the OpenGL backend full-screen,
// on an X server of this program's own: the captured frame shows the
// video's four coloured quarters where they belong, and compressed videos
// (MPEG-1 and AVI, made by the media encoder) show their frames' colours in
// order, one frame let through at a time, while their sound plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/broker/enBroker.h"
#include "core/graphics/enCamera.h"
#include "core/tests/enLogCapture.h"
#include "core/files/enDataFolders.h"
#include "framework/playback/enVideoListener.h"
#include "framework/playback/enVideoRequest.h"
#include "media/video/wsDsVideo.h"
#include "media/video/wsDsVideoFile.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/dshow/dshowGraph.h"
#include "platform/dshow/dshowEncoder.h"
#include "platform/dshow/dshowMachine.h"
#include "platform/dsound/headless/dsHeadlessMachine.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/sdl/d3dGlDevice.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/display/GameDisplay.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/device/wsDxApplication.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"

namespace
{
namespace fs = std::filesystem;

// The video is exactly half the screen in each direction, so its 160 x 120 quarters become 320 x
// 240 on screen once the picture fills it.
constexpr std::uint32_t kVideoWidth = 320;
constexpr std::uint32_t kVideoHeight = 240;
constexpr int kScreenWidth = 640;
constexpr int kVideoScreenHeight = 480;
constexpr int kTolerance = 8;
// The quarters of the picture as the viewer sees them, 0xRRGGBB.
constexpr std::uint32_t kTopLeft = 0xFF0000;
constexpr std::uint32_t kTopRight = 0x00FF00;
constexpr std::uint32_t kBottomLeft = 0x0000FF;
constexpr std::uint32_t kBottomRight = 0xFFFF00;

// Pixels go in row by row from the top, each row from the left, so pixel (x, y) lands at y *
// kVideoWidth + x. For example, (200, 50) is in the top half but not the left one, as 200 >= 160,
// and becomes green.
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

class VideoDisplay : public ::testing::Test
{
protected:
    // This prepares everything that must be in place before a test starts m_root3d: the data
    // folder, the capture setting and the backend. The root itself is started by each test. The
    // process id in the folder's name keeps programs running side by side out of each other's
    // files.
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("korlan-video-" + std::to_string(getpid()));
        fs::create_directories(m_root / "datavideo");
        m_folders = std::make_unique<enDataFolders>(m_root.string().c_str());
        m_previousFolders = enDataFolders::replaceInstance(m_folders.get());
        m_capture = m_root / "capture.ppm";
        setenv(d3dGlDevice::kCaptureVariable, ("1:" + m_capture.string()).c_str(), 1);
        d3dHeadlessMachine::restoreStandard();
        d3dSetBackend(&m_backend);
        dshowMachine::current().reset();
        dshowMachine::current().setPaced(false);
    }
    // The order matters: the picture's pointer to the player is withdrawn before the player is
    // destroyed, and the player goes before the root whose device it draws its textures from. Only
    // then is the backend unset. The request and the data folders are shared by the whole process,
    // so they are put back for the next test.
    void TearDown() override
    {
        wsDxVideoPicture::install(nullptr);
        m_video.reset();
        m_root3d.stop();
        d3dSetBackend(nullptr);
        dshowMachine::current().reset();
        dshowSetFileReader(nullptr);
        unsetenv(d3dGlDevice::kCaptureVariable);
        enVideoRequest::instance().clear();
        enDataFolders::replaceInstance(m_previousFolders);
        // With an error code passed in, a failed removal does not throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // A frame with only the video's picture, full-screen; beforePresent
    // reads the back buffer once it is drawn.
    static void drawFrame(const std::function<void()>& beforePresent = {})
    {
        enCamera camera;
        camera.viewportWidth = kScreenWidth;
        camera.viewportHeight = kVideoScreenHeight;
        wsDxHardware& renderer = *wsDxGraphics::instance().renderer();
        renderer.beginFrame(1.0f);
        renderer.beginView();
        renderer.setCamera(&camera);
        renderer.applyView();
        renderer.endView();
        // An empty function must not be called, as that throws. The call sits before endFrame
        // because the back buffer has to be read before it is presented.
        if (beforePresent)
            beforePresent();
        renderer.endFrame();
    }

    fs::path m_root;
    fs::path m_capture;
    // Installed by plain pointer, so it has to outlive the tests' use of the folders; TearDown
    // puts the previous ones back before this is destroyed.
    std::unique_ptr<enDataFolders> m_folders;
    enDataFolders* m_previousFolders = nullptr;
    d3dGlBackend m_backend;
    wsDxStartedRoot m_root3d;
    std::unique_ptr<wsDsVideo> m_video;
};

TEST_F(VideoDisplay, PlayingVideoFillsTheScreenUprightInItsColours)
{
    const std::vector<std::uint8_t> file = wsDsVideoFile::write(kVideoWidth, kVideoHeight, 25, {quarters()});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the player looks for it.
    std::ofstream(m_root / "datavideo" / "quarters.avi", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    ASSERT_NO_FATAL_FAILURE(m_root3d.start(true));
    wsDxGraphics& root = wsDxGraphics::instance();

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
    // The stream is let go before the wait, since its end cannot come while it is held. The player
    // is not updated again before drawing, because a step that sees the end of the stream ends the
    // video.
    dshowMachine::current().holdStreams(false);
    m_video->graph()->waitForEndOfStream();

    drawFrame();
    CapturedFrame captured;
    ASSERT_TRUE(captured.load(m_capture.string())) << "no capture of the first frame";
    ASSERT_EQ(captured.width, kScreenWidth);
    ASSERT_EQ(captured.height, kVideoScreenHeight);

    struct Probe
    {
        const char* where;
        int x, y;
        std::uint32_t colour;
    };
    // The first four points are the middles of the quarters, at 1/4 and 3/4 of each side. Four
    // different colours reveal a picture that is upside down or mirrored, and the two corner
    // points reveal one that does not reach the edges.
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
        const std::uint32_t got = captured.at(probe.x, probe.y);
        EXPECT_TRUE(CapturedFrame::near(got, probe.colour, kTolerance)) << std::hex << got << " for " << probe.colour;
    }
}

TEST_F(VideoDisplay, CompressedVideosShowTheirFramesColoursInOrder)
{
    struct Format
    {
        const char* container;
        const char* file;
        bool sound; // "Sound/Enabled"
    };
    constexpr std::uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF};
    constexpr int kFramesEach = 2;
    // Wider than kTolerance, because lossy compression shifts the colours a little.
    constexpr int kCompressedTolerance = 24;
    ASSERT_NO_FATAL_FAILURE(m_root3d.start(true));
    wsDxGraphics& root = wsDxGraphics::instance();
    auto* device = dynamic_cast<d3dGlDevice*>(root.getDevice());
    ASSERT_NE(device, nullptr);
    m_video = std::make_unique<wsDsVideo>();
    m_video->setDeviceSource([&root] { return root.getDevice(); });
    wsDxVideoPicture::install(m_video.get());
    // Done once, before both formats, so the count of one playing buffer in the second round also
    // shows that the first video's sound has stopped.
    dsHeadlessMachine::current().reset();

    for (const Format format : {Format{"mpeg", "colours.mpg", true}, Format{"avi", "colours.avi", false}})
    {
        SCOPED_TRACE(format.container);
        // Set before the update that starts the video, as the buffer's volume is checked straight
        // after it.
        enBroker::instance().setBool(enName("Sound/Enabled"), format.sound);
        dshowEncoder::Video video;
        video.container = format.container;
        // Gives six frames: two red, two green, two blue.
        for (const std::uint32_t colour : kColours)
            video.colours.insert(video.colours.end(), kFramesEach, colour);
        video.tone = dshowEncoder::Tone{440.0f, 0.25f, 0.5f};
        const std::vector<std::uint8_t> file = dshowEncoder::writeVideo(video);
        ASSERT_FALSE(file.empty());
        std::ofstream(m_root / "datavideo" / format.file, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

        enVideoRequest& request = enVideoRequest::instance();
        request.videoName = enName("colours");
        request.listener = nullptr;
        request.request();
        dshowMachine::current().holdStreams(true);
        m_video->update();
        ASSERT_TRUE(m_video->isPlaying()) << "the video did not start";
        EXPECT_EQ(dsHeadlessMachine::current().countPlaying(), 1) << "its sound track plays in the mixer";
        ASSERT_TRUE(dsHeadlessMachine::current().lastBuffer());
        // DirectSound volumes are attenuations in hundredths of a decibel: 0 is full volume and
        // -10000 is silence. With sound off the track therefore still plays, only unheard.
        EXPECT_EQ(dsHeadlessMachine::current().lastBuffer()->volume, format.sound ? 0 : -10000)
            << "heard only while sound is on";

        // Frames count from 1 to match framesDelivered, which keeps a running total for the video.
        for (std::uint32_t frame = 1; frame <= video.colours.size(); ++frame)
        {
            SCOPED_TRACE(frame);
            dshowMachine::current().passFrames(1);
            // The frame arrives from another thread, so drawing waits until it is counted;
            // otherwise the previous frame's colour could be read.
            while (m_video->graph()->framesDelivered() < frame)
                std::this_thread::yield();
            // Frames 1 and 2 give index 0, 3 and 4 give 1, 5 and 6 give 2.
            const std::uint32_t wanted = kColours[(frame - 1) / kFramesEach];
            drawFrame([&] {
                for (const auto& [x, y] : {std::pair{kScreenWidth / 2, kVideoScreenHeight / 2}, std::pair{8, 8}})
                {
                    // The mask drops the top byte, leaving 0xRRGGBB to compare.
                    const std::uint32_t got = device->readPixel(x, y) & 0xFFFFFFu;
                    EXPECT_TRUE(CapturedFrame::near(got, wanted, kCompressedTolerance))
                        << std::hex << got << " at " << std::dec << x << "," << y << ", wanted " << std::hex << wanted;
                }
            });
        }
        dshowMachine::current().holdStreams(false);
        m_video->graph()->waitForEndOfStream();
        m_video->update(); // the end of the stream ends the video
        EXPECT_FALSE(m_video->isStarted());
        // Both files answer to the requested name "colours", so the first must be gone before the
        // second round asks for it.
        fs::remove(m_root / "datavideo" / format.file);
    }
    // TearDown leaves the broker alone, so "Sound/Enabled" is removed here.
    enBroker::instance().clear();
}

TEST_F(VideoDisplay, VideoThatCannotBeDecodedFailsAndIsLogged)
{
    std::ofstream(m_root / "datavideo" / "broken.mpg", std::ios::binary) << "\0\0\1\xBA not an MPEG stream after all";
    ASSERT_NO_FATAL_FAILURE(m_root3d.start(true));
    wsDxGraphics& root = wsDxGraphics::instance();
    m_video = std::make_unique<wsDsVideo>();
    m_video->setDeviceSource([&root] { return root.getDevice(); });
    // Counts each callback, so the test can tell a single failure from a repeated one and from a
    // start or finish.
    struct Listener : enVideoListener
    {
        void videoStarted() override { ++started; }
        void videoFinished() override { ++finished; }
        void videoFailed() override { ++failed; }
        int started = 0, finished = 0, failed = 0;
    } listener;
    // Created before the update, so that it catches what the player logs there.
    enLogCapture log;
    enVideoRequest& request = enVideoRequest::instance();
    request.videoName = enName("broken");
    request.listener = &listener;
    request.request();
    // One step is enough: the failure is reported to the listener and the request dropped within
    // it.
    m_video->update();
    EXPECT_FALSE(m_video->isStarted());
    EXPECT_EQ(listener.failed, 1);
    EXPECT_EQ(listener.started + listener.finished, 0);
    EXPECT_FALSE(request.isRequested()) << "the title moves on";
    EXPECT_NE(log.text().find("wsDsVideo:  Can't decode "), std::string::npos) << log.text();
    // The request outlives this test's local listener, so it must not keep pointing to it.
    request.listener = nullptr;
}
} // namespace
