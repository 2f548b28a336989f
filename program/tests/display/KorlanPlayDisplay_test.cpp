// The game played on a display of its own, once with the keyboard (keys
// pushed as SDL key events to the game's window) and once with a virtual
// standard pad: the title's videos skipped (Escape; the pad's back button)
// and its prompt taken (Return; A), a quick race against three computer
// drivers set up on the menus (cursor keys; the stick), car 0 driven (A; the
// right trigger) and steered one way and then the other (Left and Right;
// the stick), and the race left through the pause menu (opened by Escape or
// Start; its QUIT chosen with keys, the only way it takes), no particle of
// the race left alive once the menus are loaded. The pictures show
// the prompt, the main menu's active button, and car 0 on the road between
// the stage's walls with the HUD's race clock, at probe pixels. A practice
// race shows the start gantry ahead of car 0 on the grid, clear of the
// view's top, and opens behind its loading picture over the whole screen
// and the screen fade's blocks, each covering its square of the grid whole.
// A split-screen race shows each view from behind its own player's car on
// the grid, the leading car's too, and the first player's keys drive car 0
// only, as its half's speed counter shows. The game's set-up is once a process:
// each test runs in a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/broker/enBroker.h"
#include "framework/effects/enParticleSystem.h"
#include "core/graphics/enCameraManager.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "media/input/wsInputAction.h"
#include "media/input/wsInputKeyboardMap.h"
#include "platform/dinput/diTypes.h"
#include "platform/sdl/tests/VirtualJoystick.h"
#include "demo/media/KorlanTitlePicture.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/display/KorlanWalkDisplay.h"
#include "program/tests/display/ScreenText.h"
#include "program/tests/display/ShownTexts.h"
#include "render/effects/wsDxParticleShaders.h"
#include "render/model/wsDxModelBounds.h"
#include "render/frame/wsDxGraphics.h"

