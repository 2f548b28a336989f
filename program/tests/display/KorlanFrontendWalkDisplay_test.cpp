// The frontend walk on a display of its own, as the game runs on a machine
// with one: SDL's windows, the OpenGL device and the SDL keyboard, the keys
// pushed as SDL key events to the game's window at the same steps as the
// headless walk. The walk passes the same checks and loads the same scenes,
// and the pictures drawn at its steps 1, 2, 7 and 8 show at probe pixels the
// title's prompt, the main menu's active button, car 0 on the road between
// the stage's walls, and the results rows' text.
#include <gtest/gtest.h>

#include <string>

#include "program/tests/display/CapturedFrame.h"
#include "program/tests/menus/KorlanFrontendWalk.h"
#include "program/tests/display/KorlanWalkDisplay.h"

namespace
{
// The results' name column and its first row.
constexpr float kWalkNamesX = 150.0f;
constexpr float kWalkRowsY = 360.0f;

class KorlanFrontendWalkDisplay : public KorlanWalkDisplay
{
protected:
    KorlanFrontendWalkDisplay() : KorlanWalkDisplay("korlan-frontend-walk-display") {}

    void probeStep(int step)
    {
        CapturedFrame frame;
        ASSERT_TRUE(capture(frame, "step" + std::to_string(step))) << "no picture at step " << step;
        SCOPED_TRACE("step " + std::to_string(step));
        switch (step)
        {
        case 1: expectPrompt(frame); break;
        case 2: expectActiveButton(frame); break;
        case 7: expectRaceView(frame); break;
        case 8:
        {
            // The first results row's name: white dots right of the column's start.
            EXPECT_TRUE(whiteNear(frame, kWalkNamesX, kWalkRowsY, kWalkNamesX + kTextSpan))
                << "no glyph of the first row's name";
            break;
        }
        default: break;
        }
        ++m_probed;
    }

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
