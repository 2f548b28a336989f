// A race seen as a player sees it, on a display of its own, in one run: a
// practice race reached from the title with keys, car 0 driven with keys
// (A held, Left and Right toward the race line ahead, Z on the dirt, Z and
// the handbrake H on the gravel). The pictures are checked where the race draws: each number of
// the countdown and its "GO!" large at the middle of the screen; the HUD's
// GPS arrow drawn as an arrow where its widget turned it (at the start
// pointing ahead), on the stretches and after the line; the damage lamps
// white in their rims at the start; each pace note,
// once slid down whole, drawn as its call's picture; on the
// sprint's dirt and on its gravel, a pale cloud of dust around car 0 (the
// same frame drawn without particles lacks it) and its tyre tracks clearly
// darkening that road behind it (the same frame drawn without tracks shows
// the road as it was before the car passed); and at the finish
// "RACE COMPLETE" with the select prompt and no "OFF COURSE", wherever the
// run-out took the car. Every wait is counted in game
// steps. The pictures are kept as PNG files in "race-display/" of the folder
// the test starts in (the build folder under CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/broker/enBroker.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "platform/dinput/diTypes.h"
#include "demo/hud/KorlanDemoHud.h"
#include "demo/stages/KorlanRaceStage.h"
#include "demo/stages/KorlanStageTable.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/display/KorlanWalkDisplay.h"
#include "program/tests/display/PngFile.h"
#include "program/tests/display/ScreenText.h"
#include "program/tests/display/ShownTexts.h"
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
constexpr std::int32_t kRaceShowNoteSteps = 300;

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
constexpr const char* kOffCourseText = "OFF COURSE";
constexpr ScreenTextRegion kCompleteRegion{240, 130, 300, 160};
constexpr ScreenTextRegion kPromptRegion{280, 310, 320, 340};
constexpr float kPromptShown = 0.9f; // its alpha, fading in after the finish

// HUD 0's GPS arrow: the demo's amber arrow in a frame of 16, turned about
// the frame's lower left corner. Points of its frame (x right, y up, pixel
// centres) that lie on its middle line, and its frame's corners, which an
// arrow leaves clear and a flat square would fill.
constexpr const char* kArrowEntity = "Gps0";
constexpr std::uint32_t kArrowInk = (KorlanDemoHudArrow::kColour & 0xFFu) << 16 | (KorlanDemoHudArrow::kColour & 0xFF00u) |
                                    (KorlanDemoHudArrow::kColour >> 16 & 0xFFu);
constexpr int kArrowTolerance = 40;
// HUD 0's speed dial: round, its face dark inside a pale rim, the frame's
// corners left to the scene a flat square would cover.
constexpr const char* kDialEntity = "SpeedDial0";
constexpr std::uint32_t rgbOf(unsigned abgr)
{
    return (abgr & 0xFFu) << 16 | (abgr & 0xFF00u) | (abgr >> 16 & 0xFFu);
}
// Places as parts of the frame's side; the face's clear of the needle at rest.
constexpr float kDialFace[][2] = {{0.28f, 0.72f}, {0.2f, 0.5f}, {0.4f, 0.75f}};
constexpr float kDialRim[][2] = {{0.5f, 0.02f}, {0.02f, 0.5f}, {0.98f, 0.5f}, {0.5f, 0.98f}};
constexpr float kDialCorners[][2] = {{0.04f, 0.04f}, {0.96f, 0.04f}, {0.04f, 0.96f}, {0.96f, 0.96f}};
constexpr float kArrowInked[][2] = {{8.0f, 1.0f}, {8.0f, 5.0f}, {8.0f, 9.0f}, {8.0f, 13.0f}, {3.0f, 10.0f}, {13.0f, 10.0f}};
constexpr float kArrowClear[][2] = {{1.0f, 1.0f}, {15.0f, 1.0f}, {1.0f, 15.0f}, {15.0f, 15.0f}};
constexpr float kArrowAhead = 0.9f; // the cosine of its turn on the grid

// HUD 0's pace notes: the call's picture, its dots kScale pixels, its frame's
// lower left corner at the widget's place once it has slid down.
constexpr const char* kNoteEntity = "PaceNotes0";
constexpr float kNoteDotSize = KorlanDemoHudPaceNotes::kScale;
constexpr float kNoteShown = 0.99f; // its alpha, faded in

