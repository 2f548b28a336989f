// A race seen as a player sees it, on a display of its own, in one run: a
// practice race reached from the title with keys, car 0 driven with keys
// (A held, Left and Right toward the race line ahead, Z on the dirt). The
// pictures are checked where the race draws: each number of the countdown
// and its "GO!" large at the middle of the screen; on the sprint's dirt, dust
// around car 0 (the same frame drawn without particles lacks it) and its
// tyre tracks darkening the road behind it (the same frame drawn without
// tracks shows the road as it was before the car passed); and at the finish
// "RACE COMPLETE" with the select prompt. Every wait is counted in game
// steps. The pictures are kept as PNG files in "race-display/" of the folder
// the test starts in (the build folder under CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/broker/enBroker.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "platform/dinput/diTypes.h"
#include "program/tests/CapturedFrame.h"
#include "program/tests/KorlanWalkDisplay.h"
#include "program/tests/PngFile.h"
#include "program/tests/ScreenText.h"
#include "program/tests/ShownTexts.h"
#include "render/effects/wsDxTyreTrackRenderer.h"
#include "render/effects/wsDxTyreTracks.h"

namespace
{
constexpr const char* kRaceShowTitle = "FrontendScreens/Title";
constexpr const char* kRaceShowMainMenu = "FrontendScreens/ShortDemo/MainMenu";
constexpr const char* kRaceShowQuickRace = "FrontendScreens/QuickRace";
constexpr const char* kRaceShowLoading = "FrontendScreens/Loading";
constexpr const char* kRaceShowStage = "RaceTest/France1";
constexpr const char* kRaceShowHud = "Hud/Hud0";
constexpr const char* kRaceShowFrontend = "Frontend";
constexpr std::int32_t kRaceShowPrompt = 4; // "Frontend/TitleMode" at the prompt

// Step budgets: far more than each part takes, so a stuck run fails, not hangs.
constexpr std::int32_t kRaceShowTitleSteps = 300;
constexpr std::int32_t kRaceShowSceneSteps = 60;
constexpr std::int32_t kRaceShowSettleSteps = 2;
constexpr std::int32_t kRaceShowCountdownSteps = 400;
constexpr std::int32_t kRaceShowDriveSteps = 3000;
constexpr std::int32_t kRaceShowFinishSteps = 300;

// The countdown: its texts in the order they come, drawn in the large font
// (dots of 8 texels) in the countdown's amber, centred on x 320 about y 175 from the top.
constexpr const char* kCountdownTexts[] = {"3", "2", "1", "GO!"};
constexpr int kCountdownDot = 8;
constexpr float kOpaque = 0.99f;
constexpr float kGone = 0.01f;
constexpr ScreenTextRegion kCountdownRegion{240, 120, 330, 200};

// The finish: the HUD's message line and its prompt, centred on x 320.
constexpr const char* kCompleteText = "RACE COMPLETE";
constexpr const char* kPromptText = "SELECT";
constexpr ScreenTextRegion kCompleteRegion{240, 130, 300, 160};
constexpr ScreenTextRegion kPromptRegion{280, 310, 320, 340};
constexpr float kPromptShown = 0.9f; // its alpha, fading in after the finish

// The drive: the race line this far ahead, the dead band of the steering.
constexpr float kLookAhead = 12.0f;   // m
constexpr float kRunOutReach = 50.0f; // m past the last marker
constexpr float kSteerDeadBand = 0.04f;
// On the dirt: driven on a while (the wheels all on it), then braked hard
// until the car has laid tracks a while, and looked at while still braking.
constexpr std::int32_t kDirtBeforeBraking = 10;
constexpr std::int32_t kLayingSteps = 8;
constexpr std::int32_t kMostBrakingSteps = 90;
constexpr float kDustSpeed = 8.0f; // m/s: well above the dust's least speed

// The pictures: car 0's body (unlit, flat) found in the chase view, the
// effects looked for around it and on the road behind it.
constexpr std::uint32_t kRaceShowBody = 0x1A4CCC;
constexpr int kBodyTolerance = 24;
constexpr int kLeastBodyPixels = 50;
constexpr int kLeastEffectPixels = 40;
constexpr int kChangeTolerance = 6;     // a pixel differs when a channel moves more
constexpr int kLeastTrackDarkening = 5; // mean fall of a track pixel's channel sum over three

std::filesystem::path raceShowFolder()
{
    static const std::filesystem::path folder = std::filesystem::current_path() / "race-display";
    return folder;
}

enBroker& raceShowBroker()
{
    return enBroker::instance();
}

std::string raceShowCarPath(const char* word)
{
    return std::string(gaBrokerKey().make("Race/Car", 0, word).getText());
}

const gaVehicleOutputData* raceShowCar()
{
    return gaVehicleOutputBroker::find(gaBrokerKey().make("Car", 0));
}

// Every wheel of car 0 on the ground kind.
bool raceShowAllWheelsOn(gaSurfaceTypes::Ground kind)
{
    const gaVehicleOutputData* out = raceShowCar();
    if (out == nullptr)
        return false;
    return std::all_of(out->wheels.begin(), out->wheels.end(),
                       [kind](const gaWheelOutputValues& wheel) { return gaSurfaceTypes::matches(wheel.surface, kind); });
}

// The texts an entity shows now, as the screen test reads them.
std::vector<ShownText> raceShowTextsOf(const char* entity)
{
    std::vector<ShownText> found;
    for (const ShownText& text : shownTexts())
        if (text.entity == entity)
            found.push_back(text);
    return found;
}

// A box of the picture, in pixels.
struct PictureBox
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

// The pixels that differ between two pictures of one frame, within the box.
struct PictureChange
{
    int pixels = 0;
    long darkening = 0; // summed fall of (r + g + b) / 3 from the second to the first
    int brownish = 0;   // red above blue in the first
};

PictureChange raceShowChange(const CapturedFrame& with, const CapturedFrame& without, const PictureBox& box)
{
    PictureChange change;
    if (with.width != without.width || with.height != without.height)
        return change;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, with.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, with.width); ++x)
        {
            const std::uint32_t a = with.at(x, y), b = without.at(x, y);
            if (CapturedFrame::near(a, b, kChangeTolerance))
                continue;
            const auto sum = [](std::uint32_t c) {
                return static_cast<int>((c >> 16) & 0xFF) + static_cast<int>((c >> 8) & 0xFF) + static_cast<int>(c & 0xFF);
            };
            ++change.pixels;
            change.darkening += (sum(b) - sum(a)) / 3;
            if (((a >> 16) & 0xFF) > (a & 0xFF))
                ++change.brownish;
        }
    return change;
}