namespace
{
constexpr const char* kKeyPlayTitle = "FrontendScreens/Title";
constexpr const char* kKeyPlayMainMenu = "FrontendScreens/ShortDemo/MainMenu";
constexpr const char* kKeyPlayQuickRace = "FrontendScreens/QuickRace";
constexpr const char* kKeyPlayModeSelect = "FrontendScreens/QuickModeSelect";
constexpr const char* kKeyPlayLoading = "FrontendScreens/Loading";
constexpr const char* kKeyPlayStage = "RaceTest/France1";
constexpr const char* kKeyPlayHud = "Hud/Hud0";
constexpr const char* kKeyPlayFrontend = "Frontend";
constexpr const char* kKeyPlayRetry = "FrontendScreens/RaceRetry";
constexpr const char* kKeyPlayMultiplayer = "FrontendScreens/MultiplayerSelect";
constexpr const char* kKeyPlayGameSelect = "FrontendScreens/ShortDemo/GameSelect";
constexpr const char* kKeyPlaySplitQuickRace = "FrontendScreens/QuickRace2";
constexpr const char* kKeyPlaySplitHud = "Hud/Hud1";
// The players' names, and the text of a name never set.
constexpr const char* kKeyPlayNameKeys[] = {"Settings/Player1Name", "Settings/Player2Name"};
constexpr const char* kKeyPlayUnsetName = "null";
constexpr float kKeyPlayHalfHeight = 240.0f; // a split screen's half, pixels
constexpr std::int32_t kKeyPlayViews = 2;          // a split screen's, car n shown in view n
constexpr float kKeyPlayLeastChaseDistance = 2.0f; // m behind the car's middle: past its tail
constexpr float kKeyPlayUnseen = 0.01f;      // a text this opaque or less is not seen
constexpr int kKeyPlayTextSlack = 2;          // pixels about a text's place where its picture is looked for

// Step budgets: far more than each part takes, so a stuck run fails, not hangs.
constexpr std::int32_t kKeyPlaySceneSteps = 60;
constexpr std::int32_t kKeyPlayVideoSteps = 40; // between Escapes while a video plays
constexpr int kKeyPlayMostEscapes = 5;
constexpr std::int32_t kKeyPlayCountdownSteps = 400;
constexpr std::int32_t kKeyPlaySettleSteps = 2;
constexpr std::int32_t kKeyPlayDriveSteps = 60;
constexpr std::int32_t kKeyPlayProgressSteps = 300;
constexpr std::int32_t kKeyPlayTurnSteps = 20;
constexpr float kKeyPlayLeastTurn = 0.02f; // rad, about a degree
constexpr std::int32_t kKeyPlayPauseSteps = 10;
constexpr float kKeyPlayDriven = 3.0f; // m/s: a car its player drives
constexpr float kKeyPlayStill = 0.3f;  // m/s: a car nobody drives, on the grid
constexpr const char* kKeyPlaySpeedCounter = "SpeedCounter"; // + the HUD's number

// The HUD's race clock line (2D screen, y up) and where its glyphs begin.
constexpr float kKeyPlayClockY = 450.0f;
constexpr float kKeyPlayClockLeft = 20.0f;

constexpr std::int32_t kKeyPlayPrompt = 4; // "Frontend/TitleMode" at the prompt
constexpr std::int32_t kKeyPlayRacing = 0;
constexpr std::int32_t kKeyPlayOpponentChoices = 2; // Right presses from one opponent to three
constexpr std::int32_t kKeyPlayOpponents = 3;

// The screen fade at a race's start: black blocks on a grid of this step
// (2D units), sweeping across the screen; at its height a good part of the
// grid's 300 squares is covered whole at once.
constexpr float kKeyPlayFadeStep = 32.0f;
constexpr int kKeyPlayFadeColumns = 20;
constexpr int kKeyPlayFadeRows = 15;
constexpr int kKeyPlayFadeLeastCovered = 20;
constexpr std::int32_t kKeyPlayFadeSteps = 60; // past the last block's hold
constexpr int kKeyPlayBlack = 8;               // a channel this near 0 is the fade's black
constexpr int kKeyPlayFadeInset = 2;           // pixels in from a square's edges

// The pad: the stick and the triggers at their ends, and the menus' back
// button (the 16-button order's first, Y).
constexpr Sint16 kKeyPlayAxisLow = -32768;
constexpr Sint16 kKeyPlayAxisHigh = 32767;
constexpr int kKeyPlayBackButton = SDL_CONTROLLER_BUTTON_Y;

enBroker& keyPlayBroker()
{
    return enBroker::instance();
}

std::string keyPlayCarPath(std::int32_t car, const char* word)
{
    return std::string(gaBrokerKey().make("Race/Car", car, word).getText());
}

float keyPlayCarFloat(std::int32_t car, const char* word)
{
    return keyPlayBroker().getFloat(enName(keyPlayCarPath(car, word).c_str()));
}

const gaVehicleOutputData* keyPlayCar()
{
    return gaVehicleOutputBroker::find(gaBrokerKey().make("Car", 0));
}

// Car 0's heading about the vertical, in radians.
float keyPlayHeading()
{
    const gaVehicleOutputData* out = keyPlayCar();
    if (out == nullptr)
        return 0.0f;
    const geF3v forward = out->values.transform.row(2);
    return std::atan2(forward.x, forward.z);
}

// Car n's speed along its heading, m/s; -1 before it has its record.
float keyPlaySpeed(std::int32_t car)
{
    const gaVehicleOutputData* out = gaVehicleOutputBroker::find(gaBrokerKey().make("Car", car));
    return out != nullptr ? out->values.forwardSpeed : -1.0f;
}

// The particles alive now; -1 without a renderer.
int keyPlayParticles()
{
    wsDxParticleShaders* particles = wsDxGraphics::instance().particleShaders();
    return particles != nullptr ? particles->system().getCount() : -1;
}

float keyPlayTurned(float from, float to)
{
    return std::remainder(to - from, 2.0f * static_cast<float>(M_PI));
}

class KorlanPlayDisplay : public KorlanWalkDisplay
{
protected:
    KorlanPlayDisplay() : KorlanWalkDisplay("korlan-play-display") {}

