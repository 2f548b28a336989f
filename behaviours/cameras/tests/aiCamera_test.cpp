// What every camera behaviour shares: its registration by class name, the
// tagged parameter element that reads back to the same element, missing
// keys read as 0 or false, the editors' guard, and the camera index that
// chooses the record (none outside the set).

#include "behaviours/cameras/aiCamera.h"

#include "behaviours/cameras/aiCameraAccelerator.h"
#include "behaviours/cameras/aiCameraGeometryIntersector.h"
#include "behaviours/cameras/aiCameraSmoother.h"
#include "behaviours/cameras/aiCameraZoom.h"
#include "behaviours/cameras/aiFixedCamera.h"
#include "behaviours/cameras/aiFlyByCamera.h"
#include "behaviours/cameras/aiFollowCamera.h"
#include "behaviours/cameras/aiMarkerListCamera.h"
#include "behaviours/cameras/aiRotateCamera.h"
#include "behaviours/cameras/aiStaticCamera.h"
#include "behaviours/cameras/aiTrackLineCamera.h"
#include "behaviours/behavioursPrototypes.h"
#include "behaviours/cameras/tests/cameraTestTools.h"
#include "core/broker/enParamNode.h"
#include "core/xml/tests/enXmlTestTools.h"
#include "framework/entities/enAIList.h"
#include "framework/app/enPrototypeMakers.h"
#include "framework/scene/enWorldReset.h"

#include <functional>
#include <string>

namespace
{

// Each class with members changed from their defaults, as data or an owner
// would set them, and its camera index set to 1.
struct CameraCase
{
    // Serves three uses: the class name to look up, the tag that writeParams must give, and the
    // tag of the empty element to read from.
    const char* name;
    // A maker instead of a finished camera, because attach takes ownership and the tests need a
    // fresh camera for each case and index.
    std::function<std::unique_ptr<aiCamera>()> make;
    // False means that readParams leaves cameraIndex alone: a new copy keeps 0, and a camera set
    // to 2 keeps 2.
    bool indexKey = true; // the follow camera's index is its owner's to set
};

// The smoother is left out because its element has no tag and it is not registered by name, so the
// loops over these cases would fail on it. The test of indices outside the set adds it by itself.
std::vector<CameraCase> cameraCases()
{
    return {
        {"aiFollowCamera",
         [] {
             auto c = std::make_unique<aiFollowCamera>();
             c->distanceFront = 14.0f;
             c->distanceBack = 6.5f;
             c->distanceUp = 1.5f;
             c->rotationAcceleration = 0.25f * kDegree;
             c->rotationLimit = 3.0f * kDegree;
             // The limit is held as a cosine, here about 0.766, while the two rotation members
             // above are plain angles in radians.
             c->pitchLimit = std::cos(40.0f * kDegree);
             c->pitchOn = false;
             c->heightSmoothing = 0.2f;
             c->bodyDirectionInfluence = 0.4f;
             c->useModelExtents = true;
             return c;
         },
         false},
        {"aiCameraZoom",
         [] {
             auto c = std::make_unique<aiCameraZoom>();
             c->triggerDistance = 50.0f;
             c->maxFieldOfView = 80.0f;
             c->minFieldOfView = 20.0f;
             c->fieldOfViewChange = 1.5f;
             c->zoomIn = true;
             c->zoomContinual = true;
             return c;
         }},
        {"aiCameraAccelerator",
         [] {
             auto c = std::make_unique<aiCameraAccelerator>();
             c->maxDistance = 5.0f;
             c->minDistance = 0.01f;
             c->speedMultiplier = 0.3f;
             c->distanceMultiplier = 0.5f;
             return c;
         }},
        {"aiCameraGeometryIntersector",
         [] {
             auto c = std::make_unique<aiCameraGeometryIntersector>();
             // Must stay the same name as the entity that makeHills creates.
             c->entityName = enName("hills");
             return c;
         }},
        {"aiStaticCamera",
         [] {
             auto c = std::make_unique<aiStaticCamera>();
             c->position = {1.5f, 2.25f, -3.0f};
             c->targetOffset = {0.0f, 1.0f, 0.5f};
             c->direction = {0.0f, 0.0f, -1.0f};
             c->useEntityPosition = false;
             return c;
         }},
        {"aiTrackLineCamera",
         [] {
             auto c = std::make_unique<aiTrackLineCamera>();
             // The tests that run the cameras build marker lists under this name and under
             // "Swoop", so a name changed here has to change there too.
             c->markerListName = enName("Cameras");
             return c;
         }},
        {"aiMarkerListCamera",
         [] {
             auto c = std::make_unique<aiMarkerListCamera>();
             c->markerListName = enName("Cameras");
             return c;
         }},
        {"aiRotateCamera",
         [] {
             auto c = std::make_unique<aiRotateCamera>();
             c->autoSpin = false;
             c->smoothMovement = false;
             c->smoothSpeed = 0.1f;
             // Two thirds of a degree, about 0.0116 radians.
             c->spinSpeed = 20.0f * kDegree / 30.0f;
             c->minDistance = 5.0f;
             c->maxDistance = 12.0f;
             c->distance = 8.0f;
             c->height = 3.0f;
             return c;
         }},
        {"aiFixedCamera",
         [] {
             auto c = std::make_unique<aiFixedCamera>();
             c->cameraType = 3;
             c->forward = -0.5f;
             c->up = 0.75f;
             c->right = 1.25f;
             c->invertLook = true;
             c->flattenDirection = true;
             return c;
         }},
        {"aiFlyByCamera",
         [] {
             auto c = std::make_unique<aiFlyByCamera>();
             c->markerListName = enName("Swoop");
             c->speed = 0.5f;
             return c;
         }},
    };
}

// Takes the camera over and hands it back, so the call can sit inside attach. The index has to be
// set before attaching, since attaching already runs the camera's first step and that step writes
// a record.
std::unique_ptr<aiCamera> withIndex(std::unique_ptr<aiCamera> camera, int index)
{
    camera->cameraIndex = index;
    return camera;
}

// Puts one flat ground behind both collision services, so that cameras which query the scenery can
// run in the same loops as the others.
class aiCameraTest : public CameraTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first; the ground is then installed on top of what it prepared.
        CameraTest::SetUp();
        enCollisionServices::instance().installGeometryQuery(&ground);
        enCollisionServices::instance().installRegistry(&ground);
    }

    // The scenery that the intersector case looks for, above the ground.
    void makeHills()
    {
        enEntity* hills = new enEntity;
        hills->setName(enName("hills"));
        hills->setHitMask(1);
    }

    FlatGround ground{1.0f};
};

