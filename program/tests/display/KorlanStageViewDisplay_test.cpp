// Stages as a race shows them, on a display of its own: each loaded whole
// with four computer cars, the view behind car 0 captured on the grid and
// then every few seconds of the race. Wherever the picture shows land or road,
// nothing but more land or road lies under it down to the picture's bottom:
// a pale piece of road, verge or land with sky under it is a road hanging in
// the air with no land beneath. The first cloud set's fog is a pale grey, so
// whatever lies far off fades to grey; the cars, trees and gantries are
// coloured and the particles are off, so the pale pieces the check finds
// are the stage's own. The pictures are kept as PNG files in "stage-view/"
// of the folder the test starts in (the build folder under CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/broker/enBroker.h"
#include "framework/scene/enSceneManager.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/display/KorlanWalkDisplay.h"
#include "program/tests/display/PngFile.h"
#include "demo/stages/KorlanStageTable.h"

namespace
{
constexpr const char* kStageViewTitle = "FrontendScreens/Title";
// Hairpins stacked up a mountain, and a pass with hairpins and woods; every
// country's stage with KORLAN_VIEW_EVERY_STAGE set (each load compiles its model).
constexpr const char* kStageViewStages[] = {"RaceTest/Greece1", "RaceTest/Italy2"};
// Budgets in game steps (30 a second): far above what a load takes.
constexpr std::int32_t kStageViewSceneSteps = 60;
constexpr std::int32_t kStageViewGridSteps = 70;   // on the grid, in the countdown, past the start's loading picture and fade
constexpr std::int32_t kStageViewRaceSteps = 240;  // between two pictures of the race
constexpr int kStageViewRacePictures = 5;
// The sky's colour (drawn without fog) and how near a pixel must be to count as sky.
constexpr std::uint32_t kStageViewSkyColour = 0x73A6E6;
constexpr int kStageViewSkyTolerance = 8;
// A pale, grey pixel: its channels this close together, its brightest this bright.
constexpr int kStageViewGreySpread = 20;
constexpr int kStageViewLeastBright = 80;
// Sky this many pixels under a grey one, straight down, makes it hang.
constexpr int kStageViewSkyRun = 2;
// More hanging pixels than a stray edge pixel or two of a far slope.
constexpr int kStageViewMostHanging = 12;

bool stageViewSky(std::uint32_t c)
{
    return CapturedFrame::near(c, kStageViewSkyColour, kStageViewSkyTolerance);
}

bool stageViewPaleGrey(std::uint32_t c)
{
    const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) <= kStageViewGreySpread && std::max({r, g, b}) >= kStageViewLeastBright;
}

// Pale grey pixels with a run of sky under them in their column; the first
// few places in where.
// A picture's file name without its type: its name's letters and digits, the rest as "-".
std::string stageViewFile(const std::string& name)
{
    std::string file = name;
    std::replace_if(file.begin(), file.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '-');
    return file;
}

std::vector<std::string> stageViewScenes()
{
    std::vector<std::string> scenes;
    if (std::getenv("KORLAN_VIEW_EVERY_STAGE") == nullptr)
    {
        scenes.assign(std::begin(kStageViewStages), std::end(kStageViewStages));
        return scenes;
    }
    for (const StageDescription& stage : korlanStages())
        if (&stage != &korlanSprintStage())
            scenes.emplace_back(stage.scene);
    return scenes;
}

int stageViewHanging(const CapturedFrame& frame, std::string& where)
{
    int hanging = 0;
    std::ostringstream places;
    for (int x = 0; x < frame.width; ++x)
    {
        int skyBelow = 0; // the sky pixels met since the last other pixel, upwards
        bool skyUnder = false;
        for (int y = frame.height - 1; y >= 0; --y)
        {
            const std::uint32_t c = frame.at(x, y);
            if (stageViewSky(c))
            {
                skyUnder = skyUnder || ++skyBelow >= kStageViewSkyRun;
                continue;
            }
            skyBelow = 0;
            if (skyUnder && stageViewPaleGrey(c) && ++hanging <= 5)
                places << " (" << x << ", " << y << ")";
        }
    }
    where = places.str();
    return hanging;
}