// HUD 0's damage lamps, a frame of 16 each: white inside a dark rim of 2
// while car 0's parts are whole.
constexpr const char* kLampEntities[] = {"Car0_Damage_Steering", "Car0_Damage_Engine", "Car0_Damage_Suspension",
                                         "Car0_Damage_Gear", "Car0_Damage_Tyres"};
constexpr std::uint32_t kLampWhite = 0xFFFFFF;
constexpr std::uint32_t kLampRim = 0x202020;
constexpr int kLampTolerance = 24;

// The drive: the race line this far ahead, the dead band of the steering.
constexpr float kLookAhead = 12.0f;   // m
constexpr float kRunOutReach = 50.0f; // m past the last marker
constexpr float kSteerDeadBand = 0.04f;
// On the dirt and on the gravel: driven on a while (the wheels all on it),
// then braked hard until the car has laid tracks a while, and looked at
// while still braking.
constexpr std::int32_t kOnBeforeBraking = 10;
constexpr std::int32_t kLayingSteps = 8;
// A track's strength that marks the road for a player's eye (its opacity a
// quarter of it): a slide on the dirt lays it at once, on the gravel only
// once the braked wheels lock.
constexpr float kMarkingStrength = 0.2f;
constexpr std::int32_t kMostBrakingSteps = 90;
constexpr float kDustSpeed = 8.0f; // m/s: well above the dust's least speed

// The pictures: car 0's body (unlit, flat) found in the chase view, the
// effects looked for around it and on the road behind it.
constexpr std::uint32_t kRaceShowBody = 0x1A4CCC;
constexpr int kBodyTolerance = 24;
constexpr int kLeastBodyPixels = 50;
constexpr int kLeastEffectPixels = 40;
constexpr int kChangeTolerance = 6;      // a pixel differs when a channel moves more
constexpr int kRoadTolerance = 8;        // a pixel is the road's when each channel is this near its colour
constexpr int kLeastTrackDarkening = 5;  // mean fall of a track pixel's channel sum over three
constexpr int kClearDarkening = 12;      // a fall of a pixel's channel sum over three a player sees
constexpr int kLeastDustLightening = 24; // mean rise of a dust pixel's channel sum over three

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

// How many wheels of car 0 are on the ground kind.
int raceShowWheelsOn(gaSurfaceTypes::Ground kind)
{
    const gaVehicleOutputData* out = raceShowCar();
    if (out == nullptr)
        return 0;
    return static_cast<int>(std::count_if(out->wheels.begin(), out->wheels.end(), [kind](const gaWheelOutputValues& wheel) {
        return gaSurfaceTypes::matches(wheel.surface, kind);
    }));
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

// The pixels that differ between two pictures of one frame, within the box;
// with a road's colour, only those where the second shows that road.
struct PictureChange
{
    int pixels = 0;
    long darkening = 0; // summed fall of (r + g + b) / 3 from the second to the first
    int paler = 0;      // lighter in the first
    int darker = 0;     // darker in the first by a player's eye
    int brownish = 0;   // red above blue in the first
};

PictureChange raceShowChange(const CapturedFrame& with, const CapturedFrame& without, const PictureBox& box,
                             std::optional<std::uint32_t> road = std::nullopt)
{
    PictureChange change;
    if (with.width != without.width || with.height != without.height)
        return change;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, with.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, with.width); ++x)
        {
            const std::uint32_t a = with.at(x, y), b = without.at(x, y);
            if (CapturedFrame::near(a, b, kChangeTolerance) || (road && !CapturedFrame::near(b, *road, kRoadTolerance)))
                continue;
            const auto sum = [](std::uint32_t c) {
                return static_cast<int>((c >> 16) & 0xFF) + static_cast<int>((c >> 8) & 0xFF) + static_cast<int>(c & 0xFF);
            };
            ++change.pixels;
            change.darkening += (sum(b) - sum(a)) / 3;
            if (sum(a) > sum(b))
                ++change.paler;
            if ((sum(b) - sum(a)) / 3 >= kClearDarkening)
                ++change.darker;
            if (((a >> 16) & 0xFF) > (a & 0xFF))
                ++change.brownish;
        }
    return change;
}

