// The watch camera: camera 0 from the two broker points named after the entity.

#include "behaviours/cameras/aiWatchCam.h"

#include "behaviours/cameras/tests/cameraTestTools.h"
#include "core/xml/enXmlElement.h"

namespace
{

// Feeds the watch camera through the broker and checks the view it writes to camera record 0. The
// two keys begin with the entity's name, so the tests name their entity "watched" before attaching
// the camera. The entries are cleared after each test, because the first test relies on both
// points being unset.
class aiWatchCamTest : public CameraTest
{
protected:
    void TearDown() override
    {
        enBroker::instance().clearEntry(enName("watched/aiWatchCam/lookFrom"));
        enBroker::instance().clearEntry(enName("watched/aiWatchCam/lookAt"));
        CameraTest::TearDown();
    }
};

TEST_F(aiWatchCamTest, UnsetPointsGiveTheIdentityWithSideAndViewRowsNegated)
{
    record(0).current.setPosition({4.0f, 4.0f, 4.0f});
    enEntity* entity = makeCar({1.0f, 2.0f, 3.0f});
    entity->setName(enName("watched"));
    aiWatchCam* watch = attach(entity, std::make_unique<aiWatchCam>());
    watch->update(*entity);
    // Rows 0 and 2 negated make a half turn about the vertical axis. The position is expected at
    // the origin, so neither the record's old (4, 4, 4) nor the entity's place may remain.
    geF44m expected = geF44m::identity;
    expected.setRow(0, {-1.0f, 0.0f, 0.0f});
    expected.setRow(2, {0.0f, 0.0f, -1.0f});
    EXPECT_EQ(record(0).current, expected);
}

TEST_F(aiWatchCamTest, LooksFromOneBrokerPointAtTheOther)
{
    enEntity* entity = makeCar({});
    entity->setName(enName("watched"));
    aiWatchCam* watch = attach(entity, std::make_unique<aiWatchCam>());
    const geF3v eye{10.0f, 5.0f, 0.0f};
    const geF3v target{0.0f, 5.0f, 0.0f};
    // Set after the camera has started, so update has to pick up the current points.
    enBroker::instance().setVector3(enName("watched/aiWatchCam/lookFrom"), eye);
    enBroker::instance().setVector3(enName("watched/aiWatchCam/lookAt"), target);
    watch->update(*entity);
    EXPECT_EQ(record(0).current.position(), eye);
    expectNear(viewDirection(record(0).current), {-1.0f, 0.0f, 0.0f}, 1e-6f);
    EXPECT_EQ(watch->writeParams(), nullptr);
}
}