    // The run's keys as the pad's controls: the menus' and the race's alike.
    void padKey(int diCode, bool down)
    {
        switch (diCode)
        {
        case diKey::Return: m_pad->button(SDL_CONTROLLER_BUTTON_A, down); break;
        case diKey::Escape: m_pad->button(kKeyPlayBackButton, down); break;
        case diKey::Up: m_pad->axis(SDL_CONTROLLER_AXIS_LEFTY, down ? kKeyPlayAxisLow : 0); break;
        case diKey::Down: m_pad->axis(SDL_CONTROLLER_AXIS_LEFTY, down ? kKeyPlayAxisHigh : 0); break;
        case diKey::Left: m_pad->axis(SDL_CONTROLLER_AXIS_LEFTX, down ? kKeyPlayAxisLow : 0); break;
        case diKey::Right: m_pad->axis(SDL_CONTROLLER_AXIS_LEFTX, down ? kKeyPlayAxisHigh : 0); break;
        case diKey::A: m_pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? kKeyPlayAxisHigh : 0); break;
        default: ADD_FAILURE() << "no pad control for " << diCode; break;
        }
    }

    // The pad attached before the game starts: controllers are found at start.
    void usePad()
    {
        m_pad = std::make_unique<sdl::testing::VirtualJoystick>("Korlan Test Pad");
        ASSERT_TRUE(m_pad->attached()) << SDL_GetError();
        m_run.setKeySource([this](int key, bool down) { padKey(key, down); });
    }

    // Escape, or the pad's Start, for one step.
    void pause()
    {
        if (m_pad)
            m_pad->button(SDL_CONTROLLER_BUTTON_START, true);
        else
            pushKey(diKey::Escape, true);
        m_run.step();
        if (m_pad)
            m_pad->button(SDL_CONTROLLER_BUTTON_START, false);
        else
            pushKey(diKey::Escape, false);
        m_run.step();
    }

    // A key of the display's keyboard, whatever the run's controls.
    void pressOnKeyboard(int key)
    {
        pushKey(key, true);
        m_run.step();
        pushKey(key, false);
        m_run.step();
    }

    // The race's stage and HUD load and its countdown runs out: car 0 races.
    void startRace()
    {
        ASSERT_TRUE(loads(kKeyPlayStage, 0));
        ASSERT_TRUE(loads(kKeyPlayHud, 0));
        const std::string state = keyPlayCarPath(0, "/RaceState");
        const auto racing = [&] { return brokerInt(state.c_str()) == kKeyPlayRacing; };
        m_run.stepUntil([&] { return !racing(); }, kKeyPlaySceneSteps);
        ASSERT_TRUE(m_run.stepUntil(racing, kKeyPlayCountdownSteps)) << "the countdown never ended";
    }

    void play();

    // With the keyboard from the title to the main menu.
    void openMainMenu()
    {
        m_run.setKeySource([this](int key, bool down) { pushKey(key, down); });
        ASSERT_TRUE(m_run.begin(m_folder.string())) << "the demo data or the game's set-up failed";
        m_input.focusChanged(true);
        ASSERT_TRUE(loads(kKeyPlayTitle, 0));
        m_run.stepUntil([&] { return brokerInt("Frontend/TitleMode") == kKeyPlayPrompt; }, kKeyPlayCountdownSteps);
        ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayMainMenu));
    }

    // On from there, the menus' first choices taken, to the loading screen
    // of a practice race.
    // A split-screen practice race from the multiplayer menu, the menus'
    // first choices taken, past the start's loading picture and fade, which
    // cover the views and HUDs.
    void openSplitScreenGrid()
    {
        ASSERT_NO_FATAL_FAILURE(openMainMenu());
        m_run.press(diKey::Down);
        ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayMultiplayer));
        m_run.press(diKey::Down);
        ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayGameSelect));
        ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlaySplitQuickRace));
        ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayLoading));
        ASSERT_TRUE(loads(kKeyPlayStage, 0));
        ASSERT_TRUE(loads(kKeyPlaySplitHud, 0));
        m_run.steps(kKeyPlayFadeSteps);
    }

    void openPracticeRace()
    {
        ASSERT_NO_FATAL_FAILURE(openMainMenu());
        ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayQuickRace));
        ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayLoading));
    }

    std::unique_ptr<sdl::testing::VirtualJoystick> m_pad;

    // The scene loads within the budget (or has loaded since the count).
    bool loads(const char* scene, std::size_t since)
    {
        const bool loaded = m_run.loadedSince(since, scene) ||
                            m_run.stepUntil([&] { return m_run.loadedSince(since, scene); }, kKeyPlaySceneSteps);
        EXPECT_TRUE(loaded) << scene << " did not load; requested: " << KorlanFrontendRun::requestedScene();
        if (loaded)
            m_run.steps(kKeyPlaySettleSteps);
        return loaded;
    }

    // The key pressed; true when the scene loads after it.
    bool pressLoads(int key, const char* scene)
    {
        const std::size_t before = m_run.loads().size();
        m_run.press(key);
        return loads(scene, before);
    }

    void probe(const char* name, void (*expect)(const CapturedFrame&))
    {
        CapturedFrame frame;
        ASSERT_TRUE(capture(frame, name)) << "no picture of " << name;
        SCOPED_TRACE(name);
        expect(frame);
    }

    std::int32_t brokerInt(const char* path) { return keyPlayBroker().getInt(enName(path)); }
};

