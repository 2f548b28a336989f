// The title screen on a display of its own: its three intro videos, files
// of one colour each (an MPEG-1 ".mpg" and an AVI made by the media encoder,
// then one of our own format), fill the render window in turn; Escape, pushed
// as SDL's key event to that window, reaches the title through the
// keyboard's menu producer and ends each one, the next one starts, and
// after the third the prompt's text is drawn where the title scene puts it.
// At the prompt, Return pushed the same way and the accept button of a
// virtual standard pad each reach the title as select, through their own
// producers, and "LOADING..." replaces the prompt on screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "behaviours/ui/enUILocalTexts.h"
#include "behaviours/ui/enUIPCDualShockInputs.h"
#include "behaviours/ui/enUIPCKeyboardInputs.h"
#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "core/graphics/enCamera.h"
#include "core/graphics/enImage.h"
#include "core/graphics/enImageBankData.h"
#include "core/graphics/enImageFrameList.h"
#include "core/tests/enTestPatience.h"
#include "framework/entities/enAIList.h"
#include "framework/entities/enEntityManager.h"
#include "framework/playback/enVideoRequest.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/menus/gaFEScreenTitleScreenAI.h"
#include "game/frontend/scene/gaFrontendMenuScenes.h"
#include "game/race/text/gaLocal.h"
#include "media/input/wsInputManager.h"
#include "media/video/wsDsVideo.h"
#include "media/video/wsDsVideoFile.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/dinput/headless/diHeadlessMachine.h"
#include "platform/dshow/dshowGraph.h"
#include "platform/dshow/dshowEncoder.h"
#include "platform/dshow/dshowMachine.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/sdl/d3dGlDevice.h"
#include "platform/sdl/tests/VirtualJoystick.h"
#include "platform/win32/Message.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/display/DisplayTestSteps.h"
#include "program/tests/display/GameDisplay.h"
#include "program/tests/display/PushedEvents.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/tests/wsDxModelScene.h"

