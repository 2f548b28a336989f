// The camera smoother: the ease from 0 to 1, the blend from the old view
// to the new camera's view, and the idle smoother after the transition.

#include "behaviours/cameras/aiCameraSmoother.h"

#include "behaviours/cameras/tests/cameraTestTools.h"

namespace
{

class aiCameraSmootherTest : public CameraTest
{
protected:
    const geF44m oldView = cameraLookAt({0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 10.0f});
    const geF44m newView = cameraLookAt({10.0f, 2.0f, 0.0f}, {20.0f, 2.0f, 0.0f});
};

TEST_F(aiCameraSmootherTest, TheWeightEasesInAndOut)
{
    struct Case
    {
        int step;
        float weight;
    };
    const Case cases[] = {{0, 0.0f}, {15, 0.125f}, {29, 2.0f * 29 * 29 / 3600.0f}, {30, 0.5f},
                          {45, 0.875f}, {59, 1.0f - 2.0f / 3600.0f}, {60, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        EXPECT_FLOAT_EQ(aiCameraSmoother::weight(c.step, 60.0f), c.weight);
    }
    // An odd length eases in up to the integer half.
    EXPECT_FLOAT_EQ(aiCameraSmoother::weight(45, 91.0f), 1.0f - 2.0f * 46 * 46 / (91.0f * 91.0f));
}

TEST_F(aiCameraSmootherTest, BlendsFromTheOldViewToTheNewOneInSixtySteps)
{
    record(0).current = oldView;
    enEntity* holder = makeCar({0.0f, 0.0f, 0.0f});
    aiCameraSmoother* smoother = attach(holder, std::make_unique<aiCameraSmoother>());
    for (int step = 0; step <= 70; ++step)
    {
        SCOPED_TRACE(step);
        record(0).current = newView; // the placing camera of this step
        smoother->update(*holder);
        enTickCounterList::instance().tick();
        if (step == 0)
            expectNear(record(0).current.row(3), oldView.row(3), 1e-6f);
        if (step == 30)
        {
            expectNear(record(0).current.row(3), {5.0f, 2.0f, 0.0f}, 1e-5f);
            expectNear(viewDirection(record(0).current), normalised({1.0f, 0.0f, 1.0f}), 1e-5f);
        }
        if (step < 60)
        {
            EXPECT_TRUE(smoother->isActive());
        }
        else
        {
            EXPECT_FALSE(smoother->isActive());
            EXPECT_EQ(record(0).current, newView);
        }
    }
    EXPECT_EQ(smoother->getStepsDone(), 0);

    // The owner starts the next transition from a view of its choosing.
    smoother->setOldPosition({10.0f, 2.0f, -4.0f});
    EXPECT_TRUE(smoother->isActive());
    record(0).current = newView;
    smoother->update(*holder);
    expectNear(record(0).current.row(3), {10.0f, 2.0f, -4.0f}, 1e-6f);
}

TEST_F(aiCameraSmootherTest, TheEditorsFreezeTheTransition)
{
    record(0).current = oldView;
    enEntity* holder = makeCar({0.0f, 0.0f, 0.0f});
    aiCameraSmoother* smoother = attach(holder, std::make_unique<aiCameraSmoother>());
    setEditorsOpen(1);
    record(0).current = newView;
    smoother->update(*holder);
    enTickCounterList::instance().tick();
    EXPECT_EQ(record(0).current, newView);
    EXPECT_EQ(smoother->getStepsDone(), 1); // the game's counter runs on
}

}