void KorlanPlayDisplay::play()
{
    m_run.keepTitleVideos();
    ASSERT_TRUE(m_run.begin(m_folder.string())) << "the demo data or the game's set-up failed";
    m_input.focusChanged(true);

    // The title: its videos play until Escape skips them, then the prompt.
    ASSERT_TRUE(loads(kKeyPlayTitle, 0));
    EXPECT_NE(brokerInt("Frontend/TitleMode"), kKeyPlayPrompt) << "no video played";
    int escapes = 0;
    while (brokerInt("Frontend/TitleMode") != kKeyPlayPrompt && escapes < kKeyPlayMostEscapes)
    {
        m_run.press(diKey::Escape);
        ++escapes;
        m_run.stepUntil([&] { return brokerInt("Frontend/TitleMode") == kKeyPlayPrompt; }, kKeyPlayVideoSteps);
    }
    ASSERT_EQ(brokerInt("Frontend/TitleMode"), kKeyPlayPrompt) << "Escape did not skip the videos";
    m_run.steps(kKeyPlaySettleSteps);
    probe("the prompt", expectPrompt);

    // Return at the prompt: the main menu, its first button active.
    ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayMainMenu));
    probe("the main menu", expectActiveButton);

    // A quick race: the mode screen's race mode with three opponents.
    ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayQuickRace));
    m_run.press(diKey::Down);
    ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayModeSelect));
    m_run.press(diKey::Right); // practice to race
    m_run.press(diKey::Down);  // the difficulty
    m_run.press(diKey::Down);  // the opponents
    for (std::int32_t k = 0; k < kKeyPlayOpponentChoices; ++k)
        m_run.press(diKey::Right);
    ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayQuickRace));
    EXPECT_EQ(brokerInt("Frontend/QuickRace/NumOpponents"), kKeyPlayOpponents);
    m_run.press(diKey::Up);
    ASSERT_TRUE(pressLoads(diKey::Return, kKeyPlayLoading));
    EXPECT_EQ(brokerInt("Race/NumCars"), kKeyPlayOpponents + 1);
    // The countdown, then car 0 driven with A held: speed, progress and clock rise.
    ASSERT_NO_FATAL_FAILURE(startRace());
    const float progressAtStart = keyPlayCarFloat(0, "/Progress");
    const float clockAtStart = keyPlayCarFloat(0, "/Time");
    m_run.setKey(diKey::A, true);
    m_run.steps(kKeyPlayDriveSteps);
    ASSERT_NE(keyPlayCar(), nullptr);
    EXPECT_GT(keyPlayCar()->values.forwardSpeed, 0.0f);
    // From the back of the grid the race line's first marker stays the nearest a while.
    EXPECT_TRUE(m_run.stepUntil([&] { return keyPlayCarFloat(0, "/Progress") > progressAtStart; },
                                kKeyPlayProgressSteps))
        << "the race line progress stayed " << progressAtStart;
    EXPECT_GT(keyPlayCarFloat(0, "/Time"), clockAtStart) << "the race clock stood still";
    probe("the race", [](const CapturedFrame& frame) {
        expectRaceView(frame);
        // The HUD's race clock in the top left corner.
        EXPECT_TRUE(whiteNear(frame, kKeyPlayClockLeft, kKeyPlayClockY, kKeyPlayClockLeft + kTextSpan))
            << "no glyph of the race clock";
    });

    // Left, then Right: the heading turns one way, then the other.
    const float beforeLeft = keyPlayHeading();
    m_run.setKey(diKey::Left, true);
    m_run.steps(kKeyPlayTurnSteps);
    m_run.setKey(diKey::Left, false);
    const float afterLeft = keyPlayHeading();
    m_run.setKey(diKey::Right, true);
    m_run.steps(2 * kKeyPlayTurnSteps);
    m_run.setKey(diKey::Right, false);
    const float turnedLeft = keyPlayTurned(beforeLeft, afterLeft);
    const float turnedRight = keyPlayTurned(afterLeft, keyPlayHeading());
    EXPECT_GT(std::fabs(turnedLeft), kKeyPlayLeastTurn) << "Left turned " << turnedLeft;
    EXPECT_GT(std::fabs(turnedRight), kKeyPlayLeastTurn) << "Right turned " << turnedRight;
    EXPECT_LT(turnedLeft * turnedRight, 0.0f) << "Left turned " << turnedLeft << ", Right " << turnedRight;
    m_run.setKey(diKey::A, false);
    m_run.step();

    // The pause menu opens; its QUIT (the second choice) returns to the menus.
    pause();
    m_run.steps(kKeyPlayPauseSteps);
    EXPECT_TRUE(keyPlayBroker().getBool(enName("Race/PauseMenu/Enabled"))) << "no pause menu opened";
    const std::size_t beforeQuit = m_run.loads().size();
    const int raceParticles = keyPlayParticles();
    pressOnKeyboard(diKey::Down);
    pressOnKeyboard(diKey::Return);
    EXPECT_TRUE(keyPlayBroker().getBool(enName("Controller/QuitRace")));
    ASSERT_TRUE(loads(kKeyPlayFrontend, beforeQuit));
    // What the race threw up ends with it, not drawn over the menus.
    EXPECT_EQ(keyPlayParticles(), 0) << "of the race's " << raceParticles << " particles";
    std::printf("particles: %d in the race at its quit\n", raceParticles);
    EXPECT_TRUE(loads(kKeyPlayRetry, beforeQuit));
}