class KorlanRaceDisplay : public KorlanWalkDisplay
{
protected:
    KorlanRaceDisplay() : KorlanWalkDisplay("korlan-race-display") {}

    // The picture, kept as a PNG file; false when none was captured.
    bool look(CapturedFrame& frame, const std::string& name)
    {
        if (!capture(frame, name))
            return false;
        PngFile::write((raceShowFolder() / (std::to_string(++m_pictures) + "-" + name + ".png")).string(), frame);
        return true;
    }

    bool loads(const char* scene, std::size_t since)
    {
        const bool loaded = m_run.loadedSince(since, scene) ||
                            m_run.stepUntil([&] { return m_run.loadedSince(since, scene); }, kRaceShowSceneSteps);
        EXPECT_TRUE(loaded) << scene << " did not load; requested: " << KorlanFrontendRun::requestedScene();
        if (loaded)
            m_run.steps(kRaceShowSettleSteps);
        return loaded;
    }

    bool pressLoads(int key, const char* scene)
    {
        const std::size_t before = m_run.loads().size();
        m_run.press(key);
        return loads(scene, before);
    }

    // The title's prompt, the main menu's quick race, its start button: a
    // practice race on the stage.
    void toTheRace()
    {
        ASSERT_TRUE(loads(kRaceShowTitle, 0));
        ASSERT_TRUE(m_run.stepUntil(
            [] { return raceShowBroker().getInt(enName("Frontend/TitleMode")) == kRaceShowPrompt; },
            kRaceShowTitleSteps));
        ASSERT_TRUE(pressLoads(diKey::Return, kRaceShowMainMenu));
        ASSERT_TRUE(pressLoads(diKey::Return, kRaceShowQuickRace));
        m_run.press(diKey::Up);
        ASSERT_TRUE(pressLoads(diKey::Return, kRaceShowLoading));
        ASSERT_TRUE(loads(kRaceShowStage, 0));
        ASSERT_TRUE(loads(kRaceShowHud, 0));
    }

