#pragma once
// A test fixture for the game run from its frontend on a display of its own:
// SDL's windows, the OpenGL device and the SDL keyboard, the keys pushed as
// SDL key events to the game's window; pictures captured as the game draws
// them and probed where the demo data's screens put their prompt, buttons
// and car 0 on the stage's road.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "framework/app/wsApplication.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/dinput/diTypes.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/sdl/d3dGlDevice.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/display/GameDisplay.h"
#include "program/tests/menus/KorlanFrontendRun.h"
#include "program/tests/display/PushedEvents.h"
#include "render/frame/wsDxGraphics.h"

class KorlanWalkDisplay : public ::testing::Test
{
protected:
    // The 2D screen's size, which the pictures are scaled from.
    static constexpr float kScreenWidth = 640.0f;
    static constexpr float kScreenHeight = 480.0f;
    static constexpr int kTolerance = 24;
    // The demo data's bitmap glyphs.
    static constexpr int kGlyphHeight = 12;
    static constexpr float kTextSpan = 60.0f; // how far along a text's line its glyphs are looked for
    static constexpr float kLineSlack = 4.0f;
    // The title's prompt line (2D y up), centred.
    static constexpr float kPromptY = 120.0f;
    static constexpr float kPromptX = 320.0f;
    // The main menu's first two buttons: bottom-left corners and size.
    static constexpr float kButtonX = 256.0f;
    static constexpr float kFirstButtonY = 330.0f;
    static constexpr float kSecondButtonY = 290.0f;
    static constexpr float kButtonWidth = 128.0f;
    static constexpr float kButtonHeight = 32.0f;
    static constexpr int kChannelLead = 40; // one colour channel above another by this much
    // The stage's colours, drawn without lighting: walls (0.6, 0.55, 0.5),
    // road (0.45, 0.45, 0.47), the cars' bodies (0.1, 0.3, 0.8) and the sky
    // (0.45, 0.65, 0.9).
    static constexpr std::uint32_t kWallColour = 0x998C80;
    static constexpr std::uint32_t kRoadColour = 0x737378;
    static constexpr std::uint32_t kCarBodyColour = 0x1A4CCC;
    static constexpr std::uint32_t kSkyColour = 0x73A6E6;
    static constexpr std::uint32_t kStartGantryColour = 0x1A8C26;

    struct Key
    {
        int diCode;
        SDL_Scancode scancode;
    };
    static constexpr Key kKeys[] = {{diKey::Return, SDL_SCANCODE_RETURN}, {diKey::Escape, SDL_SCANCODE_ESCAPE},
                                    {diKey::Up, SDL_SCANCODE_UP},         {diKey::Down, SDL_SCANCODE_DOWN},
                                    {diKey::Left, SDL_SCANCODE_LEFT},     {diKey::Right, SDL_SCANCODE_RIGHT},
                                    {diKey::A, SDL_SCANCODE_A},           {diKey::Backspace, SDL_SCANCODE_BACKSPACE}};
    // The letter keys' rows, each in key-code order from its first key.
    struct LetterRow
    {
        int firstCode;
        std::string_view letters;
    };
    static constexpr LetterRow kLetterRows[] = {{diKey::Q, "QWERTYUIOP"}, {diKey::A, "ASDFGHJKL"}, {diKey::Z, "ZXCVBNM"}};

    // The key code of a capital letter, or 0.
    static int letterKey(char letter)
    {
        for (const LetterRow& row : kLetterRows)
            if (const std::size_t at = row.letters.find(letter); at != std::string_view::npos)
                return row.firstCode + static_cast<int>(at);
        return 0;
    }

    explicit KorlanWalkDisplay(const char* folderName) : m_folderName(folderName) {}

    void SetUp() override
    {
        unsetenv("KORLAN_HEADLESS");
        m_folder = std::filesystem::temp_directory_path() / (m_folderName + "-" + std::to_string(::getpid()));
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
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
        std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
        std::filesystem::remove_all(m_folder, error);
    }

    SDL_Window* gameWindow() const
    {
        return m_display->sdlWindow(wsApplication::instance().getRenderHost().getWindow().handle());
    }