namespace
{
namespace fs = std::filesystem;

constexpr int kTitleScreenWidth = 640;
constexpr int kTitleScreenHeight = 480;
constexpr int kTitleTolerance = 8;
constexpr std::uint32_t kTitleBackground = wsDxHardware::kClearColour & 0xFFFFFF;
// One colour a video, in the title's order; a second a frame, far longer
// than the test, so only Escape ends them.
constexpr std::uint32_t kVideoColours[3] = {0xE02020, 0x20C040, 0x3040E0};
constexpr std::uint32_t kTitleVideoWidth = 64;
constexpr std::uint32_t kTitleVideoHeight = 48;
constexpr std::uint32_t kVideoFrames = 8;
constexpr std::uint32_t kVideoRate = 1;
// The compressed ones: MPEG-1 takes no rate below 24, so they are long.
constexpr std::uint32_t kCompressedRate = 24;
constexpr std::uint32_t kCompressedFrames = 24 * 30;
// The prompt's font: every printable character one white block.
constexpr std::int32_t kPromptFontText = 103;
constexpr std::int32_t kPromptGlyphWidth = 8;
constexpr std::int32_t kPromptGlyphHeight = 10;
constexpr std::uint32_t kPromptTexture = 40;
constexpr float kPromptY = 120.0f;  // where the title scene puts "ContinueText"
constexpr float kLoadingY = 90.0f;  // and "PressSpaceText"
constexpr int kPromptLetters = 11;  // "PRESS SPACE"
constexpr int kLoadingLetters = 10; // "LOADING..."
const auto kFrameWait = enTestPatience(20);

class TitleDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("korlan-title-" + std::to_string(getpid()));
        fs::create_directories(m_root / "datavideo");
        m_folders = std::make_unique<enDataFolders>(m_root.string().c_str());
        m_previousFolders = enDataFolders::replaceInstance(m_folders.get());
        m_capture = m_root / "capture.ppm";
        setenv(d3dGlDevice::kCaptureVariable, ("1:" + m_capture.string()).c_str(), 1); // the first video
        d3dHeadlessMachine::restoreStandard();
        d3dSetBackend(&m_backend);
        dshowMachine::current().reset();
        diHeadlessMachine::current().reset();
        enUILocalTexts::install(&gaLocal::instance());
        m_camera.viewportWidth = kTitleScreenWidth;
        m_camera.viewportHeight = kTitleScreenHeight;
    }
    void TearDown() override
    {
        enEntityManager::instance().clear();
        enEggListManager::instance().clear();
        enAIList::instance().clear();
        if (m_display)
            m_display->setKeyHook(nullptr);
        m_devices.shutdown();
        m_pad.reset(); // while SDL's joysticks run
        m_input.uninstall();
        wsDxVideoPicture::install(nullptr);
        m_video.reset();
        if (m_resources)
            m_resources->textures.clear(); // while the device lives
        m_root3d.stop();
        if (m_resources)
        {
            wsDxResources::installMaker(m_previousMaker);
            wsDxGraphics::instance().remakeResources();
        }
        d3dSetBackend(nullptr);
        dshowMachine::current().reset();
        dshowSetFileReader(nullptr);
        unsetenv(d3dGlDevice::kCaptureVariable);
        enVideoRequest::instance().clear();
        enVideoRequest::instance().listener = nullptr;
        enUILocalTexts::install(nullptr);
        enBroker::instance().clear();
        enDataFolders::replaceInstance(m_previousFolders);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // "mpeg" as a ".mpg" file, "avi" as an ".avi" one, else our own format.
    void writeVideo(const char* name, std::uint32_t colour, const char* container = nullptr)
    {
        if (container)
        {
            dshowEncoder::Video video;
            video.container = container;
            video.width = kTitleVideoWidth;
            video.height = kTitleVideoHeight;
            video.framesPerSecond = kCompressedRate;
            video.colours.assign(kCompressedFrames, colour);
            const std::vector<std::uint8_t> file = dshowEncoder::writeVideo(video);
            ASSERT_FALSE(file.empty());
            const std::string extension = std::string(container) == "mpeg" ? ".mpg" : ".avi";
            std::ofstream(m_root / "datavideo" / (std::string(name) + extension), std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
            return;
        }
        const std::vector<std::uint32_t> pixels(kTitleVideoWidth * kTitleVideoHeight, colour);
        const std::vector<std::vector<std::uint32_t>> frames(kVideoFrames, pixels);
        const std::vector<std::uint8_t> file = wsDsVideoFile::write(kTitleVideoWidth, kTitleVideoHeight, kVideoRate, frames);
        std::ofstream(m_root / "datavideo" / (std::string(name) + ".avi"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }

    // A virtual standard pad, when asked for, is attached before the input
    // devices start, so the pad's producer finds it.
    void startDevices(bool withPad = false)
    {
        ASSERT_NO_FATAL_FAILURE(m_root3d.start(true));
        wsDxGraphics& root = wsDxGraphics::instance();
        m_previousMaker = wsDxResources::installMaker([] { return std::make_unique<wsDxSceneResources>(); });
        root.remakeResources();
        m_resources = static_cast<wsDxSceneResources*>(root.resources());

        m_video = std::make_unique<wsDsVideo>();
        m_video->setDeviceSource([&root] { return root.getDevice(); });
        wsDxVideoPicture::install(m_video.get());

        ASSERT_TRUE(m_input.start()) << m_input.whyNot();
        m_input.install();
        if (withPad)
        {
            m_pad = std::make_unique<sdl::testing::VirtualJoystick>("Title Pad");
            ASSERT_TRUE(m_pad->attached()) << SDL_GetError();
        }
        m_display = sdl::SdlDisplay::installed();
        ASSERT_NE(m_display, nullptr);
        m_display->setKeyHook([this](int scancode, bool down) { m_input.keyEvent(scancode, down); });
        ASSERT_TRUE(m_devices.init(win32::WindowHandle::None));
        m_input.focusChanged(true);
    }

    // The prompt's font under the bank name the label asks for.
    void addPromptFont()
    {
        auto image = std::make_unique<enImage>(2, 2);
        image->fill(0xFFFFFFFFu);
        m_resources->addTexture(kPromptTexture, std::move(image));
        const int block = m_promptFont.addFrame(flatBlockFrame(kPromptTexture, kPromptGlyphWidth, kPromptGlyphHeight));
        for (int code = 32; code < 127; ++code)
            m_promptFont.mapCode(static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(block));
        m_resources->banks[enUILocalTexts::get().textAsBank(kPromptFontText).getId()] = &m_promptFont;
    }

    // The title's scene, hatched as a screen change hatches it, and the
    // keyboard's and the pad's menu producers as the frontend's root holds them.
    void hatchTitle()
    {
        enAIList& prototypes = enAIList::instance();
        prototypes.clear();
        prototypes.registerPrototype(std::make_unique<gaFEScreenTitleScreenAI>());
        prototypes.registerPrototype(std::make_unique<enUIText>());
        enEggList& list = *enEggListManager::instance().createList(enName("FrontendScreens/Title"));
        gaFrontendMenuScenes::addTitleEggs(list);
        list.hatch();
        auto* keyboard = new enEntity;
        keyboard->setTickPriority(6);
        keyboard->setAI(0, std::make_unique<enUIPCKeyboardInputs>());
        auto* pad = new enEntity;
        pad->setTickPriority(6);
        pad->setAI(0, std::make_unique<enUIPCDualShockInputs>());
    }

    void pushKey(SDL_Scancode scancode, bool down)
    {
        SDL_Event e = pushedKey(down, SDL_GetKeyFromScancode(scancode), scancode,
                                SDL_GetWindowID(m_display->sdlWindow(m_root3d.window.handle())));
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // One game step in the loop's order: input, entities, the video player.
    void gameStep()
    {
        dispatchPushedEvents();
        m_devices.update();
        enEntityManager::instance().tick();
        m_video->update();
    }

    // Waits for the streaming thread's first frame of the playing video.
    bool firstFrameDelivered()
    {
        const auto until = std::chrono::steady_clock::now() + kFrameWait;
        while (m_video->graph() && m_video->graph()->framesDelivered() < 1)
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::yield();
        }
        return m_video->graph() != nullptr;
    }

    struct Probe
    {
        const char* what;
        int x, y;
        std::uint32_t colour; // 0xRRGGBB
    };

    // One frame of these entities' 2D parts over whatever video plays; each
    // probe is read from the back buffer once everything is drawn, before
    // the present.
    void drawAndProbe(const std::vector<enEntity*>& entities, std::initializer_list<Probe> probes)
    {
        wsDxGraphics& root = wsDxGraphics::instance();
        wsDxHardware& renderer = *root.renderer();
        auto* device = dynamic_cast<d3dGlDevice*>(root.getDevice());
        ASSERT_NE(device, nullptr);
        renderer.beginFrame(1.0f);
        renderer.beginView();
        renderer.setCamera(&m_camera);
        renderer.applyView();
        for (enEntity* entity : entities)
            renderer.drawEntity(entity, true);
        renderer.endView();
        for (const Probe& probe : probes)
        {
            SCOPED_TRACE(probe.what);
            const std::uint32_t got = device->readPixel(probe.x, probe.y) & 0xFFFFFFu;
            EXPECT_TRUE(CapturedFrame::near(got, probe.colour, kTitleTolerance))
                << std::hex << got << " at " << std::dec << probe.x << "," << probe.y << ", wanted " << std::hex
                << probe.colour;
        }
        renderer.endFrame();
    }

    // Row, middle and half width on screen of a label of blocks hanging from y.
    struct TitleLine
    {
        int row, middle, half;
    };
    static TitleLine titleLine(float y, int letters)
    {
        return {kTitleScreenHeight - static_cast<int>(y) + kPromptGlyphHeight / 2, kTitleScreenWidth / 2,
                letters * kPromptGlyphWidth / 2};
    }

    // The title after an earlier visit's videos: the prompt at once, drawn
    // where the title scene puts it.
    void showPromptAtOnce()
    {
        enBroker& broker = enBroker::instance();
        broker.setBool(enName("Frontend/VideosHavePlayed"), true);
        broker.setInt(enName("Frontend/TitleMode"), 3);
        addPromptFont();
        hatchTitle();
        gameStep(); // the title shows the prompt and its label takes the text
        ASSERT_EQ(broker.getInt(enName("Frontend/TitleMode")), 4);
        ASSERT_EQ(broker.getInt(enName("Frontend/TitleScreen")), 3);
        const TitleLine line = titleLine(kPromptY, kPromptLetters);
        const TitleLine below = titleLine(kLoadingY, kLoadingLetters);
        drawTitleTexts({{"the prompt's middle", line.middle, line.row, 0xFFFFFF},
                        {"no loading text", below.middle, below.row, kTitleBackground}});
    }

    static std::string titleText(const char* path)
    {
        const char* text = enBroker::instance().getStringText(path).getText();
        return text ? text : "";
    }

    // Both of the title's labels drawn over the background.
    void drawTitleTexts(std::initializer_list<Probe> probes)
    {
        enEntity* prompt = enEntityManager::instance().findEntity(enName("ContinueText"));
        enEntity* loading = enEntityManager::instance().findEntity(enName("PressSpaceText"));
        ASSERT_NE(prompt, nullptr);
        ASSERT_NE(loading, nullptr);
        drawAndProbe({prompt, loading}, probes);
    }

    // After select: the prompt gone, "LOADING..." in its own place.
    void expectLoadingShown()
    {
        EXPECT_EQ(titleText("Frontend/TitleScreen/ContinueText"), "");
        EXPECT_EQ(titleText("Frontend/TitleScreen/PressSpaceText"), "LOADING...");
        gameStep(); // the labels take their new texts
        const TitleLine line = titleLine(kPromptY, kPromptLetters);
        const TitleLine below = titleLine(kLoadingY, kLoadingLetters);
        drawTitleTexts({{"the prompt gone", line.middle, line.row, kTitleBackground},
                        {"the loading text's middle", below.middle, below.row, 0xFFFFFF},
                        {"its first letter", below.middle - below.half + 2, below.row, 0xFFFFFF},
                        {"its last letter", below.middle + below.half - 2, below.row, 0xFFFFFF}});
    }

    fs::path m_root;
    fs::path m_capture;
    std::unique_ptr<enDataFolders> m_folders;
    enDataFolders* m_previousFolders = nullptr;
    d3dGlBackend m_backend;
    wsDxStartedRoot m_root3d;
    enCamera m_camera;
    wsDxResources::Maker m_previousMaker;
    wsDxSceneResources* m_resources = nullptr;
    enImageBankData m_promptFont;
    std::unique_ptr<wsDsVideo> m_video;
    sdl::SdlInput m_input;
    wsInputManager m_devices;
    sdl::SdlDisplay* m_display = nullptr;
    std::unique_ptr<sdl::testing::VirtualJoystick> m_pad;
};

TEST_F(TitleDisplay, EscapeEndsEachIntroVideoAndThePromptIsDrawnAfterTheThird)
{
    const char* containers[3] = {"mpeg", "avi", nullptr};
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(writeVideo(gaFEScreenTitleScreenAI::kVideos[i], kVideoColours[i], containers[i]));
    ASSERT_NO_FATAL_FAILURE(startDevices());
    addPromptFont();
    hatchTitle();
    enBroker& broker = enBroker::instance();

    gameStep(); // the title starts and asks for the first video, which starts
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(gaFEScreenTitleScreenAI::kVideos[i]);
        ASSERT_TRUE(m_video->isStarted()) << "the video did not start";
        EXPECT_STREQ(enVideoRequest::instance().videoName.getText(), gaFEScreenTitleScreenAI::kVideos[i]);
        ASSERT_TRUE(firstFrameDelivered());
        gameStep(); // a step while it plays: the picture is ready
        ASSERT_TRUE(m_video->isPlaying());
        // The picture fills the screen: no band at its right or its bottom.
        drawAndProbe({}, {{"the middle of the screen", kTitleScreenWidth / 2, kTitleScreenHeight / 2, kVideoColours[i]},
                          {"near a corner", 6, 6, kVideoColours[i]},
                          {"in the right quarter", kTitleScreenWidth * 7 / 8, kTitleScreenHeight / 2, kVideoColours[i]},
                          {"near the right edge", kTitleScreenWidth - 2, kTitleScreenHeight / 4, kVideoColours[i]},
                          {"near the bottom right corner", kTitleScreenWidth - 2, kTitleScreenHeight - 2,
                           kVideoColours[i]}});
        if (i == 0)
        {
            CapturedFrame captured;
            ASSERT_TRUE(captured.load(m_capture.string())) << "no capture of the first frame";
            ASSERT_EQ(captured.width, kTitleScreenWidth);
            EXPECT_TRUE(CapturedFrame::near(captured.at(320, 240), kVideoColours[0], kTitleTolerance))
                << std::hex << captured.at(320, 240);
        }
        EXPECT_EQ(broker.getInt(enName("Frontend/TitleMode")), i);

        ASSERT_NO_FATAL_FAILURE(pushKey(SDL_SCANCODE_ESCAPE, true));
        gameStep(); // back: the title withdraws the video and the player ends it
        EXPECT_FALSE(m_video->isStarted());
        EXPECT_EQ(broker.getInt(enName("Frontend/TitleMode")), i + 1);
        ASSERT_NO_FATAL_FAILURE(pushKey(SDL_SCANCODE_ESCAPE, false));
        gameStep(); // the next video is asked for and starts
    }
    EXPECT_FALSE(m_video->isStarted());
    EXPECT_TRUE(broker.getBool(enName("Frontend/VideosHavePlayed")));
    gameStep(); // the prompt's label takes its text
    EXPECT_EQ(broker.getInt(enName("Frontend/TitleMode")), 4);

    enEntity* prompt = enEntityManager::instance().findEntity(enName("ContinueText"));
    ASSERT_NE(prompt, nullptr);
    // "PRESS SPACE", eleven white blocks centred on x = 320, hanging from y = 120.
    const TitleLine line = titleLine(kPromptY, kPromptLetters);
    drawAndProbe({prompt}, {{"the prompt's middle", line.middle, line.row, 0xFFFFFF},
                            {"its first letter", line.middle - line.half + 2, line.row, 0xFFFFFF},
                            {"its last letter", line.middle + line.half - 2, line.row, 0xFFFFFF},
                            {"left of it", line.middle - line.half - 6, line.row, kTitleBackground},
                            {"below it", line.middle, line.row + kPromptGlyphHeight, kTitleBackground}});
}

TEST_F(TitleDisplay, ReturnPushedToTheWindowSelectsAtThePrompt)
{
    ASSERT_NO_FATAL_FAILURE(startDevices());
    ASSERT_NO_FATAL_FAILURE(showPromptAtOnce());
    ASSERT_NO_FATAL_FAILURE(pushKey(SDL_SCANCODE_RETURN, true));
    gameStep(); // the keyboard's producer writes select; the title reads it
    expectLoadingShown();
}

TEST_F(TitleDisplay, ThePadsAcceptButtonSelectsAtThePrompt)
{
    ASSERT_NO_FATAL_FAILURE(startDevices(true));
    ASSERT_NO_FATAL_FAILURE(showPromptAtOnce());
    gameStep(); // the pad seen idle: its producer only reports a fresh press
    EXPECT_EQ(titleText("Frontend/TitleScreen/PressSpaceText"), "");
    m_pad->button(SDL_CONTROLLER_BUTTON_A, true);
    gameStep(); // the pad's producer writes select; the title reads it
    expectLoadingShown();
    m_pad->button(SDL_CONTROLLER_BUTTON_A, false);
}
} // namespace