    // Each of the countdown's texts once it has grown to its full size and
    // the one before has faded: white, large, at the middle of the screen.
    void countdown()
    {
        for (const char* wanted : kCountdownTexts)
        {
            SCOPED_TRACE(wanted);
            const auto alone = [wanted] {
                bool shown = false, other = false;
                for (const ShownText& text : raceShowTextsOf("CountdownTimer"))
                {
                    if (text.text == wanted && text.dot == kCountdownDot && text.alpha >= kOpaque)
                        shown = true;
                    else if (text.alpha > kGone)
                        other = true;
                }
                return shown && !other;
            };
            ASSERT_TRUE(m_run.stepUntil(alone, kRaceShowCountdownSteps)) << "never shown alone at full size";
            CapturedFrame frame;
            ASSERT_TRUE(look(frame, std::string("countdown-") + (wanted[0] == 'G' ? "go" : wanted)));
            const ScreenText::Found at = ScreenText(frame).find(wanted, kCountdownRegion, KorlanDemoGlyphs::kCountdownInk, kCountdownDot);
            EXPECT_TRUE(at.found) << "not legible at the middle of the screen";
        }
    }

    // The keys of the drive for this step: A or Z, and the side the race
    // line ahead lies to.
    void drive(bool braking)
    {
        hold(diKey::A, !braking);
        hold(diKey::Z, braking);
        int wanted = 0;
        const gaVehicleOutputData* out = raceShowCar();
        const enMarkerList* line = enMarkerManager::instance().getList(enName("RaceLine"));
        if (out != nullptr && line != nullptr && !line->isEmpty())
        {
            const geF3v at = out->values.position;
            const geF3v heading = out->values.transform.row(2);
            geF3v target = line->get(line->getCount() - 1).getPosition() + geF3v(0.0f, 0.0f, kRunOutReach);
            const auto ahead = std::find_if(line->getMarkers().begin(), line->getMarkers().end(),
                                            [&](const enMarker& m) { return m.getPosition().z > at.z + kLookAhead; });
            if (ahead != line->getMarkers().end())
                target = ahead->getPosition();
            const float dx = target.x - at.x, dz = target.z - at.z;
            const float across = (heading.x * dz - heading.z * dx) / std::max(std::hypot(dx, dz), 1e-3f);
            wanted = across > kSteerDeadBand ? diKey::Right : across < -kSteerDeadBand ? diKey::Left : 0;
        }
        hold(diKey::Right, wanted == diKey::Right);
        hold(diKey::Left, wanted == diKey::Left);
    }

    // A key's change only: a held key is not pressed again.
    void hold(int key, bool down)
    {
        if (std::find(m_held.begin(), m_held.end(), key) != m_held.end() == down)
            return;
        m_run.setKey(key, down);
        if (down)
            m_held.push_back(key);
        else
            m_held.erase(std::find(m_held.begin(), m_held.end(), key));
    }

    void releaseKeys()
    {
        for (int key : {diKey::A, diKey::Z, diKey::Left, diKey::Right})
            hold(key, false);
    }

    // Car 0's body in the picture: the box of its flat colour.
    static PictureBox bodyBox(const CapturedFrame& frame)
    {
        PictureBox box{frame.width, frame.height, 0, 0};
        int count = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (CapturedFrame::near(frame.at(x, y), kRaceShowBody, kBodyTolerance))
                {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                    ++count;
                }
        return count >= kLeastBodyPixels ? box : PictureBox{};
    }

    // On the dirt, braking: the same frame with every effect, without the
    // particles, and without the tracks as well (the dust hides the road
    // behind the car).
    void effectsOnTheDirt()
    {
        CapturedFrame shown, noDust, noTracks;
        ASSERT_TRUE(look(shown, "dirt"));
        const enName particles("DirectX/Particles/Enable");
        raceShowBroker().setBool(particles, false);
        const bool dustless = look(noDust, "dirt-without-particles");
        std::vector<wsDxTyreTracks*> producers = wsDxTyreTrackRenderer::instance().producers();
        for (wsDxTyreTracks* producer : producers)
            producer->produces = false;
        const bool trackless = look(noTracks, "dirt-without-particles-and-tracks");
        for (wsDxTyreTracks* producer : producers)
            producer->produces = true;
        raceShowBroker().setBool(particles, true);
        ASSERT_TRUE(dustless && trackless);

        const PictureBox body = bodyBox(shown);
        ASSERT_FALSE(body.empty()) << "car 0 is not in the chase view";
        // The dust rises about the wheels: around the body, half its width to each side.
        const int reach = (body.right - body.left) / 2;
        const PictureChange dust =
            raceShowChange(shown, noDust, {body.left - reach, body.top - reach, body.right + reach, body.bottom + reach});
        EXPECT_GE(dust.pixels, kLeastEffectPixels) << "no dust drawn about car 0";
        EXPECT_GT(dust.brownish * 2, dust.pixels) << "the dust is not the dirt's colour";
        // The tracks lie on the road behind the car: below its body in the
        // chase view, trailing to the side it slides from.
        const PictureChange tracks =
            raceShowChange(noDust, noTracks, {body.left - reach, body.bottom, body.right + reach, shown.height});
        EXPECT_GE(tracks.pixels, kLeastEffectPixels) << "no tyre tracks behind car 0";
        if (tracks.pixels > 0)
            EXPECT_GE(tracks.darkening / tracks.pixels, kLeastTrackDarkening) << "the tracks do not darken the road";
    }