TEST_F(aiCameraTest, LookAtStandsInTheRecordWithTheSideAndViewRowsNegated)
{
    // Eye and target differ in z alone, so the expected rows are whole unit vectors and a wrong
    // sign cannot hide in rounding.
    const geF3v eye{1.0f, 2.0f, 3.0f};
    const geF44m camera = cameraLookAt(eye, {1.0f, 2.0f, 10.0f});
    // Looking along +z from the eye: the view row is -z, the side row -x.
    expectNear(camera.row(0), {-1.0f, 0.0f, 0.0f}, 1e-6f);
    expectNear(camera.row(1), {0.0f, 1.0f, 0.0f}, 1e-6f);
    // Two rows are negated, not one, so the determinant stays +1: the matrix is a half turn about
    // the up axis and not a mirror image.
    expectNear(camera.row(2), {0.0f, 0.0f, -1.0f}, 1e-6f);
    EXPECT_EQ(camera.row(3), eye);
    // viewDirection undoes the negation: the row (0, 0, -1) comes back as the direction (0, 0, 1).
    expectNear(viewDirection(camera), {0.0f, 0.0f, 1.0f}, 1e-6f);
}

// Writes a camera, reads the element into a new object of the same class and writes that again.
// Comparing the two texts covers every written key without naming the members, so a key that is
// written but not read back shows as a difference.
TEST_F(aiCameraTest, ParametersReadBackToTheSameElementUnderTheClassName)
{
    for (const CameraCase& c : cameraCases())
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<aiCamera> original = withIndex(c.make(), 1);
        EXPECT_EQ(original->getClassName(), enName(c.name));
        const std::unique_ptr<enXmlElement> written = original->writeParams();
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->getTag(), enName(c.name));

        std::unique_ptr<enAI> copy = original->create();
        copy->readParams(nullptr, *written);
        // The copy starts at index 0, so a 1 can only have come from the element. The follow
        // camera's copy stays at 0 and the texts below still agree, which shows that its index is
        // not written at all.
        EXPECT_EQ(static_cast<aiCamera*>(copy.get())->cameraIndex, c.indexKey ? 1 : 0);
        EXPECT_EQ(describeXml(copy->writeParams().get()), describeXml(written.get()));
    }
}

TEST_F(aiCameraTest, AnEmptyElementReadsEveryKeyAsZeroOrFalse)
{
    for (const CameraCase& c : cameraCases())
    {
        SCOPED_TRACE(c.name);
        // Index 2 tells an index that was kept from one that was read as 0.
        std::unique_ptr<aiCamera> camera = withIndex(c.make(), 2);
        camera->readParams(nullptr, *makeElement(c.name));
        EXPECT_EQ(camera->cameraIndex, c.indexKey ? 0 : 2);
        // Every written number, flag and name is now zero, false or "Null".
        const std::string text = describeXml(camera->writeParams().get());
        // Each entry is the start of a value: True, a leading digit from 1 to 9, or a minus sign.
        // Finding one means that a member kept something from its case instead of taking the
        // missing key's value.
        for (const char* nonZero : {"Value='True'", "Value='1", "Value='2", "Value='3", "Value='4", "Value='5",
                                    "Value='6", "Value='7", "Value='8", "Value='9", "Value='-"})
            EXPECT_EQ(text.find(nonZero), std::string::npos) << nonZero << " in " << text;
    }
}