// A point of the frame of the 2D part, where its matrix puts it on the screen (y up).
geF2v raceShowOnScreen(const geF44m& m, float x, float y)
{
    return {x * m.m[0][0] + y * m.m[1][0] + m.m[3][0], x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]};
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

    // The GPS arrow in the picture as its widget has turned it: amber on its
    // middle line and across its head, its frame's corners not.
    static void expectArrow(const CapturedFrame& frame, const char* when)
    {
        SCOPED_TRACE(when);
        const enEntity* arrow = enEntityManager::instance().findEntity(enName(kArrowEntity));
        ASSERT_TRUE(arrow != nullptr && arrow->get2d() != nullptr) << "no GPS arrow on the HUD";
        const geF44m& matrix = arrow->get2d()->matrix;
        // A pixel's width either way: the picture is drawn a step apart from the matrix read.
        const auto inkedNear = [&](const geF2v& point) {
            for (float dy = -1.0f; dy <= 1.0f; dy += 1.0f)
                for (float dx = -1.0f; dx <= 1.0f; dx += 1.0f)
                    if (CapturedFrame::near(at(frame, point.x + dx, point.y + dy), kArrowInk, kArrowTolerance))
                        return true;
            return false;
        };
        for (const auto& point : kArrowInked)
        {
            const geF2v on = raceShowOnScreen(matrix, point[0], point[1]);
            EXPECT_TRUE(inkedNear(on)) << "no arrow at (" << point[0] << ", " << point[1] << ") of its frame, "
                                       << on.x << ", " << on.y << " on the screen";
        }
        for (const auto& point : kArrowClear)
        {
            const geF2v on = raceShowOnScreen(matrix, point[0], point[1]);
            EXPECT_FALSE(CapturedFrame::near(at(frame, on.x, on.y), kArrowInk, kArrowTolerance))
                << "the frame's corner (" << point[0] << ", " << point[1] << ") is filled: a square, not an arrow";
        }
    }

    static void expectRoundDial(const CapturedFrame& frame)
    {
        const enEntity* dial = enEntityManager::instance().findEntity(enName(kDialEntity));
        ASSERT_TRUE(dial != nullptr && dial->get2d() != nullptr) << "no speed dial on the HUD";
        const geF44m& matrix = dial->get2d()->matrix;
        const auto expectAt = [&](const auto& points, unsigned colour, bool there, const char* what) {
            for (const auto& point : points)
            {
                const float side = static_cast<float>(KorlanDemoHudDial::kSide);
                const geF2v on = raceShowOnScreen(matrix, point[0] * side, point[1] * side);
                EXPECT_EQ(CapturedFrame::near(at(frame, on.x, on.y), rgbOf(colour), kArrowTolerance), there)
                    << what << " at (" << point[0] << ", " << point[1] << ") of the dial's frame";
            }
        };
        expectAt(kDialFace, KorlanDemoHudDial::kFace, true, "no face");
        expectAt(kDialRim, KorlanDemoHudDial::kRim, true, "no rim");
        expectAt(kDialCorners, KorlanDemoHudDial::kFace, false, "the face fills a corner");
        expectAt(kDialCorners, KorlanDemoHudDial::kRim, false, "the rim fills a corner");
    }

    // The pace note's place and picture code once it is shown whole: faded
    // in and slid down to its own place, where it stays from step to step.
    bool noteShown(geF2v& place, std::int32_t& note)
    {
        const enEntity* notes = enEntityManager::instance().findEntity(enName(kNoteEntity));
        const en2d* part = notes != nullptr ? notes->get2d() : nullptr;
        if (part == nullptr)
            return false;
        const float lastY = m_noteY;
        m_noteY = part->matrix.m[3][1];
        if (part->colour.w < kNoteShown || !part->lastCode(note) || m_noteY != lastY)
            return false;
        place = {part->matrix.m[3][0], m_noteY};
        return true;
    }

    // The call drawn as the note's picture: every dot of it inked or clear
    // as the picture has it (within a pixel's shift of where the frame
    // should lie), not a flat square.
    static void expectPaceNote(const CapturedFrame& frame, const geF2v& place, std::int32_t note)
    {
        const int side = KorlanDemoHudPaceNotes::kSide;
        int fewestWrong = side * side;
        for (int shiftY = -1; shiftY <= 1; ++shiftY)
            for (int shiftX = -1; shiftX <= 1; ++shiftX)
            {
                int wrong = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x)
                    {
                        const float atX = place.x + (static_cast<float>(x) + 0.5f) * kNoteDotSize + static_cast<float>(shiftX);
                        const float atY = place.y + (static_cast<float>(side - y) - 0.5f) * kNoteDotSize + static_cast<float>(shiftY);
                        const bool amber = CapturedFrame::near(at(frame, atX, atY), kArrowInk, kArrowTolerance);
                        if (amber != KorlanDemoHudPaceNotes::inked(note, x, y))
                            ++wrong;
                    }
                fewestWrong = std::min(fewestWrong, wrong);
            }
        EXPECT_EQ(fewestWrong, 0) << "the pace note " << note << " is not its picture";
    }

    // Each call the co-driver makes, as its trigger on a bend would give it
    // (the sprint's bends are too gentle for one), until it has slid down
    // whole; then none.
    void paceNotes()
    {
        const enName notePath(raceShowCarPath("/PaceNote").c_str());
        for (std::int32_t wanted = 0; wanted < KorlanDemoHudPaceNotes::kNotes; ++wanted)
        {
            SCOPED_TRACE("note " + std::to_string(wanted));
            raceShowBroker().setInt(notePath, wanted);
            geF2v place;
            std::int32_t note = -1;
            ASSERT_TRUE(m_run.stepUntil([&] { return noteShown(place, note) && note == wanted; }, kRaceShowNoteSteps))
                << "never shown whole";
            CapturedFrame frame;
            ASSERT_TRUE(look(frame, "pace-note-" + std::to_string(wanted)));
            expectPaceNote(frame, place, note);
        }
        raceShowBroker().setInt(notePath, -1);
    }

    // Each lamp white in its middle, dark at each side of its rim (within a
    // pixel of where its frame should lie).
    static void expectWholeLamps(const CapturedFrame& frame)
    {
        const float side = static_cast<float>(KorlanDemoHudLamp::kSide);
        const float rim = static_cast<float>(KorlanDemoHudLamp::kRim);
        for (const char* name : kLampEntities)
        {
            SCOPED_TRACE(name);
            const enEntity* lamp = enEntityManager::instance().findEntity(enName(name));
            ASSERT_TRUE(lamp != nullptr && lamp->get2d() != nullptr) << "no lamp";
            const float x = lamp->get2d()->matrix.m[3][0], y = lamp->get2d()->matrix.m[3][1];
            for (float inY = rim + 1.0f; inY < side - rim - 1.0f; inY += 1.0f)
                for (float inX = rim + 1.0f; inX < side - rim - 1.0f; inX += 1.0f)
                    EXPECT_TRUE(CapturedFrame::near(at(frame, x + inX, y + inY), kLampWhite, kLampTolerance))
                        << "not white at " << inX << ", " << inY;
            const auto darkNear = [&](float atX, float atY) {
                for (float d = -1.0f; d <= 1.0f; d += 1.0f)
                    if (CapturedFrame::near(at(frame, atX + d, atY), kLampRim, kLampTolerance) ||
                        CapturedFrame::near(at(frame, atX, atY + d), kLampRim, kLampTolerance))
                        return true;
                return false;
            };
            const float half = side / 2.0f, edge = rim / 2.0f;
            EXPECT_TRUE(darkNear(x + edge, y + half) && darkNear(x + side - edge, y + half) &&
                        darkNear(x + half, y + edge) && darkNear(x + half, y + side - edge))
                << "no dark rim about it";
        }
    }

    // On the grid the course runs straight ahead of the car: the arrow stands up.
    static void expectArrowAhead()
    {
        const enEntity* arrow = enEntityManager::instance().findEntity(enName(kArrowEntity));
        ASSERT_TRUE(arrow != nullptr && arrow->get2d() != nullptr);
        EXPECT_GT(arrow->get2d()->matrix.m[1][1], kArrowAhead) << "the arrow does not point along the course";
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
            if (wanted[0] == 'G')
            {
                expectArrow(frame, "at the start");
                expectArrowAhead();
                expectWholeLamps(frame);
                expectRoundDial(frame);
            }
        }
    }

    // The keys of the drive for this step: A, or Z with or without H, and
    // the side the race line ahead lies to.
    void drive(bool braking, bool handbrake)
    {
        hold(diKey::A, !braking);
        hold(diKey::Z, braking);
        hold(diKey::H, handbrake);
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
        for (int key : {diKey::A, diKey::Z, diKey::H, diKey::Left, diKey::Right})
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

    // A stretch of the sprint the drive brakes on: its ground, and how long
    // car 0 has been on it, braked there and laid tracks there.
    struct Stretch
    {
        gaSurfaceTypes::Ground ground;
        StageSurface surface;
        const char* name;
        bool handbrake; // held with the brake
        std::int32_t on = 0, braked = 0, laying = 0;
        bool looked = false;
    };

    // On a stretch, braking: the same frame with every effect, without the
    // particles, and without the tracks as well (the dust hides the road
    // behind the car).
    void effectsOn(const Stretch& stretch)
    {
        CapturedFrame shown, noDust, noTracks;
        ASSERT_TRUE(look(shown, stretch.name));
        expectArrow(shown, stretch.name);
        const enName particles("DirectX/Particles/Enable");
        raceShowBroker().setBool(particles, false);
        const bool dustless = look(noDust, std::string(stretch.name) + "-without-particles");
        std::vector<wsDxTyreTracks*> producers = wsDxTyreTrackRenderer::instance().producers();
        for (wsDxTyreTracks* producer : producers)
            producer->produces = false;
        const bool trackless = look(noTracks, std::string(stretch.name) + "-without-particles-and-tracks");
        for (wsDxTyreTracks* producer : producers)
            producer->produces = true;
        raceShowBroker().setBool(particles, true);
        ASSERT_TRUE(dustless && trackless);

        const PictureBox body = bodyBox(shown);
        ASSERT_FALSE(body.empty()) << "car 0 is not in the chase view";
        // The dust rises about the wheels: around the body, half its width to each side.
        const int reach = (body.right - body.left) / 2;
        const PictureBox around{body.left - reach, body.top - reach, body.right + reach, body.bottom + reach};
        const PictureChange dust = raceShowChange(shown, noDust, around);
        EXPECT_GE(dust.pixels, kLeastEffectPixels) << "no dust drawn about car 0";
        // A pale cloud over the road and the car, thick enough to see, of
        // the earth's colour where it lies over the road.
        EXPECT_GT(dust.paler * 2, dust.pixels) << "the dust does not lighten what it covers";
        if (dust.pixels > 0)
            EXPECT_GE(-dust.darkening / dust.pixels, kLeastDustLightening) << "the dust is too faint to see";
        const std::uint32_t road = stageRoadColour(stretch.surface);
        const PictureChange dustOnRoad = raceShowChange(shown, noDust, around, road);
        EXPECT_GE(dustOnRoad.pixels, kLeastEffectPixels) << "no dust over the road";
        EXPECT_GT(dustOnRoad.brownish * 2, dustOnRoad.pixels) << "the dust is not the earth's colour";
        // The tracks lie on the stretch's road behind the car: below its body
        // in the chase view, trailing to the side it slides from.
        const PictureChange tracks =
            raceShowChange(noDust, noTracks, {body.left - reach, body.bottom, body.right + reach, shown.height}, road);
        EXPECT_GE(tracks.pixels, kLeastEffectPixels) << "no tyre tracks on the road behind car 0";
        EXPECT_GE(tracks.darker, kLeastEffectPixels) << "the tracks are too faint to see";
        if (tracks.pixels > 0)
            EXPECT_GE(tracks.darkening / tracks.pixels, kLeastTrackDarkening) << "the tracks do not darken the road";
        std::printf("%s: dust over %d pixels, %ld levels paler; tracks over %d pixels of the road, %d of them clearly "
                    "darker, %ld levels darker\n",
                    stretch.name, dust.pixels, -dust.darkening / std::max(dust.pixels, 1), tracks.pixels, tracks.darker,
                    tracks.darkening / std::max(tracks.pixels, 1));
    }

    // Car 0's tracks are being laid on the ground kind: the published
    // strength of a wheel on it marks the road.
    static bool layingTracks(gaSurfaceTypes::Ground kind)
    {
        const gaVehicleOutputData* out = raceShowCar();
        if (out == nullptr)
            return false;
        for (int wheel = 0; wheel < gaVehicleOutputData::kWheelCount; ++wheel)
        {
            const std::string key = "Physics/Car0/Wheel" + std::to_string(wheel) + "/TyreTrackStrength";
            if (gaSurfaceTypes::matches(out->wheels[static_cast<std::size_t>(wheel)].surface, kind) &&
                raceShowBroker().getFloat(enName(key.c_str())) >= kMarkingStrength)
                return true;
        }
        return false;
    }

    // Whether to brake on the stretch this step; it is looked at once the
    // car has laid tracks on it a while.
    bool brakeOn(Stretch& stretch)
    {
        // On it from when all four wheels are until none is: a sliding car
        // may put a wheel on the verge or lift one for a moment.
        const int wheels = raceShowWheelsOn(stretch.ground);
        stretch.on = wheels == gaVehicleOutputData::kWheelCount || (stretch.on > 0 && wheels > 0) ? stretch.on + 1 : 0;
        const gaVehicleOutputData* out = raceShowCar();
        const bool braking = !stretch.looked && stretch.on > kOnBeforeBraking && stretch.braked < kMostBrakingSteps &&
                             out != nullptr && out->values.forwardSpeed > kDustSpeed;
        if (!braking)
            return false;
        ++stretch.braked;
        stretch.laying = layingTracks(stretch.ground) ? stretch.laying + 1 : 0;
        if (stretch.laying < kLayingSteps)
            return true;
        effectsOn(stretch);
        stretch.looked = true;
        return false;
    }

    // Driven to the finish; on the way, braked on the gravel and on the
    // dirt until the car slides and has laid tracks a while, and looked at.
    void driveToTheFinish()
    {
        const std::string finished = raceShowCarPath("/Finished");
        // Gravel marks only under a hard slide: all four wheels locked.
        Stretch stretches[] = {{gaSurfaceTypes::kGravel, StageSurface::gravel, "gravel", true},
                               {gaSurfaceTypes::kHardDirt, StageSurface::harddirt, "dirt", false}};
        const bool home = m_run.stepUntil(
            [&] {
                bool braking = false, handbrake = false;
                for (Stretch& stretch : stretches)
                    if (brakeOn(stretch))
                    {
                        braking = true;
                        handbrake = stretch.handbrake;
                    }
                drive(braking, handbrake);
                return raceShowBroker().getBool(enName(finished.c_str()));
            },
            kRaceShowDriveSteps);
        releaseKeys();
        for (const Stretch& stretch : stretches)
            EXPECT_TRUE(stretch.looked) << "car 0 braked on the " << stretch.name << " " << stretch.braked
                                        << " steps and laid no tracks";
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
        expectArrow(frame, "after the line");
        // The run-out may take the car off the road: its race is over, the course no longer matters.
        const std::int32_t limit = raceShowBroker().getInt(enName(raceShowCarPath("/LimitState").c_str()));
        EXPECT_FALSE(screen.find(kOffCourseText).found) << kOffCourseText << " over the run-out, limit state " << limit;
        std::printf("after the line: limit state %d\n", static_cast<int>(limit));
        const std::size_t before = m_run.loads().size();
        m_run.press(diKey::Return);
        EXPECT_TRUE(loads(kRaceShowFrontend, before)) << "select did not end the results";
    }

    int m_pictures = 0;
    float m_noteY = 0.0f;
    std::vector<int> m_held;
};

TEST_F(KorlanRaceDisplay, TheCountdownTheDustAndTracksOnDirtAndGravelAndTheFinishAreOnThePicture)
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
    paceNotes();
    if (HasFatalFailure())
        return;
    driveToTheFinish();
    if (HasFatalFailure())
        return;
    finish();
    std::printf("pictures in %s\n", raceShowFolder().string().c_str());
}
} // namespace