    // Car 0's tracks are being laid: a wheel's published strength above 0.
    static bool layingTracks()
    {
        for (int wheel = 0; wheel < gaVehicleOutputData::kWheelCount; ++wheel)
        {
            const std::string key = "Physics/Car0/Wheel" + std::to_string(wheel) + "/TyreTrackStrength";
            if (raceShowBroker().getFloat(enName(key.c_str())) > 0.0f)
                return true;
        }
        return false;
    }

    // Driven to the finish; on the way, braked on the dirt until the car
    // slides and has laid tracks a while, and looked at.
    void driveToTheFinish()
    {
        const std::string finished = raceShowCarPath("/Finished");
        std::int32_t onDirt = 0, braked = 0, laying = 0;
        bool looked = false;
        const bool home = m_run.stepUntil(
            [&] {
                const gaVehicleOutputData* out = raceShowCar();
                const bool dirt = raceShowAllWheelsOn(gaSurfaceTypes::kHardDirt);
                onDirt = dirt ? onDirt + 1 : 0;
                const bool braking = !looked && onDirt > kDirtBeforeBraking && braked < kMostBrakingSteps &&
                                     out != nullptr && out->values.forwardSpeed > kDustSpeed;
                if (braking)
                {
                    ++braked;
                    laying = layingTracks() ? laying + 1 : 0;
                    if (laying == kLayingSteps)
                    {
                        effectsOnTheDirt();
                        looked = true;
                    }
                }
                drive(braking && !looked);
                return raceShowBroker().getBool(enName(finished.c_str()));
            },
            kRaceShowDriveSteps);
        releaseKeys();
        EXPECT_TRUE(looked) << "car 0 braked on the dirt " << braked << " steps and laid no tracks";
        ASSERT_TRUE(home) << "car 0 never finished";
    }

    // After the line: the message and the prompt faded in, at their places.
    void finish()
    {
        ASSERT_TRUE(m_run.stepUntil(
            [] {
                const std::vector<ShownText> prompt = raceShowTextsOf("Continue0");
                return !prompt.empty() && prompt.front().alpha >= kPromptShown;
            },
            kRaceShowFinishSteps))
            << "the select prompt never showed";
        EXPECT_NE(KorlanFrontendRun::requestedScene(), kRaceShowFrontend) << "the results phase ended first";
        CapturedFrame frame;
        ASSERT_TRUE(look(frame, "finish"));
        const ScreenText screen(frame);
        EXPECT_TRUE(screen.find(kCompleteText, kCompleteRegion).found) << kCompleteText << " is not drawn";
        EXPECT_TRUE(screen.find(kPromptText, kPromptRegion).found) << kPromptText << " is not drawn";
        const std::size_t before = m_run.loads().size();
        m_run.press(diKey::Return);
        EXPECT_TRUE(loads(kRaceShowFrontend, before)) << "select did not end the results";
    }

    int m_pictures = 0;
    std::vector<int> m_held;
};

TEST_F(KorlanRaceDisplay, TheCountdownTheDustAndTracksOnDirtAndTheFinishAreOnThePicture)
{
    std::filesystem::create_directories(raceShowFolder());
    for (const auto& file : std::filesystem::directory_iterator(raceShowFolder()))
        if (file.path().extension() == ".png")
            std::filesystem::remove(file.path());
    m_run.setKeySource([this](int key, bool down) { pushKey(key, down); });
    ASSERT_TRUE(m_run.begin(m_folder.string())) << "the demo data or the game's set-up failed";
    m_input.focusChanged(true);
    toTheRace();
    if (HasFatalFailure())
        return;
    countdown();
    if (HasFatalFailure())
        return;
    driveToTheFinish();
    if (HasFatalFailure())
        return;
    finish();
    std::printf("pictures in %s\n", raceShowFolder().string().c_str());
}
} // namespace