    static SDL_Scancode scancodeOf(int diCode)
    {
        for (const Key& key : kKeys)
            if (key.diCode == diCode)
                return key.scancode;
        for (const LetterRow& row : kLetterRows)
            if (diCode >= row.firstCode && diCode < row.firstCode + static_cast<int>(row.letters.size()))
                return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (row.letters[diCode - row.firstCode] - 'A'));
        return SDL_SCANCODE_UNKNOWN;
    }

    void pushKey(int diCode, bool down)
    {
        const SDL_Scancode scancode = scancodeOf(diCode);
        if (scancode == SDL_SCANCODE_UNKNOWN)
        {
            ADD_FAILURE() << "no SDL key for " << diCode;
            return;
        }
        SDL_Event e = pushedKey(down, SDL_GetKeyFromScancode(scancode), scancode, SDL_GetWindowID(gameWindow()));
        EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        dispatchPushedEvents();
    }

    // Two frames drawn as the game draws them, the second captured.
    bool capture(CapturedFrame& frame, const std::string& name)
    {
        auto* device = dynamic_cast<d3dGlDevice*>(wsDxGraphics::instance().getDevice());
        if (device == nullptr)
            return false;
        const std::filesystem::path file = m_folder / (name + ".ppm");
        wsRenderHost& host = wsApplication::instance().getRenderHost();
        host.drawFrame(1.0f);
        device->captureNextPresent(file.string());
        host.drawFrame(1.0f);
        const bool loaded = frame.load(file.string());
        std::filesystem::remove(file);
        return loaded;
    }

    static int red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
    static int blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

    // A point of the 2D screen (y up) in the picture.
    static std::uint32_t at(const CapturedFrame& frame, float x, float y)
    {
        const int px = static_cast<int>(x * static_cast<float>(frame.width) / kScreenWidth);
        const int py = static_cast<int>((kScreenHeight - y) * static_cast<float>(frame.height) / kScreenHeight);
        return frame.at(px, py);
    }

    // A white pixel of a glyph on the line at y (2D screen, y up) between left and right.
    static bool whiteNear(const CapturedFrame& frame, float left, float y, float right)
    {
        const auto white = [](std::uint32_t c) { return CapturedFrame::near(c, 0xFFFFFF, kTolerance); };
        const float top = (kScreenHeight - y - kGlyphHeight - kLineSlack) / kScreenHeight;
        const float bottom = (kScreenHeight - y + kLineSlack) / kScreenHeight;
        return anyIn(frame, left / kScreenWidth, top, right / kScreenWidth, bottom, white);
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

    // The prompt's glyphs: white dots standing on its line, around its centre.
    static void expectPrompt(const CapturedFrame& frame)
    {
        EXPECT_TRUE(whiteNear(frame, kPromptX - kTextSpan, kPromptY, kPromptX + kTextSpan)) << "no glyph of the prompt";
    }

    // The main menu's active button in its active look (orange), the next in its normal one (blue).
    static void expectActiveButton(const CapturedFrame& frame)
    {
        const float inside = kButtonHeight / 4.0f;
        const float right = kButtonX + kButtonWidth - inside;
        const std::uint32_t active = at(frame, right, kFirstButtonY + inside);
        const std::uint32_t normal = at(frame, right, kSecondButtonY + inside);
        EXPECT_GT(red(active), blue(active) + kChannelLead) << std::hex << active;
        EXPECT_GT(blue(normal), red(normal) + kChannelLead) << std::hex << normal;
    }

    // The race view from behind car 0: its body in the middle of the lower
    // half, the road below it, the stage's walls lining the road on both
    // sides of the view, and the sky above.
    static void expectRaceView(const CapturedFrame& frame)
    {
        const auto is = [](std::uint32_t colour) {
            return [colour](std::uint32_t c) { return CapturedFrame::near(c, colour, kTolerance); };
        };
        EXPECT_TRUE(anyIn(frame, 0.35f, 0.55f, 0.65f, 0.8f, is(kCarBodyColour))) << "no car 0 ahead of the view";
        EXPECT_TRUE(anyIn(frame, 0.1f, 0.9f, 0.9f, 1.0f, is(kRoadColour))) << "no road under the view";
        EXPECT_TRUE(anyIn(frame, 0.0f, 0.3f, 0.5f, 0.7f, is(kWallColour))) << "no wall on the left";
        EXPECT_TRUE(anyIn(frame, 0.5f, 0.3f, 1.0f, 0.7f, is(kWallColour))) << "no wall on the right";
        EXPECT_TRUE(anyIn(frame, 0.3f, 0.1f, 0.7f, 0.25f, is(kSkyColour))) << "no sky over the view";
    }

    std::string m_folderName;
    std::filesystem::path m_folder;
    sdl::SdlDisplay* m_display = nullptr;
    d3dGlBackend m_glBackend;
    sdl::SdlInput m_input;
    KorlanFrontendRun m_run;
};