TEST_F(aiCameraTest, TheSmootherHasAnEmptyUntaggedElementAndReadsNothing)
{
    aiCameraSmoother smoother;
    // A value that readParams must leave in place, as the last check shows.
    smoother.duration = 90.0f;
    const std::unique_ptr<enXmlElement> written = smoother.writeParams();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getTag().getId(), 0);
    EXPECT_EQ(written->getFirstChild(), nullptr);
    auto params = makeElement("aiCameraSmoother");
    // The element does carry an index, so the 0 expected below shows that the smoother ignores it,
    // not that it was absent.
    enParamNode(params.get()).setInt("CameraID", 3);
    smoother.readParams(nullptr, *params);
    EXPECT_EQ(smoother.cameraIndex, 0);
    EXPECT_EQ(smoother.duration, 90.0f);
}

// The order matters: attaching writes the record while the editors are closed, then the sentinel
// values go in, then the editors open and the car moves. An update that ignored the guard would
// have a new view to write and would overwrite the sentinel.
TEST_F(aiCameraTest, WithTheEditorsOpenNoCameraWritesItsRecord)
{
    geF44m sentinel = geF44m::identity;
    sentinel.setPosition({7.0f, 7.0f, 7.0f});
    makeMarkers("Cameras", {{0.0f, 5.0f, 0.0f}, {30.0f, 5.0f, 0.0f}});
    makeMarkers("Swoop", {{0.0f, 5.0f, 0.0f}, {30.0f, 5.0f, 0.0f}});
    makeHills();
    enEntity* car = makeCar({10.0f, 0.0f, 10.0f});
    for (const CameraCase& c : cameraCases())
    {
        SCOPED_TRACE(c.name);
        enCamera& camera = record(1);
        camera.reset();
        aiCamera* behaviour = attach(car, withIndex(c.make(), 1));
        camera.current = sentinel;
        camera.fieldOfView = 33.0f;
        camera.snapCount = 0;
        setEditorsOpen(1);
        car->get3d().transform = carFrame({11.0f, 0.0f, 12.0f}, 0.3f);
        behaviour->update(*car);
        EXPECT_EQ(camera.current, sentinel);
        EXPECT_EQ(camera.fieldOfView, 33.0f);
        EXPECT_EQ(camera.snapCount, 0);
        // The editors must be closed again before the next case attaches its camera, and the
        // shared car goes back to where it started.
        setEditorsOpen(0);
        car->get3d().transform = carFrame({10.0f, 0.0f, 10.0f}, 0.0f);
    }
}

TEST_F(aiCameraTest, AnIndexOutsideTheSetWritesNoRecord)
{
    makeMarkers("Cameras", {{0.0f, 5.0f, 0.0f}, {30.0f, 5.0f, 0.0f}});
    makeMarkers("Swoop", {{0.0f, 5.0f, 0.0f}, {30.0f, 5.0f, 0.0f}});
    makeHills();
    std::vector<CameraCase> cases = cameraCases();
    cases.push_back({"aiCameraSmoother", [] { return std::make_unique<aiCameraSmoother>(); }});
    for (const CameraCase& c : cases)
    {
        // One index above the set and one below it.
        for (int index : {4, -1})
        {
            SCOPED_TRACE(std::string(c.name) + " index " + std::to_string(index));
            // Brings the records back to the identity, the default field of view and no snaps,
            // which are the values compared after the updates.
            enCameraManager::instance().reset();
            enEntity* car = makeCar({0.0f, 0.0f, 3.0f});
            aiCamera* behaviour = attach(car, withIndex(c.make(), index));
            EXPECT_EQ(behaviour->getRecord(), nullptr);
            for (int step = 0; step < 3; ++step)
            {
                // The car both moves and turns, so that cameras which react to travel or to
                // heading have something to write.
                car->get3d().transform = carFrame({static_cast<float>(step), 0.0f, 3.0f + step}, 0.2f * step);
                behaviour->update(*car);
            }
            // Looks at the whole set, so an index that was clamped or wrapped onto a valid record
            // would be noticed.
            for (int i = 0; i < enCameraManager::kCameraCount; ++i)
            {
                EXPECT_EQ(record(i).current, geF44m::identity) << "record " << i;
                EXPECT_EQ(record(i).fieldOfView, enCamera::kDefaultFieldOfView) << "record " << i;
                EXPECT_EQ(record(i).snapCount, 0) << "record " << i;
            }
            car->kill();
        }
    }
}

TEST_F(aiCameraTest, TheEngineRegistersEveryCameraButTheSmootherByName)
{
    // Both lists are shared by the whole process. They are emptied here so that the names found
    // below come from the two calls that follow, and emptied again at the end so that nothing
    // stays for later tests.
    enAIList::instance().clear();
    enPrototypeMakers::instance().reset();
    installBehavioursPrototypes();
    registerEngineBehaviours();
    for (const CameraCase& c : cameraCases())
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<enAI> made = enAIList::instance().create(enName(c.name));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getClassName(), enName(c.name));
        // The class name alone could be right on a wrong object; the cast checks the type as well.
        EXPECT_NE(dynamic_cast<aiCamera*>(made.get()), nullptr);
    }
    EXPECT_EQ(enAIList::instance().create(enName("aiCameraSmoother")), nullptr);
    enAIList::instance().clear();
    enPrototypeMakers::instance().reset();
}

}