TEST_F(KorlanPlayDisplay, KeysSkipTheVideosStartARaceDriveTheCarAndQuitIt)
{
    m_run.setKeySource([this](int key, bool down) { pushKey(key, down); });
    play();
}

// A practice race, the menus' first choices taken: car 0 on the grid's
// first place. In the chase view at the start the start gantry stands ahead
// over the road, its beam not across the top of the view.
TEST_F(KorlanPlayDisplay, APracticeRaceStartsWithTheStartGantryAheadOfTheCar)
{
    ASSERT_NO_FATAL_FAILURE(openPracticeRace());
    ASSERT_NO_FATAL_FAILURE(startRace());
    probe("the grid", [](const CapturedFrame& frame) {
        expectRaceView(frame);
        const auto gantry = [](std::uint32_t c) { return CapturedFrame::near(c, kStartGantryColour, kTolerance); };
        EXPECT_FALSE(anyIn(frame, 0.0f, 0.0f, 1.0f, 0.15f, gantry)) << "the start gantry's beam across the top";
        EXPECT_TRUE(anyIn(frame, 0.0f, 0.15f, 1.0f, 0.8f, gantry)) << "no start gantry ahead";
    });
}

// How many squares of the fade's grid the picture shows wholly black.
int keyPlayCoveredSquares(const CapturedFrame& frame)
{
    const double sx = frame.width / (kKeyPlayFadeColumns * kKeyPlayFadeStep);
    const double sy = frame.height / (kKeyPlayFadeRows * kKeyPlayFadeStep);
    int covered = 0;
    for (int row = 0; row < kKeyPlayFadeRows; ++row)
        for (int column = 0; column < kKeyPlayFadeColumns; ++column)
        {
            const int left = static_cast<int>(column * kKeyPlayFadeStep * sx) + kKeyPlayFadeInset;
            const int right = static_cast<int>((column + 1) * kKeyPlayFadeStep * sx) - kKeyPlayFadeInset;
            const int top = static_cast<int>(row * kKeyPlayFadeStep * sy) + kKeyPlayFadeInset;
            const int bottom = static_cast<int>((row + 1) * kKeyPlayFadeStep * sy) - kKeyPlayFadeInset;
            bool black = true;
            for (int y = top; black && y < bottom; ++y)
                for (int x = left; black && x < right; ++x)
                    black = CapturedFrame::near(frame.at(x, y), 0x000000, kKeyPlayBlack);
            covered += black ? 1 : 0;
        }
    return covered;
}

