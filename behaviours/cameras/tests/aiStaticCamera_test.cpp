// The static camera: what it looks at, the view it captures from its record,
// and the record an egg's "CameraID" chooses.

#include "behaviours/cameras/aiStaticCamera.h"

#include "behaviours/behavioursPrototypes.h"
#include "behaviours/cameras/tests/cameraTestTools.h"
#include "core/broker/enParamNode.h"
#include "core/xml/tests/enXmlTestTools.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enEgg.h"
#include "framework/app/enPrototypeMakers.h"
#include "framework/scene/enWorldReset.h"

namespace
{

// Checks where a static camera looks and which record it writes, from three sides: fields set
// directly in code, a pose captured from a record at start, and parameters read through an egg. In
// each case the camera is started by being put into its slot, update is called by hand, and the
// record is compared with the expected view. Fields such as the camera index and the capture flag
// must be set before the camera is attached, because start uses them.
class aiStaticCameraTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // The egg test installs prototypes and registers behaviours in shared instances that
        // outlive the fixture, so they are emptied here before the base class takes down the rest.
        enAIList::instance().clear();
        enPrototypeMakers::instance().reset();
        CameraTest::TearDown();
    }
};

TEST_F(aiStaticCameraTest, LooksAtItsEntityOrAlongItsDirectionPlusTheOffset)
{
    struct Case
    {
        const char* name;
        bool useEntity;
        geF3v offset;
        geF3v target;
    };
    const geF3v eye{0.0f, 5.0f, -10.0f};
    const geF3v carPosition{4.0f, 0.0f, 6.0f};
    // The target is either the entity's position or the eye plus the direction, and the offset is
    // added to both. Without the entity, (0, 5, -10) + (0, 0, 1) gives (0, 5, -9), and an offset
    // of -1 in y lowers it to (0, 4, -9).
    const Case cases[] = {
        {"at the entity", true, {0.0f, 0.0f, 0.0f}, carPosition},
        {"above the entity", true, {0.0f, 1.5f, 0.0f}, {4.0f, 1.5f, 6.0f}},
        {"along the direction", false, {0.0f, 0.0f, 0.0f}, {0.0f, 5.0f, -9.0f}},
        {"along the direction, lowered", false, {0.0f, -1.0f, 0.0f}, {0.0f, 4.0f, -9.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* car = makeCar(carPosition);
        auto camera = std::make_unique<aiStaticCamera>();
        camera->position = eye;
        camera->direction = {0.0f, 0.0f, 1.0f};
        camera->useEntityPosition = c.useEntity;
        camera->targetOffset = c.offset;
        aiStaticCamera* placed = attach(car, std::move(camera));
        placed->update(*car);
        EXPECT_EQ(record(0).current, cameraLookAt(eye, c.target));
        car->kill();
    }
}

TEST_F(aiStaticCameraTest, ACapturedCameraTakesTheBackwardRowAsItsDirection)
{
    const geF3v eye{1.0f, 2.0f, 3.0f};
    record(2).current = cameraLookAt(eye, {1.0f, 2.0f, 10.0f}); // looking along +z
    enEntity* car = makeCar({50.0f, 0.0f, 50.0f});
    auto camera = std::make_unique<aiStaticCamera>();
    camera->cameraIndex = 2;
    camera->capture = true;
    camera->useEntityPosition = false;
    aiStaticCamera* placed = attach(car, std::move(camera));
    EXPECT_EQ(placed->position, eye);
    // Row 2 of a view points backward, so capturing a view along +z stores -z. The next update
    // looks along the stored direction, which turns the view right round while the position stays.
    expectNear(placed->direction, {0.0f, 0.0f, -1.0f}, 1e-6f);
    placed->update(*car);
    expectNear(viewDirection(record(2).current), {0.0f, 0.0f, -1.0f}, 1e-6f);
    EXPECT_EQ(record(2).current.row(3), eye);
}

TEST_F(aiStaticCameraTest, AnEggsCameraIdChoosesTheRecord)
{
    installBehavioursPrototypes();
    registerEngineBehaviours();
    struct Case
    {
        const char* name;
        int cameraId;
        int written; // -1: none
    };
    // Ids 4 and -2 match no record: the camera is still made and updated, but no view may change.
    const Case cases[] = {{"camera 1", 1, 1}, {"camera 3", 3, 3}, {"camera 4: none", 4, -1}, {"camera -2: none", -2, -1}};
    const geF3v eye{0.0f, 5.0f, -10.0f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Puts the records back, so that a view written for the row before is not taken for one
        // written by this camera.
        enCameraManager::instance().reset();
        enEgg egg;
        egg.matrix3d = carFrame({3.0f, 0.0f, 3.0f}, 0.0f);
        egg.slots[0].name = enName("aiStaticCamera");
        auto params = makeElement("aiStaticCamera");
        enParamNode node(params.get());
        // The node writes into the element that params owns, so the values are set before the
        // element is handed to the slot.
        node.setVector3("Position", eye);
        node.setBool("Use enPos as Target", true);
        node.setInt("CameraID", c.cameraId);
        egg.slots[0].setParams(std::move(params));
        enEntity* entity = egg.hatch();
        ASSERT_NE(entity->getAI(0), nullptr);
        entity->getAI(0)->update(*entity);
        // Goes through the whole set and not just the chosen record, which also catches a view
        // written to the wrong one.
        for (int i = 0; i < enCameraManager::kCameraCount; ++i)
        {
            const geF44m expected = i == c.written ? cameraLookAt(eye, {3.0f, 0.0f, 3.0f}) : geF44m::identity;
            EXPECT_EQ(record(i).current, expected) << "record " << i;
        }
        entity->kill();
    }
}

}
