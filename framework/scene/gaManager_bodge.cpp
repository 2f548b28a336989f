// The debug scenes that the main window's commands build by number. Each
// resets the world and makes its entities directly; a behaviour whose class
// is not built leaves its slot empty.
#include "framework/scene/gaManager.h"

#include "core/graphics/enCameraManager.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enAIList.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enWorldReset.h"

#include <functional>

namespace
{
constexpr float kDebugFieldOfView = 70.0f;
constexpr int kFirstSlot = 0;
// Camera behaviours go here, away from slot 0, so that one entity can carry a driving behaviour
// and its own camera.
constexpr int kCameraSlot = 3;
const geF3v kCarPosition{19.0f, 36.5f, 7.0f};

// The data of the debug scenes.
constexpr const char* kTestTrackModel = "TestTrack/TestTrack";
constexpr const char* kTestCarModel = "Cars/TestCar";
constexpr const char* kTitleFont = "Frontend/Fonts/Title";
constexpr const char* kAnimatedModel = "AnimTest/fish_swim";
constexpr const char* kCourseModel = "Course/Italy1/Italy1";
const geF3v kCourseCameraPosition{-345.0f, 446.0f, 21.0f};
constexpr float kAnimationSpeed = 1.0f; // the whole range once a second

// Comes first in each of the three builders: the world is reset before their entities are made, so
// these belong to the new scene.
void startDebugScene()
{
    resetWorld();
    enCameraManager::instance().getCamera(0).fieldOfView = kDebugFieldOfView;
}

// A null name or model leaves the entity's own default. The position is written to row 3 of the
// transform, the translation row; without one the entity stands at the origin.
enEntity* makeEntity(const char* name, const char* model, std::int8_t drawPriority, const geF3v& position = {})
{
    auto* entity = new enEntity; // the entity manager owns it
    if (name != nullptr)
        entity->setName(enName(name));
    en3d& part = entity->get3d();
    if (model != nullptr)
        part.setModelName(enName(model));
    part.transform.m[3][0] = position.x;
    part.transform.m[3][1] = position.y;
    part.transform.m[3][2] = position.z;
    entity->setDrawPriority(drawPriority);
    return entity;
}

// A behaviour of the class with its defaults but for the values that
// setValues writes, put into the slot.
void putBehaviour(enEntity& entity, int slot, const char* className,
                  const std::function<void(enParamNode&)>& setValues = {})
{
    const enName name(className);
    const enAI* prototype = enAIList::instance().find(name);
    if (prototype == nullptr)
        return;
    // The prototype is asked for the class's defaults as an element; a class may give none, and
    // the merge below allows for null.
    std::unique_ptr<enXmlElement> defaults = prototype->writeParams();
    enXmlElement values(name);
    enParamNode node(&values);
    // Calling an empty std::function throws, and callers may leave setValues out.
    if (setValues)
        setValues(node);
    // The values win and the defaults fill in what is not set: the track car's camera gets
    // Distance Min 5 and Distance Max 6 and keeps the class's other values. Without defaults
    // nothing is merged and the element is null.
    const std::unique_ptr<enXmlElement> params = defaults ? mergeParamElement(&values, defaults.get()) : nullptr;
    enAIList::instance().createInSlot(entity, slot, name, params.get());
}

// Position and colour are set before the word is appended, as they apply to the run that follows.
void writeTitle(en2d& title, float x, float y, const char* word, float red, float green, float blue)
{
    title.setRunPosition(x, y, 0.0f);
    title.setRunColour(red, green, blue, 1.0f);
    title.appendText(word);
}
}

void gaManager::buildTestTrackScene()
{
    startDebugScene();
    makeEntity("Track", kTestTrackModel, 0);
    enEntity* car = makeEntity("Car0", kTestCarModel, 1, kCarPosition);
    putBehaviour(*car, kFirstSlot, "gaVehicleAiSimple");
    putBehaviour(*car, kCameraSlot, "aiHarloCamera", [](enParamNode& node) {
        node.setFloat("Distance Min", 5.0f);
        node.setFloat("Distance Max", 6.0f);
        node.setFloat("Height", 1.5f);
    });

    enEntity* titleHolder = makeEntity(nullptr, nullptr, 0);
    auto title = std::make_unique<en2d>();
    title->setRunImageBank(enName(kTitleFont));
    writeTitle(*title, 50.0f, 400.0f, "Korlan", 1.0f, 0.8f, 0.2f);
    writeTitle(*title, 50.0f, 300.0f, "Rally", 0.2f, 0.6f, 1.0f);
    // Only the colour is set anew, not the position, and the leading blank parts this word from
    // Rally.
    title->setRunColour(1.0f, 1.0f, 1.0f, 1.0f);
    title->appendText(" Test");
    // The entity takes the title over, so all runs are written before this line; title is null
    // after it.
    titleHolder->set2d(std::move(title));
}

void gaManager::buildAnimationScene()
{
    startDebugScene();
    enEntity* fish = makeEntity("fish0", kAnimatedModel, enEntity::kDefaultPriority);
    putBehaviour(*fish, kFirstSlot, "gaVehicleAiSimple");
    auto animation = std::make_unique<enAnimState>();
    // The animation goes by the same name as the model.
    animation->current.animationName = enName(kAnimatedModel);
    animation->current.speed = kAnimationSpeed;
    fish->setAnimation(std::move(animation));
    putBehaviour(*fish, kCameraSlot, "aiOrbitCamera", [](enParamNode& node) {
        node.setFloat("Speed", 0.010471976f);
        node.setFloat("Distance", -25.0f);
        node.setFloat("Zoom speed", 1.0f);
    });
}

void gaManager::buildCourseScene()
{
    startDebugScene();
    enCamera& camera = enCameraManager::instance().getCamera(0);
    // Identity first, then the position into row 3; the other way round the assignment would wipe
    // the position out.
    camera.current = geF44m::identity;
    camera.current.m[3][0] = kCourseCameraPosition.x;
    camera.current.m[3][1] = kCourseCameraPosition.y;
    camera.current.m[3][2] = kCourseCameraPosition.z;
    makeEntity(nullptr, kCourseModel, enEntity::kDefaultPriority);
    enEntity* car = makeEntity("Car0", kTestCarModel, enEntity::kDefaultPriority, kCarPosition);
    putBehaviour(*car, kCameraSlot, "aiTestCamera", [](enParamNode& node) { node.setFloat("Speed", 100.0f); });
}