class KorlanStageViewDisplay : public KorlanWalkDisplay
{
protected:
    KorlanStageViewDisplay() : KorlanWalkDisplay("korlan-stage-view-display") {}

    // Where the pictures go: the run makes its data folder the working folder.
    const std::filesystem::path m_startFolder = std::filesystem::current_path();

    // The stage loaded with the first cloud set and no particles.
    bool loadStage(const char* scene)
    {
        enBroker& broker = enBroker::instance();
        broker.setInt(enName("CloudNumber"), 0);
        broker.setBool(enName("DirectX/Particles/Enable"), false);
        broker.setInt(enName("DirectX/Options/ParticleQuality"), 0);
        const std::size_t before = m_run.loads().size();
        enSceneManager::instance().loadScene(enName(scene), true, true);
        return m_run.stepUntil([&] { return m_run.loadedSince(before, scene); }, kStageViewSceneSteps);
    }

    void expectNothingHangs(const std::string& name)
    {
        CapturedFrame frame;
        ASSERT_TRUE(capture(frame, stageViewFile(name))) << "no picture of " << name;
        const std::filesystem::path pictures = m_startFolder / "stage-view";
        std::error_code error;
        std::filesystem::create_directories(pictures, error);
        PngFile::write((pictures / (stageViewFile(name) + ".png")).string(), frame);
        // Not a blank picture: sky over land.
        ASSERT_TRUE(anyIn(frame, 0.0f, 0.0f, 1.0f, 0.5f, stageViewSky)) << name << ": no sky";
        ASSERT_TRUE(anyIn(frame, 0.0f, 0.5f, 1.0f, 1.0f, [](std::uint32_t c) { return !stageViewSky(c); }))
            << name << ": nothing under the sky";
        std::string where;
        const int hanging = stageViewHanging(frame, where);
        EXPECT_LE(hanging, kStageViewMostHanging) << name << ": " << hanging << " pale pixels over sky, at" << where;
    }
};

TEST_F(KorlanStageViewDisplay, NoRoadOrLandHangsInTheSkyOverTheRace)
{
    m_run.keepFullStages();
    ASSERT_TRUE(m_run.begin(m_folder.string())) << "the demo data or the game's set-up failed";
    ASSERT_TRUE(m_run.stepUntil([&] { return m_run.loadedSince(0, kStageViewTitle); }, kStageViewSceneSteps));
    for (const std::string& scene : stageViewScenes())
    {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(loadStage(scene.c_str())) << scene << " did not load";
        m_run.steps(kStageViewGridSteps);
        expectNothingHangs(scene + " on the grid");
        for (int picture = 1; picture <= kStageViewRacePictures; ++picture)
        {
            m_run.steps(kStageViewRaceSteps);
            expectNothingHangs(scene + " after " + std::to_string(picture * kStageViewRaceSteps) + " steps");
        }
    }
}

// The check itself on painted pictures: a grey band over sky hangs; grey land
// under sky, or a coloured car in the air, does not.
TEST(KorlanStageViewCheck, FindsPaleGreyOverSkyOnly)
{
    const std::uint32_t sky = kStageViewSkyColour;
    const std::uint32_t grey = 0xB4B4B6, car = 0x1A4CCC;
    CapturedFrame frame;
    frame.width = 40;
    frame.height = 30;
    frame.pixels.assign(static_cast<std::size_t>(frame.width * frame.height), sky);
    const auto paint = [&](int top, int bottom, int left, int right, std::uint32_t colour) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                frame.pixels[static_cast<std::size_t>(y * frame.width + x)] = colour;
    };
    paint(20, 30, 0, 40, grey); // land from the horizon down
    std::string where;
    EXPECT_EQ(stageViewHanging(frame, where), 0) << where;
    paint(5, 8, 10, 20, car); // a car in the air
    EXPECT_EQ(stageViewHanging(frame, where), 0) << where;
    paint(10, 12, 22, 32, grey); // a ribbon of road in the sky
    EXPECT_EQ(stageViewHanging(frame, where), 20) << where;
}
} // namespace
