// The third-person camera: the first placement, the distance it trails at,
// the height keys and the degenerate view straight down.

#include "behaviours/cameras/aiHarloCamera.h"

#include "behaviours/cameras/tests/cameraTestTools.h"
#include "core/xml/enXmlElement.h"

namespace
{

class aiHarloCameraTest : public KeyboardCameraTest
{
protected:
    void SetUp() override
    {
        KeyboardCameraTest::SetUp();
        aiHarloCamera::armFirstView();
    }
    void TearDown() override
    {
        aiHarloCamera::armFirstView();
        KeyboardCameraTest::TearDown();
    }

    static std::unique_ptr<aiHarloCamera> readCamera(float maximum)
    {
        aiHarloCamera written;
        written.maximumDistance = maximum;
        const auto element = written.writeParams();
        auto camera = std::make_unique<aiHarloCamera>();
        camera->readParams(nullptr, *element);
        return camera;
    }
};

TEST_F(aiHarloCameraTest, AMaximumReadBelowEightDropsTheDistanceAtTheFirstUpdateAndSnapsThere)
{
    enEntity* entity = makeCar({});
    aiHarloCamera* camera = attach(entity, readCamera(6.0f));
    EXPECT_EQ(camera->getCurrentDistance(), 8.0f);
    camera->update(*entity);
    EXPECT_EQ(camera->getCurrentDistance(), 6.0f);
    // placed ahead of the car (heading +z) at eye height 3.5 x 1.5, looking back at it
    const geF3v desired{0.0f, 5.25f + 0.15f * 6.0f, 6.0f};
    expectNear(camera->getDesiredPosition(), desired, 1e-5f);
    expectNear(record(0).current.position(), desired, 1e-5f);
    expectNear(record(0).current.row(2), normalised(geF3v{0.0f, 0.15f, 1.0f}), 1e-5f);
    EXPECT_EQ(record(0).fieldOfView, 70.0f);
}

TEST_F(aiHarloCameraTest, EasesTowardsItsPlaceAndGrowsToTheMaximum)
{
    enEntity* entity = makeCar({});
    aiHarloCamera* first = attach(entity, readCamera(8.0f));
    first->update(*entity); // spends the program's first view
    entity->kill();

    enEntity* car = makeCar({20.0f, 0.0f, 0.0f});
    auto made = std::make_unique<aiHarloCamera>();
    made->setDistances(2.0f, 4.0f);
    aiHarloCamera* camera = attach(car, std::move(made));
    const geF3v before = record(0).current.position();
    camera->update(*car);
    EXPECT_EQ(camera->getCurrentDistance(), 4.0f);
    // the first update stands the camera ahead of the car, then eases 0.3 of the way
    const geF3v ahead{20.0f, 3.5f, 4.0f};
    expectNear(record(0).current.position(), ahead + (camera->getDesiredPosition() - ahead) * 0.3f, 1e-4f);
    EXPECT_NE(record(0).current.position(), before);
}

TEST_F(aiHarloCameraTest, HeightKeysStepAndClamp)
{
    struct Case
    {
        const char* key;
        float start;
        float expected;
    };
    const Case cases[] = {
        {"kp/", 1.0f, 0.9f}, {"kp/", 0.05f, 0.0f}, {"kp*", 1.0f, 1.1f}, {"kp*", 19.95f, 20.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        enEntity* car = makeCar({});
        auto made = std::make_unique<aiHarloCamera>();
        made->height = c.start;
        aiHarloCamera* camera = attach(car, std::move(made));
        keys.pressed = {c.key};
        camera->update(*car);
        EXPECT_NEAR(camera->height, c.expected, 1e-6f);
        // the place is worked out again at once for the new height
        EXPECT_NEAR(camera->getDesiredPosition().y,
            c.expected * 1.5f + 0.15f * camera->getCurrentDistance(), 1e-5f);
        car->kill();
    }
}

TEST_F(aiHarloCameraTest, ACameraStraightAboveTheLookPointBecomesTheIdentity)
{
    enEntity* car = makeCar({});
    auto made = std::make_unique<aiHarloCamera>();
    made->pivot = 0.0f; // the pivot is the camera itself
    aiHarloCamera* camera = attach(car, std::move(made));
    aiHarloCamera::armFirstView();
    // first update stands ahead of the car; take that away by a car at the camera's x, z
    camera->update(*car);
    record(0).current = geF44m::identity;
    car->get3d().transform.setPosition({0.0f, -10.0f, 0.0f});
    camera->update(*car);
    EXPECT_EQ(record(0).current, geF44m::identity);
}
}