// The same start seen step by step from the stage's load: at first the
// loading picture hides the whole race (no sky, no road anywhere), then the
// fade's blocks grow to fill their squares, so the screen does not show
// through between them as a grid of dots.
TEST_F(KorlanPlayDisplay, APracticeRaceOpensBehindItsLoadingPictureAndFadeBlocksThatFillTheirSquares)
{
    ASSERT_NO_FATAL_FAILURE(openPracticeRace());
    ASSERT_TRUE(loads(kKeyPlayStage, 0));
    CapturedFrame cover;
    ASSERT_TRUE(capture(cover, "the loading picture")) << "no picture before the fade";
    const auto is = [](std::uint32_t colour) {
        return [colour](std::uint32_t c) { return CapturedFrame::near(c, colour, kTolerance); };
    };
    EXPECT_FALSE(anyIn(cover, 0.0f, 0.0f, 1.0f, 1.0f, is(kSkyColour))) << "the sky shows before the fade";
    EXPECT_FALSE(anyIn(cover, 0.0f, 0.0f, 1.0f, 1.0f, is(kRoadColour))) << "the road shows before the fade";
    // A picture, not a blank: the title's scene with the game's name in amber.
    constexpr std::uint32_t kInk = KorlanTitlePicture::kNameInk;
    constexpr std::uint32_t kNameRgb = (kInk & 0xFFu) << 16 | (kInk & 0xFF00u) | (kInk >> 16 & 0xFFu);
    EXPECT_TRUE(anyIn(cover, 0.2f, 0.2f, 0.8f, 0.5f, is(kNameRgb))) << "the loading picture shows no title scene";
    int most = 0;
    for (std::int32_t step = 0; step < kKeyPlayFadeSteps; ++step)
    {
        m_run.step();
        CapturedFrame frame;
        ASSERT_TRUE(capture(frame, "the start's fade")) << "no picture at step " << step;
        most = std::max(most, keyPlayCoveredSquares(frame));
    }
    EXPECT_GE(most, kKeyPlayFadeLeastCovered) << "the fade's blocks never fill their squares";
}

// Whether two shown texts' glyph frames share a pixel.
bool keyPlayOverlap(const ShownText& a, const ShownText& b)
{
    const auto width = [](const ShownText& t) {
        return static_cast<float>(t.text.size() * KorlanDemoGlyphs::kFrameDots[0] * t.dot);
    };
    const auto height = [](const ShownText& t) { return static_cast<float>(KorlanDemoGlyphs::kFrameDots[1] * t.dot); };
    return a.x < b.x + width(b) && b.x < a.x + width(a) && a.y < b.y + height(b) && b.y < a.y + height(a);
}

