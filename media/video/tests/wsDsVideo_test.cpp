/*
 * Drives the video player step by step on a headless device and checks what it shows, logs and
 * tells its listener. A test typically makes the device, writes a file into the video folder, puts
 * its name and a listener into the shared request and calls update, which starts playback and on a
 * later step notices its end. Texels are read only after the stream has delivered its frames and
 * prepareTextures has run. The request, the machines and the sound hub are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include "media/video/wsDsVideo.h"

#include "framework/playback/enVideoListener.h"
#include "framework/playback/enVideoRequest.h"
#include "media/tests/soundFixture.h"
#include "media/sound/wsDsSoundManager.h"
#include "media/video/wsDsVideoFile.h"
#include "platform/d3d8/d3dFormat.h"
#include "platform/d3d8/d3dSystem.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/dshow/dshowEncoder.h"
#include "platform/dshow/dshowGraph.h"
#include "platform/dshow/dshowOverlayMixer.h"
#include "platform/d3dx/d3dxTexture.h"

#include <memory>

namespace
{
// Counts the calls, so a test can tell "told once" from "told again". Tests that loop assign a
// fresh value to the same object, which keeps the pointer held by the request valid.
struct CountingListener : enVideoListener
{
    void videoStarted() override { ++started; }
    void videoFinished() override { ++finished; }
    void videoFailed() override { ++failed; }
    int started = 0, finished = 0, failed = 0;
};

// Pixel (x, y) of frame f as 0x00RRGGBB: every channel tells where it came from.
std::uint32_t pattern(std::uint32_t x, std::uint32_t y, std::uint32_t f)
{
    // Each channel wraps at 256. For (17, 139) in frame 2, red is 119 + 2 = 0x79, green 695 & 0xFF
    // = 0xB7 and blue 17 + 139 + 80 = 0xEC, giving 0x79B7EC.
    return ((x * 7 + f) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x + y + 40 * f) & 0xFF);
}

// Builds a whole video file in memory. Pixels are pushed row by row from the top, the order the
// writer takes; the file itself stores the bottom row first.
std::string videoBytes(std::uint32_t width, std::uint32_t height, std::uint32_t frames, std::uint32_t rate = 25)
{
    std::vector<std::vector<std::uint32_t>> pixels(frames);
    for (std::uint32_t f = 0; f < frames; ++f)
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                pixels[f].push_back(pattern(x, y, f));
    const std::vector<std::uint8_t> bytes = wsDsVideoFile::write(width, height, rate, pixels);
    return std::string(bytes.begin(), bytes.end());
}

// A player on a headless device, a request with a listener, and the video folder.
class VideoTest : public soundTest::SoundFixture
{
protected:
    // The player is made before any device exists. Its source is a lambda that reads the member
    // when called, so a device made later by makeDevice, or replaced between cases, is the one it
    // gets.
    void SetUp() override
    {
        SoundFixture::SetUp();
        d3dHeadlessMachine::restoreStandard();
        resetRequest();
        video = std::make_unique<wsDsVideo>();
        video->setDeviceSource([this] { return device.get(); });
    }
    // The player goes before the device it draws with. The request is cleared as well, because it
    // outlives the test and would otherwise keep a pointer to this fixture's listener.
    void TearDown() override
    {
        video.reset();
        device.reset();
        resetRequest();
        d3dHeadlessMachine::restoreStandard();
        SoundFixture::TearDown();
    }
    static void resetRequest()
    {
        enVideoRequest& request = enVideoRequest::instance();
        request.clear();
        request.listener = nullptr;
        request.videoName = enName();
    }

    // The device, its largest texture and the formats it samples set first.
    void makeDevice(std::uint32_t maxWidth = 2048, std::uint32_t maxHeight = 2048,
                    std::vector<d3dFormat> formats = {d3dFormat::A8R8G8B8, d3dFormat::A1R5G5B5})
    {
        // The model describes what the adapter can do, so it has to be filled in before
        // createDevice below.
        d3dHeadlessDeviceModel& model = d3dHeadlessMachine::current().adapters[0].hardware;
        model.caps.maxTextureWidth = maxWidth;
        model.caps.maxTextureHeight = maxHeight;
        model.textureFormats = std::move(formats);
        d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
        d3dPresentParameters parameters;
        parameters.backBufferWidth = 640;
        parameters.backBufferHeight = 480;
        parameters.backBufferFormat = d3dFormat::X8R8G8B8;
        parameters.backBufferCount = 1;
        parameters.windowed = true;
        // A failed ASSERT leaves only this helper, not the test that called it; the test would go
        // on with no device.
        ASSERT_EQ(system->createDevice(0, d3dDeviceType::Hardware, d3dWindow::None,
                                       d3dCreate::HardwareVertexProcessing, parameters, device),
                  d3dError::Ok);
    }

    void writeVideo(const std::string& file, const std::string& bytes)
    {
        fileTest::writeAll(m_root / "datavideo" / file, bytes);
    }

    // The stream is held until the test plays its frames, so no step races it.
    void request(const char* name)
    {
        dshowMachine::current().holdStreams(true);
        enVideoRequest& request = enVideoRequest::instance();
        request.videoName = enName(name);
        request.listener = &listener;
        request.request();
    }

    // Lets the held stream run to its end, so the last frame is the newest one delivered. The
    // graph must exist, so call this only after an update that started the video. The textures
    // still need prepareTextures afterwards.
    void playAllFrames()
    {
        dshowMachine::current().holdStreams(false);
        video->graph()->waitForEndOfStream();
    }

    // The texel at (x, y) of a texture as 0xAARRGGBB.
    static std::uint32_t texel(d3dTexture* texture, std::uint32_t x, std::uint32_t y)
    {
        d3dSurfaceDesc desc;
        texture->levelDesc(0, desc);
        d3dLockedRect locked;
        EXPECT_EQ(texture->lockRect(0, locked, 0), d3dError::Ok);
        // Rows are found by the locked pitch, not by width times pixel size, since a texture's
        // rows may be padded. The value has to be read before the unlock, after which the pointer
        // is no longer valid.
        const std::uint32_t value = d3dxDecodePixel(
            desc.format, locked.bits + std::size_t(y) * locked.pitch + std::size_t(x) * d3dFormatBytes(desc.format));
        texture->unlockRect(0);
        return value;
    }

    // The pixel as the texture's format keeps it.
    static std::uint32_t expected(d3dTexture* texture, std::uint32_t pixel)
    {
        d3dSurfaceDesc desc;
        texture->levelDesc(0, desc);
        // The pixel goes through the player's own conversion and back, so the loss of a 16-bit
        // format appears on both sides of a comparison. The channels are passed as blue, green,
        // red, lowest byte first.
        const std::uint32_t value = wsDsVideoTextureRenderer::convert(desc.format, pixel & 0xFF, (pixel >> 8) & 0xFF,
                                                                      (pixel >> 16) & 0xFF);
        // A 16-bit format decodes only the first two bytes, which hold the low half of the value
        // on a little-endian machine.
        std::uint8_t bytes[4] = {};
        std::memcpy(bytes, &value, 4);
        return d3dxDecodePixel(desc.format, bytes);
    }

    // Null until makeDevice.
    d3dRef<d3dDevice> device;
    std::unique_ptr<wsDsVideo> video;
    CountingListener listener;
};

TEST_F(VideoTest, FileIsTheFirstExtensionThatExists)
{
    struct Case
    {
        const char* edge;
        std::vector<const char*> extensions;
        const char* found; // none: no file
    };
    // The extensions are tried in a fixed order, not the order the files were made: ".avi" wins
    // although ".qt" is written first. A file ending in ".MPG" is found too, but the path reported
    // ends in ".mpg".
    const Case cases[] = {
        {"only the third", {".mov"}, ".mov"},
        {"first wins", {".qt", ".avi"}, ".avi"},
        {"upper-case file", {".MPG"}, ".mpg"},
        {"none of the four", {".wmv"}, nullptr},
    };
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // A new name per case keeps the files of earlier cases from being found.
        const std::string name = "clip" + std::to_string(made++);
        for (const char* extension : c.extensions)
            writeVideo(name + extension, "x");
        EXPECT_EQ(video->findFile(enName(name.c_str())), c.found != nullptr);
        if (c.found)
        {
            EXPECT_EQ(video->filePath(), m_root.string() + "/datavideo/" + name + c.found);
        }
    }
    // The file exists and the name does lead back to it, so the refusal can only come from the
    // name stepping out of the folder.
    writeVideo("inside.avi", "x");
    EXPECT_FALSE(video->findFile(enName("../datavideo/inside")));
}

// No overlay source is set here, so update first logs that there is no overlay surface, then tries
// textures and finds no file. The listener hears of one failure, and the request is withdrawn with
// it.
TEST_F(VideoTest, MissingVideoFailsAfterTheOverlayIsRefused)
{
    makeDevice();
    request("nothing");
    log.clear();
    video->update();
    EXPECT_EQ(log.text(), "wsDsVideo:  Aborting as DX7 surface doesn't exist\n");
    EXPECT_EQ(listener.failed, 1);
    EXPECT_EQ(listener.started + listener.finished, 0);
    EXPECT_FALSE(enVideoRequest::instance().isRequested());
    EXPECT_FALSE(video->isStarted());
    video->update();
    EXPECT_EQ(listener.failed, 1) << "a withdrawn request is not tried again";
}

TEST_F(VideoTest, DisplayWithAnOverlayPlaysThroughTheMixer)
{
    makeDevice();
    d3dRef<d3dOverlayDisplay> display;
    d3dRef<d3dOverlaySurface> surface;
    ASSERT_EQ(d3dCreateOverlayDisplay(display), d3dError::Ok);
    ASSERT_EQ(display->createPrimarySurface(surface), d3dError::Ok);
    // With a target on offer the player takes the overlay path, which is why the missing file
    // below is logged with another message than in the test before.
    video->setOverlaySource([&] { return wsDsVideo::OverlayTarget{display.get(), surface.get()}; });

    request("nothing");
    log.clear();
    video->update();
    EXPECT_EQ(log.text(), "wsDsVideo:  Failed to find a filetype for nothing\n");
    EXPECT_EQ(listener.failed, 1);

    writeVideo("logo.mov", videoBytes(8, 8, 2));
    request("logo");
    log.clear();
    video->update();
    EXPECT_EQ(log.text(), "wsDsVideo:  Connecting pins\n");
    EXPECT_EQ(listener.started, 1);
    EXPECT_TRUE(video->isStarted());
    EXPECT_EQ(video->texture(0), nullptr) << "the overlay needs no texture";
    // Opaque black is the key. The mixer must hold the same value as the player reports, or the
    // picture would be keyed on a colour that is not the one drawn.
    EXPECT_EQ(video->colourKey(), 0xFF000000u);
    auto* mixer = dynamic_cast<dshowOverlayMixer*>(video->graph()->findFilterByName("Overlay Mixer"));
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->display(), display.get());
    EXPECT_EQ(mixer->surface(), surface.get());
    EXPECT_EQ(mixer->colourKeyLow(), 0xFF000000u);
    EXPECT_TRUE(mixer->stretched());
    EXPECT_EQ(video->graph()->findFilterByName("Video Renderer"), nullptr);
    EXPECT_TRUE(enSoundManager::instance().getOneShots().empty()) << "the video's sound plays only with textures";
}

TEST_F(VideoTest, TexturePlaybackStartsOnceAndFinishesOnce)
{
    makeDevice();
    writeVideo("intro.avi", videoBytes(320, 240, 3));
    request("intro");
    video->update();
    EXPECT_EQ(listener.started, 1);
    EXPECT_TRUE(video->isPlaying());
    const std::vector<enSoundRequest> sounds = enSoundManager::instance().getOneShots();
    // Both requests come from the single update above: a silent one first, then the audible one,
    // both under the video's own name.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].sound, enName("intro"));
    EXPECT_EQ(sounds[0].volume, 0.0f) << "loaded when the graph is built";
    EXPECT_EQ(sounds[0].pitch, 0.0f);
    EXPECT_EQ(sounds[1].volume, 1.0f) << "heard when it first runs";
    EXPECT_EQ(sounds[1].pitch, 1.0f);

    playAllFrames();
    video->prepareTextures();
    d3dTexture* texture = video->texture(0);
    ASSERT_NE(texture, nullptr);
    // The device allows 2048, so one 512 by 256 texture holds the whole picture and texel
    // positions equal frame positions. Texel (17, 100) comes from source row 239 - 100 = 139 of
    // the last frame, number 2.
    for (const auto& [x, y] : {std::pair{0u, 0u}, {319u, 0u}, {17u, 100u}, {319u, 239u}})
    {
        // Names the point in one number: (17, 100) shows as 17100.
        SCOPED_TRACE(x * 1000 + y);
        // Rows are copied as delivered: the file's bottom row first.
        EXPECT_EQ(texel(texture, x, y), expected(texture, pattern(x, 239 - y, 2)));
    }

    log.clear();
    // The stream is already over, but the listener hears of it only on this step, which also
    // withdraws the request and drops the textures.
    video->update();
    EXPECT_EQ(log.text(), "wsDsVideo:  Stopped intro\n");
    EXPECT_EQ(listener.finished, 1);
    EXPECT_FALSE(enVideoRequest::instance().isRequested());
    EXPECT_FALSE(video->isPlaying());
    EXPECT_EQ(video->texture(0), nullptr);
    video->update();
    EXPECT_EQ(listener.started + listener.finished, 2) << "told once each";
}

// Frames fall due on the game's steps at the file's own rate: a step shows
// every frame due by then and none later, and while no step comes (a halted
// game) the picture holds.
TEST_F(VideoTest, FramesFollowTheGameStepsAtTheFilesRate)
{
    struct Case
    {
        const char* edge;
        std::uint32_t rate; // frames per second
    };
    constexpr std::uint32_t kFrames = 9;
    constexpr std::uint32_t kSide = 4;
    for (const Case c :
         {Case{"slower than the steps", 15}, Case{"between step rates", 25}, Case{"faster than the steps", 60}})
    {
        SCOPED_TRACE(c.edge);
        makeDevice();
        dshowMachine::current().setPaced(true);
        writeVideo("paced.avi", videoBytes(kSide, kSide, kFrames, c.rate));
        request("paced");
        // Undoes the hold set by request: here the pacing, not the hold, keeps frames from running
        // ahead.
        dshowMachine::current().holdStreams(false);
        video->update();
        ASSERT_TRUE(video->isPlaying());
        std::uint32_t steps = 0;
        // Frame 8 is the last. At 25 frames a second it needs 8 * 30 / 25 = 9.6, so 10 steps, and
        // one more to see the end: 11. At 15 the loop takes 17 steps and at 60 it takes 5.
        while (video->isStarted())
        {
            SCOPED_TRACE(steps);
            dshowGraph& graph = *video->graph();
            graph.waitForDueFrames();
            // Frame n is due at n / rate seconds; step k ends at k / 30.
            const std::uint32_t due = std::min(kFrames, steps * c.rate / 30 + 1);
            // The division rounds down and the 1 is frame 0, due at once. At rate 25, one step
            // gives 25 / 30 + 1 = 1 frame and two steps give 50 / 30 + 1 = 2. At rate 60 four
            // steps already reach all 9.
            ASSERT_EQ(graph.framesDelivered(), due);
            graph.waitForDueFrames();
            EXPECT_EQ(graph.framesDelivered(), due) << "no step, no frame";
            video->prepareTextures();
            d3dTexture* texture = video->texture(0);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texel(texture, 1, 0), expected(texture, pattern(1, kSide - 1, due - 1)));
            // Moves the game on by one step; the second wait above showed that waiting alone
            // delivers nothing.
            video->update();
            ++steps;
        }
        // The last frame's step, then the step that sees the stream's end.
        EXPECT_EQ(steps, ((kFrames - 1) * 30 + c.rate - 1) / c.rate + 1);
        EXPECT_EQ(listener.finished, 1);
        // The next rate needs fresh counts, an empty request and no device left from this one.
        listener = CountingListener{};
        resetRequest();
        device.reset();
    }
}

TEST_F(VideoTest, TexturesFollowWhatTheDeviceCanMake)
{
    struct Case
    {
        const char* edge;
        std::uint32_t maxWidth, maxHeight, width, height;
        bool tiled;
        std::uint32_t textureWidth, textureHeight;
        float extentX, extentY;
    };
    // The extents are picture size over texture size: 320 / 512 = 0.625 for a single texture, 320
    // / 256 = 1.25 when counted in tiles. They pass 1 where the picture is larger than one
    // texture, and 800 / 256 = 3.125 passes even the three columns of tiles. In the last case the
    // width fits one texture, so the picture stays untiled and the rows beyond 256 are lost.
    const Case cases[] = {
        {"large textures", 2048, 2048, 320, 240, false, 512, 256, 0.625f, 0.9375f},
        {"limited to 256", 256, 256, 320, 240, true, 256, 256, 1.25f, 0.9375f},
        {"512 square becomes tiles", 512, 512, 600, 300, true, 256, 256, 600 / 256.0f, 300 / 256.0f},
        {"wider than the tiles", 256, 256, 800, 600, true, 256, 256, 800 / 256.0f, 600 / 256.0f},
        {"taller than its one texture", 1024, 256, 600, 300, false, 1024, 256, 600 / 1024.0f, 300 / 256.0f},
    };
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        makeDevice(c.maxWidth, c.maxHeight);
        const std::string name = "clip" + std::to_string(made++);
        writeVideo(name + ".avi", videoBytes(c.width, c.height, 1));
        request(name.c_str());
        log.clear();
        video->update();
        ASSERT_TRUE(video->isPlaying());
        EXPECT_EQ(video->isTiled(), c.tiled);
        EXPECT_EQ(log.text().find("Going into voodoo mode\n") != std::string::npos, c.tiled);
        EXPECT_FLOAT_EQ(video->usedWidth(), c.extentX);
        EXPECT_FLOAT_EQ(video->usedHeight(), c.extentY);
        // Untiled playback fills index 0 alone.
        for (int i = 0; i < wsDxVideoPicture::kTiles; ++i)
            EXPECT_EQ(video->texture(i) != nullptr, i == 0 || c.tiled) << i;
        d3dSurfaceDesc desc;
        video->texture(0)->levelDesc(0, desc);
        EXPECT_EQ(desc.width, c.textureWidth);
        EXPECT_EQ(desc.height, c.textureHeight);

        playAllFrames();
        video->prepareTextures();
        // The last pixel each texture holds, and where it came from.
        const std::uint32_t x = c.tiled ? std::min(c.width, 768u) - 1 : std::min(c.width, desc.width) - 1;
        const std::uint32_t y = c.tiled ? std::min(c.height, 512u) - 1 : std::min(c.height, desc.height) - 1;
        // Tiles lie in two rows of three, 768 by 512 pixels together. For 800 by 600 the last
        // pixel held is (767, 511): tile 1 * 3 + 2 = 5, texel (255, 255), from source row 600 - 1
        // - 511 = 88.
        d3dTexture* texture = c.tiled ? video->texture(int(y / 256) * 3 + int(x / 256)) : video->texture(0);
        EXPECT_EQ(texel(texture, x % desc.width, y % desc.height), expected(texture, pattern(x, c.height - 1 - y, 0)));
        // Stopped by hand, because the next case puts another device in place.
        video->stop();
        EXPECT_EQ(video->texture(0), nullptr);
    }
}

TEST_F(VideoTest, PixelsConvertToEachTextureFormat)
{
    struct Case
    {
        d3dFormat format;
        std::uint8_t blue, green, red;
        std::uint32_t value;
    };
    // The 16-bit format keeps the top five bits of a channel and sets its alpha bit. Blue 0x07
    // drops to 0, green 0x08 becomes 1 and red 0xF8 becomes 0x1F, together 0xFC20.
    const Case cases[] = {
        {d3dFormat::A8R8G8B8, 0x12, 0x34, 0x56, 0xFF563412u},
        {d3dFormat::A8R8G8B8, 0, 0, 0, 0xFF000000u},
        {d3dFormat::A1R5G5B5, 0xFF, 0xFF, 0xFF, 0xFFFFu},
        {d3dFormat::A1R5G5B5, 0x07, 0x08, 0xF8, 0x8000u | (0x1Fu << 10) | (1u << 5) | 0u},
        {d3dFormat::A1R5G5B5, 0, 0, 0, 0x8000u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(wsDsVideoTextureRenderer::convert(c.format, c.blue, c.green, c.red), c.value);
    }

    // Only the 32-bit format is offered, so the texture has to use it and no colour bits are lost.
    makeDevice(2048, 2048, {d3dFormat::A8R8G8B8});
    writeVideo("deep.avi", videoBytes(4, 4, 1));
    request("deep");
    video->update();
    playAllFrames();
    video->prepareTextures();
    // Texel row 3 of 4 is source row 0, so the value is 0xFF070001.
    EXPECT_EQ(texel(video->texture(0), 1, 3), 0xFF000000u | pattern(1, 0, 0)) << "alpha 255, colours whole";
}

TEST_F(VideoTest, PlaybackEndsOnWithdrawalErrorsAndLostActivation)
{
    makeDevice();
    writeVideo("intro.avi", videoBytes(8, 8, 2));
    struct Case
    {
        const char* edge;
        std::function<void(dshowGraph&)> cause;
        std::string log;
    };
    const std::string stopped = "wsDsVideo:  Stopped intro\n";
    const std::string failure = "WsDsVideo:  Failure - unsupported video format?\n";
    // An event that breaks playback logs the failure and then the stop; a withdrawal logs the stop
    // alone. A state query that cannot cue is reported as a failed start, without a stop line. In
    // all five cases the listener is told "finished", since it was already told that the video
    // started.
    const Case cases[] = {
        {"withdrawn", [](dshowGraph&) { enVideoRequest::instance().clear(); }, stopped},
        {"activation lost", [](dshowGraph& g) { g.notify(dshowEvent::Activate, 0); }, failure + stopped},
        {"stream aborted", [](dshowGraph& g) { g.notify(dshowEvent::ErrorAbort); }, failure + stopped},
        {"window gone", [](dshowGraph& g) { g.notify(dshowEvent::WindowDestroyed); }, failure + stopped},
        {"cannot cue",
         [](dshowGraph&) { dshowMachine::current().fail(dshowOp::getState, dshowError::CantCue, 1); },
         "wsDsVideo:  Failed to start intro\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        listener = {};
        // The stream stays held through the case, so playback cannot end by running out of frames.
        request("intro");
        video->update();
        ASSERT_TRUE(video->isStarted());
        video->graph()->notify(dshowEvent::Activate, 1); // gaining activation changes nothing
        video->update();
        ASSERT_TRUE(video->isStarted());
        c.cause(*video->graph());
        // Cleared after the cause, so the log holds only what the ending step writes.
        log.clear();
        video->update();
        EXPECT_EQ(log.text(), c.log);
        EXPECT_EQ(listener.finished, 1);
        EXPECT_FALSE(video->isStarted());
        EXPECT_FALSE(video->isPlaying());
        EXPECT_FALSE(enVideoRequest::instance().isRequested());
    }
}

TEST_F(VideoTest, CutVideoFailsCleanlyAtEveryLength)
{
    makeDevice();
    // Two small frames keep the file short enough to try each cut in turn.
    const std::string whole = videoBytes(3, 2, 2);
    // Starts with an empty file and stops one byte short of the whole. The same player goes
    // through all the cuts, so anything left behind by one failure would show in the next.
    for (std::size_t length = 0; length < whole.size(); ++length)
    {
        SCOPED_TRACE(length);
        writeVideo("cut.avi", whole.substr(0, length));
        listener = {};
        request("cut");
        video->update();
        EXPECT_EQ(listener.failed, 1);
        EXPECT_FALSE(video->isStarted());
        EXPECT_EQ(video->texture(0), nullptr);
        EXPECT_FALSE(enVideoRequest::instance().isRequested());
    }
}

TEST_F(VideoTest, AbortTellsAPlayingVideosListenerItFinished)
{
    makeDevice();
    // With nothing playing, abort must tell no one.
    video->abort();
    EXPECT_EQ(listener.finished, 0);
    writeVideo("intro.avi", videoBytes(8, 8, 2));
    request("intro");
    video->update();
    video->abort();
    // A video cut short after it started counts as finished, not failed.
    EXPECT_EQ(listener.finished, 1);
    EXPECT_EQ(listener.failed, 0);
    EXPECT_FALSE(enVideoRequest::instance().isRequested());
    EXPECT_EQ(video->texture(0), nullptr);
}

// A video with a sound track of its own plays that alone: the sound file of
// its name is neither loaded nor played beside it (a missing one would log
// "wsDsDevice: Can't play [...]" each time).
TEST_F(VideoTest, AVideoWithItsOwnSoundQueuesNoSoundOfItsName)
{
    makeDevice();
    wsDsSoundManager& sound = wsDsSoundManager::instance();
    // The sound manager is shared by the process, so a test that starts it also shuts it down at
    // its end.
    ASSERT_TRUE(sound.init(win32::WindowHandle::None));
    dshowEncoder::Video withSound;
    withSound.container = "avi";
    withSound.colours = {0xFF0000, 0x00FF00};
    withSound.tone = dshowEncoder::Tone{440.0f, 0.5f, 0.5f};
    const std::vector<std::uint8_t> bytes = dshowEncoder::writeVideo(withSound);
    ASSERT_FALSE(bytes.empty());
    writeVideo("tamsor.avi", std::string(bytes.begin(), bytes.end()));
    request("tamsor");
    log.clear();
    // No sound file of this name is written, so a one-shot queued under it would leave its
    // complaint in the log when the sound manager updates.
    for (int step = 0; step < 3; ++step)
    {
        video->update();
        sound.update();
    }
    EXPECT_TRUE(video->isPlaying());
    EXPECT_TRUE(enSoundManager::instance().getOneShots().empty());
    EXPECT_EQ(log.text().find("Can't play"), std::string::npos) << log.text();
    // Takes away what was mixed so far, leaving the peak below to the sound of the advance alone.
    machine.takeOutput();
    machine.advance(4410);
    EXPECT_GT(soundTest::peakOf(machine.takeOutput()), 1000) << "its own track is heard";
    video->stop();
    sound.shutdown();
}

TEST_F(VideoTest, TearDownDropsTheCachedOneShots)
{
    makeDevice();
    wsDsSoundManager& sound = wsDsSoundManager::instance();
    ASSERT_TRUE(sound.init(win32::WindowHandle::None));
    // Shares the video's name, because texture playback queues one-shots under that name.
    writeSound("intro", soundTest::waveBytes({1, 2, 3, 4}));
    writeVideo("intro.avi", videoBytes(8, 8, 1));
    request("intro");
    video->update();
    sound.update(); // plays the queued one-shots, caching their buffers
    // Counts the buffers that hold sounds and are not yet released. The primary buffer is left out
    // because it belongs to the output itself, not to a sound.
    auto live = [this] {
        int count = 0;
        for (const auto& buffer : machine.buffers())
            count += !buffer->primary && !buffer->released;
        return count;
    };
    // Shows there was something to drop; otherwise the zero below would prove nothing.
    EXPECT_GT(live(), 0);
    video->stop();
    // Checked before shutdown, so it is the video's stop that released the buffers.
    EXPECT_EQ(live(), 0);
    sound.shutdown();
}
} // namespace
