// The frontend walk on a display of its own, as the game runs on a machine
// with one: SDL's windows, the OpenGL device and the SDL keyboard, the keys
// pushed as SDL key events to the game's window at the same steps as the
// headless walk. The walk passes the same checks and loads the same scenes,
// and the pictures drawn at its steps 1, 2, 7 and 8 show at probe pixels the
// title's prompt, the main menu's active button, the stage's walls along
// the road ahead of car 0, and the results rows' text.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "framework/app/wsApplication.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/dinput/diTypes.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/sdl/d3dGlDevice.h"
#include "platform/win32/Message.h"
#include "program/tests/CapturedFrame.h"
#include "program/tests/GameDisplay.h"
#include "program/tests/KorlanFrontendRun.h"
#include "program/tests/KorlanFrontendWalk.h"
#include "program/tests/PushedEvents.h"
#include "render/frame/wsDxGraphics.h"

namespace
{
namespace fs = std::filesystem;

// The 2D screen's size, which the pictures are scaled from.
constexpr float kWalkScreenWidth = 640.0f;
constexpr float kWalkScreenHeight = 480.0f;
constexpr int kWalkTolerance = 24;
// The demo data's bitmap glyphs.
constexpr int kWalkGlyphHeight = 12;
constexpr float kWalkTextSpan = 60.0f; // how far along a text's line its glyphs are looked for
constexpr float kWalkLineSlack = 4.0f;
// The title's prompt line (2D y up), centred.
constexpr float kWalkPromptY = 120.0f;
constexpr float kWalkPromptX = 320.0f;
// The main menu's first two buttons: bottom-left corners and size.
constexpr float kWalkButtonX = 256.0f;
constexpr float kWalkFirstButtonY = 330.0f;
constexpr float kWalkSecondButtonY = 290.0f;
constexpr float kWalkButtonWidth = 128.0f;
constexpr float kWalkButtonHeight = 32.0f;
// The results' name column and its first row.
constexpr float kWalkNamesX = 150.0f;
constexpr float kWalkRowsY = 360.0f;
constexpr int kWalkChannelLead = 40; // one colour channel above another by this much
// The stage's walls (0.6, 0.55, 0.5), drawn without lighting.
constexpr std::uint32_t kWalkWallColour = 0x998C80;

struct WalkKey
{
    int diCode;
    SDL_Scancode scancode;
};
constexpr WalkKey kWalkKeys[] = {{diKey::Return, SDL_SCANCODE_RETURN}, {diKey::Escape, SDL_SCANCODE_ESCAPE},
                                 {diKey::Up, SDL_SCANCODE_UP},         {diKey::Down, SDL_SCANCODE_DOWN},
                                 {diKey::Left, SDL_SCANCODE_LEFT},     {diKey::Right, SDL_SCANCODE_RIGHT},
                                 {diKey::A, SDL_SCANCODE_A}};

int red(std::uint32_t c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
int blue(std::uint32_t c)
{
    return static_cast<int>(c & 0xFF);
}

class KorlanFrontendWalkDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        unsetenv("KORLAN_HEADLESS");
        m_folder = fs::temp_directory_path() / ("korlan-frontend-walk-display-" + std::to_string(::getpid()));
        std::error_code error;
        fs::remove_all(m_folder, error);
        m_display = sdl::SdlDisplay::installed();
        ASSERT_NE(m_display, nullptr);
        d3dSetBackend(&m_glBackend);
        ASSERT_TRUE(m_input.start()) << m_input.whyNot();
        m_input.install();
        m_display->setKeyHook([this](int scancode, bool down) { m_input.keyEvent(scancode, down); });
        m_display->setFocusHook([this](bool active) { m_input.focusChanged(active); });
    }

    void TearDown() override
    {
        m_run.end();
        if (m_display)
        {
            m_display->setKeyHook(nullptr);
            m_display->setFocusHook(nullptr);
        }
        m_input.uninstall();
        d3dSetBackend(nullptr);
        std::error_code error;
        fs::current_path(fs::temp_directory_path(), error);
        fs::remove_all(m_folder, error);
    }