// A split-screen practice race from the multiplayer menu, the menus' first
// choices taken: on the grid each player's HUD lies in its half of the
// screen (the first above), no two of its texts over each other; each
// names its player, and no text shows the name of a player never named.
TEST_F(KorlanPlayDisplay, ASplitScreenRaceShowsEachPlayersHudInItsHalfNamingItsPlayer)
{
    ASSERT_NO_FATAL_FAILURE(openSplitScreenGrid());
    const std::vector<ShownText> texts = shownTexts();
    std::vector<const ShownText*> seen;
    for (const ShownText& text : texts)
        if (text.alpha > kKeyPlayUnseen)
            seen.push_back(&text);
    for (const ShownText* text : seen)
    {
        SCOPED_TRACE(text->entity + " \"" + text->text + "\"");
        const float bottom = text->y + static_cast<float>(KorlanDemoGlyphs::kFrameDots[1] * text->dot);
        const char last = text->entity.empty() ? ' ' : text->entity.back();
        if (last == '0')
            EXPECT_TRUE(text->y >= 0.0f && bottom <= kKeyPlayHalfHeight) << "the first HUD's text below its half";
        else if (last == '1')
            EXPECT_TRUE(text->y >= kKeyPlayHalfHeight && bottom <= 2.0f * kKeyPlayHalfHeight)
                << "the second HUD's text outside its half";
        // One entity's runs are its widget's own layout (the rank's suffix
        // stands in its number's trailing space).
        for (const ShownText* other : seen)
            if (other < text && other->entity != text->entity)
                EXPECT_FALSE(keyPlayOverlap(*text, *other)) << "over " << other->entity << " \"" << other->text << "\"";
    }

    std::set<std::string> shown;
    for (const ShownText& text : texts)
    {
        std::string lower = text.text;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_NE(lower, kKeyPlayUnsetName) << "an unnamed player's name on " << text.entity;
        shown.insert(text.text);
    }
    // Each name in the picture where its line is, whole: drawn once over
    // the frame, not squeezed into each half.
    CapturedFrame frame;
    ASSERT_TRUE(capture(frame, "split screen")) << "no picture of the split screen";
    const ScreenText picture(frame);
    for (const char* key : kKeyPlayNameKeys)
    {
        SCOPED_TRACE(key);
        ASSERT_TRUE(keyPlayBroker().isDefined(enName(key))) << "the player has no name";
        const char* name = keyPlayBroker().getString(enName(key)).getText();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(shown.count(name), 1u) << "\"" << name << "\" is not shown";
        for (const ShownText& text : texts)
        {
            if (text.text != name)
                continue;
            const int x = static_cast<int>(std::lround(text.x));
            const int y = static_cast<int>(std::lround(text.y));
            // About its place by a glyph's height up and down: the place is its line's.
            const int slackY = text.dot * KorlanDemoGlyphs::kFrameDots[1] + kKeyPlayTextSlack;
            const ScreenTextRegion around{x - kKeyPlayTextSlack, y - slackY, x + kKeyPlayTextSlack, y + slackY};
            EXPECT_TRUE(picture.find(name, around, {}, text.dot).found)
                << "\"" << name << "\" is not in the picture at " << x << "," << y;
        }
    }
}

// The same split-screen start: each view's camera stands behind its own
// player's car, above the road and outside every car of the grid (the
// second player's car leads the first's by one row), and each half of the
// picture shows its car ahead under the sky.
TEST_F(KorlanPlayDisplay, EachSplitScreenViewFollowsItsOwnCarFromBehindOnTheGrid)
{
    ASSERT_NO_FATAL_FAILURE(openSplitScreenGrid());
    const std::int32_t cars = brokerInt("Race/NumCars");
    for (std::int32_t view = 0; view < kKeyPlayViews; ++view)
    {
        SCOPED_TRACE("view " + std::to_string(view));
        const geF3v eye = enCameraManager::instance().getCamera(view).current.position();
        const enEntity* own = enEntityManager::instance().findEntity(gaBrokerKey().make("Car", view));
        ASSERT_NE(own, nullptr);
        const geF44m& pose = own->get3d().transform;
        const geF3v back = pose.position() - eye;
        EXPECT_GT(dot(back, pose.row(2)), kKeyPlayLeastChaseDistance) << "the camera is not behind its car";
        EXPECT_GT(eye.y - pose.position().y, 0.0f) << "the camera is below its car";
        for (std::int32_t car = 0; car < cars; ++car)
        {
            enEntity* other = enEntityManager::instance().findEntity(gaBrokerKey().make("Car", car));
            const wsDxModelBounds* box = other != nullptr ? other->get3d().getBounds() : nullptr;
            if (box == nullptr)
                continue;
            const geF44m& at = other->get3d().transform;
            const geF3v local = eye - at.position();
            const float x = dot(local, at.row(0)), y = dot(local, at.row(1)), z = dot(local, at.row(2));
            EXPECT_FALSE(x > box->boxMinimum.x && x < box->boxMaximum.x && y > box->boxMinimum.y &&
                         y < box->boxMaximum.y && z > box->boxMinimum.z && z < box->boxMaximum.z)
                << "the camera is inside car " << car;
        }
    }
    CapturedFrame frame;
    ASSERT_TRUE(capture(frame, "split screen grid")) << "no picture of the split screen";
    const auto is = [](std::uint32_t colour) {
        return [colour](std::uint32_t c) { return CapturedFrame::near(c, colour, kTolerance); };
    };
    for (std::int32_t view = 0; view < kKeyPlayViews; ++view)
    {
        SCOPED_TRACE("half " + std::to_string(view));
        const float top = 0.5f * static_cast<float>(view);
        EXPECT_TRUE(anyIn(frame, 0.35f, top + 0.3f, 0.65f, top + 0.45f, is(kCarBodyColour))) << "no car ahead of the view";
        EXPECT_TRUE(anyIn(frame, 0.4f, top + 0.05f, 0.6f, top + 0.2f, is(kSkyColour))) << "no sky over the car";
    }
}