    // SDL's pending events handed to their windows, so the key hook has run.
    static void settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            SDL_GetGlobalMouseState(nullptr, nullptr); // a round trip to the server
            win32::Message m;
            while (win32::peekMessage(m, win32::Peek::Remove))
                win32::dispatchMessage(m);
        }
    }

    void pushKey(int diCode, bool down)
    {
        for (const WalkKey& key : kWalkKeys)
        {
            if (key.diCode != diCode)
                continue;
            SDL_Window* window = m_display->sdlWindow(wsApplication::instance().getRenderHost().getWindow().handle());
            SDL_Event e = pushedKey(down, SDL_GetKeyFromScancode(key.scancode), key.scancode, SDL_GetWindowID(window));
            EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            settle();
            return;
        }
        ADD_FAILURE() << "no SDL key for " << diCode;
    }

    // Two frames drawn as the game draws them, the second captured.
    bool capture(CapturedFrame& frame, int step)
    {
        auto* device = dynamic_cast<d3dGlDevice*>(wsDxGraphics::instance().getDevice());
        if (device == nullptr)
            return false;
        const fs::path file = m_folder / ("step" + std::to_string(step) + ".ppm");
        wsRenderHost& host = wsApplication::instance().getRenderHost();
        host.drawFrame(1.0f);
        device->captureNextPresent(file.string());
        host.drawFrame(1.0f);
        const bool loaded = frame.load(file.string());
        fs::remove(file);
        return loaded;
    }

    // A point of the 2D screen (y up) in the picture.
    static std::uint32_t at(const CapturedFrame& frame, float x, float y)
    {
        const int px = static_cast<int>(x * static_cast<float>(frame.width) / kWalkScreenWidth);
        const int py = static_cast<int>((kWalkScreenHeight - y) * static_cast<float>(frame.height) / kWalkScreenHeight);
        return frame.at(px, py);
    }

    // A white pixel of a glyph on the line at y (2D screen, y up) between left and right.
    static bool whiteNear(const CapturedFrame& frame, float left, float y, float right)
    {
        const auto white = [](std::uint32_t c) { return CapturedFrame::near(c, 0xFFFFFF, kWalkTolerance); };
        const float top = (kWalkScreenHeight - y - kWalkGlyphHeight - kWalkLineSlack) / kWalkScreenHeight;
        const float bottom = (kWalkScreenHeight - y + kWalkLineSlack) / kWalkScreenHeight;
        return anyIn(frame, left / kWalkScreenWidth, top, right / kWalkScreenWidth, bottom, white);
    }

    // The first pixel of the picture's region (fractions of its size) that passes.
    static bool anyIn(const CapturedFrame& frame, float left, float top, float right, float bottom,
                      const std::function<bool(std::uint32_t)>& passes)
    {
        for (int y = static_cast<int>(top * static_cast<float>(frame.height));
             y < static_cast<int>(bottom * static_cast<float>(frame.height)); y += 2)
            for (int x = static_cast<int>(left * static_cast<float>(frame.width));
                 x < static_cast<int>(right * static_cast<float>(frame.width)); x += 2)
                if (passes(frame.at(x, y)))
                    return true;
        return false;
    }

    void probeStep(int step)
    {
        CapturedFrame frame;
        ASSERT_TRUE(capture(frame, step)) << "no picture at step " << step;
        SCOPED_TRACE("step " + std::to_string(step));
        switch (step)
        {
        case 1:
        {
            // The prompt's glyphs: white dots standing on its line, around its centre.
            EXPECT_TRUE(whiteNear(frame, kWalkPromptX - kWalkTextSpan, kWalkPromptY, kWalkPromptX + kWalkTextSpan))
                << "no glyph of the prompt";
            break;
        }
        case 2:
        {
            // The active button in its active look (orange), the next in its normal one (blue).
            const float inside = kWalkButtonHeight / 4.0f;
            const float right = kWalkButtonX + kWalkButtonWidth - inside;
            const std::uint32_t active = at(frame, right, kWalkFirstButtonY + inside);
            const std::uint32_t normal = at(frame, right, kWalkSecondButtonY + inside);
            EXPECT_GT(red(active), blue(active) + kWalkChannelLead) << std::hex << active;
            EXPECT_GT(blue(normal), red(normal) + kWalkChannelLead) << std::hex << normal;
            break;
        }
        case 7:
        {
            // The race view from car 0's bonnet: the stage's walls, in their
            // unlit colour, line the road ahead on both sides of the view.
            const auto wall = [](std::uint32_t c) { return CapturedFrame::near(c, kWalkWallColour, kWalkTolerance); };
            EXPECT_TRUE(anyIn(frame, 0.0f, 0.3f, 0.5f, 0.7f, wall)) << "no wall on the left";
            EXPECT_TRUE(anyIn(frame, 0.5f, 0.3f, 1.0f, 0.7f, wall)) << "no wall on the right";
            break;
        }
        case 8:
        {
            // The first results row's name: white dots right of the column's start.
            EXPECT_TRUE(whiteNear(frame, kWalkNamesX, kWalkRowsY, kWalkNamesX + kWalkTextSpan))
                << "no glyph of the first row's name";
            break;
        }
        default: break;
        }
        ++m_probed;
    }

    fs::path m_folder;
    sdl::SdlDisplay* m_display = nullptr;
    d3dGlBackend m_glBackend;
    sdl::SdlInput m_input;
    KorlanFrontendRun m_run;
    int m_probed = 0;
};

TEST_F(KorlanFrontendWalkDisplay, TheWalkPassesOnADisplayAndShowsItsScreens)
{
    m_run.setKeySource([this](int key, bool down) { pushKey(key, down); });
    ASSERT_TRUE(m_run.begin(m_folder.string())) << "the demo data or the game's set-up failed";
    m_input.focusChanged(true);
    KorlanFrontendWalk walk(m_run);
    walk.setStepDone([this](int step) {
        if (step == 1 || step == 2 || step == 7 || step == 8)
            probeStep(step);
    });
    const KorlanFrontendWalkRecord record = walk.walk(KorlanFrontendWalk::Ending::results);
    std::string failures;
    for (const std::string& failure : record.failures)
        failures += "\n  " + failure;
    EXPECT_TRUE(record.failures.empty()) << failures;
    EXPECT_EQ(record.scenes, KorlanFrontendWalk::expectedScenes(KorlanFrontendWalk::Ending::results));
    EXPECT_EQ(m_probed, 4);
}
} // namespace