// Two people at one keyboard: on the split-screen grid, once the countdown
// ran out, the first player's accelerator held moves car 0 only; the upper
// half's speed counter shows its speed, the lower half's still shows 0, in
// the picture where the HUDs put them.
TEST_F(KorlanPlayDisplay, KeysHeldForTheFirstPlayerMoveOnlyTheFirstPlayersCar)
{
    ASSERT_NO_FATAL_FAILURE(openSplitScreenGrid());
    const auto racing = [&] { return brokerInt(keyPlayCarPath(0, "/RaceState").c_str()) == kKeyPlayRacing; };
    ASSERT_TRUE(m_run.stepUntil(racing, kKeyPlayCountdownSteps)) << "the countdown never ended";
    // Car 1 stands a row ahead: the second player drives it away and stops
    // it first, or car 0 would push it.
    const int secondAccelerator = wsInputKeyboardMap::defaultKey(1, wsInputAction::accelerator);
    pushKey(secondAccelerator, true);
    m_run.steps(kKeyPlayDriveSteps);
    pushKey(secondAccelerator, false);
    EXPECT_GT(keyPlaySpeed(1), kKeyPlayDriven) << "player 2's key did not drive car 1";
    EXPECT_LT(keyPlaySpeed(0), kKeyPlayStill) << "player 2's key drove car 0";
    const int secondBrake = wsInputKeyboardMap::defaultKey(1, wsInputAction::brake);
    pushKey(secondBrake, true);
    m_run.stepUntil([] { return keyPlaySpeed(1) < kKeyPlayStill; }, kKeyPlayCountdownSteps);
    pushKey(secondBrake, false);

    const int accelerator = wsInputKeyboardMap::defaultKey(0, wsInputAction::accelerator);
    pushKey(accelerator, true);
    m_run.steps(kKeyPlayDriveSteps);
    const float speeds[kKeyPlayViews] = {keyPlaySpeed(0), keyPlaySpeed(1)};
    EXPECT_GT(speeds[0], kKeyPlayDriven) << "player 1's key did not drive car 0";
    EXPECT_LT(speeds[1], kKeyPlayStill) << "player 1's key drove car 1";

    CapturedFrame frame;
    ASSERT_TRUE(capture(frame, "split screen, player 1 driving")) << "no picture of the split screen";
    pushKey(accelerator, false);
    const ScreenText picture(frame);
    int counters = 0;
    for (const ShownText& text : shownTexts())
    {
        if (text.entity.rfind(kKeyPlaySpeedCounter, 0) != 0 || text.alpha <= kKeyPlayUnseen)
            continue;
        SCOPED_TRACE(text.entity + " \"" + text.text + "\"");
        const char last = text.entity.back();
        ASSERT_TRUE(last == '0' || last == '1');
        ++counters;
        const bool driven = last == '0';
        const int shown = std::atoi(text.text.c_str());
        if (driven)
            EXPECT_GT(shown, 0) << "the driven car's counter";
        else
            EXPECT_EQ(shown, 0) << "the car nobody drives";
        const int x = static_cast<int>(std::lround(text.x));
        const int y = static_cast<int>(std::lround(text.y));
        const int slackY = text.dot * KorlanDemoGlyphs::kFrameDots[1] + kKeyPlayTextSlack;
        const ScreenTextRegion around{x - kKeyPlayTextSlack, y - slackY, x + kKeyPlayTextSlack, y + slackY};
        EXPECT_TRUE(picture.find(text.text.c_str(), around, {}, text.dot).found)
            << "the counter is not in the picture at " << x << "," << y;
        // Each half's counter lies in its own half.
        EXPECT_EQ(text.y >= kKeyPlayHalfHeight, !driven);
    }
    EXPECT_EQ(counters, kKeyPlayViews) << "each half shows its car's speed";
}

TEST_F(KorlanPlayDisplay, APadDoesTheSameWithItsStickButtonsAndTriggers)
{
    usePad();
    if (!HasFatalFailure())
        play();
}
} // namespace
