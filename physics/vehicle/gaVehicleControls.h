#pragma once
// The car's link to its driver: owns the car's controller and race-state
// gate, copies the controller's values into the fields the wheels, engine
// and force terms read, passes pause, reset and camera requests on, and
// works out the car's force-feedback values for the input devices. Once
// per game step; a handful of broker writes.

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "framework/control/enController_Car.h"
#include "physics/vehicle/gaRaceStateGate.h"

#include <array>
#include <cstdint>
#include <memory>

class gaCar;
struct gaContactSummary;
struct gaVehicleDescription;
class gaVehicleOutputData;

// What force feedback reads of the car's output record.
struct gaForceFeedbackInput
{
    struct FrontWheel
    {
        std::int32_t surface = -1;
        float gripRatio = 0.0f;       // grip limit over the corner's weight
        float waterDepth = 0.0f;      // m
        float compression = 0.0f;     // m
        float compressionRate = 0.0f; // m/s
    };
    std::array<FrontWheel, 2> front; // wheels 0 and 1
    geF3v sideAxis;                  // body, world space
};

class gaVehicleControls
{
public:
    static constexpr enController_Car::ControlBlock kControlBlock{2, 2, 2, 1, 2, 2, 0, 0, 1, 1, 1, 2, 0};

    gaVehicleControls(std::int32_t carIndex, enName entityName);
    ~gaVehicleControls();
    gaVehicleControls(const gaVehicleControls&) = delete;
    gaVehicleControls& operator=(const gaVehicleControls&) = delete;

    // Once, after vehicle and description are set: the force-feedback
    // switch, the controller's steering and the vibration frequency.
    void setUp();
    // Reads the controller; the gate has the last word on the inputs.
    void update();
    // Places the car at the controller's reset pose.
    void applyReset();
    // Rumble, spring and push from the front wheels and the body contact.
    void updateForceFeedback(const gaForceFeedbackInput& input, const gaContactSummary* contact);
    // The front wheels and side axis of the car's output record.
    static gaForceFeedbackInput feedbackInput(const gaVehicleOutputData& record);
    // Vibration of a surface under the front wheels, [0, 1].
    static float surfaceVibration(std::int32_t surface);

    float throttle = 0.0f;  // [0, 1]
    float brake = 0.0f;     // [0, 1]
    float handbrake = 0.0f; // [0, 1]
    float steering = 0.0f;  // as the controller gives it
    bool gearUp = false;
    bool gearDown = false;
    bool cameraNext = false;
    bool resetCopy = false;
    bool lookBack = false;
    bool holdGear = false;
    bool fire = false;
    bool uKey = false;
    bool resetRequest = false;
    geF44m resetTransform = geF44m::identity;
    std::int32_t tyreType = 0;
    bool singlePart = false; // the force step does not subdivide
    std::int32_t carIndex = 0;
    std::int32_t lastFrontSurface = -1;
    gaCar* vehicle = nullptr;
    const gaVehicleDescription* description = nullptr;
    std::unique_ptr<gaRaceStateGate> gate; // never none

    float bumpRumble = 0.0f;     // [0, 1]
    float surfaceRumble = 0.0f;  // [0, 1]
    float horizontalPush = 0.0f; // [-1, 1]

    enController_Car& controller() { return *m_controller; }

private:
    void decayFeedback();

    std::unique_ptr<enController_Car> m_controller;
    enName m_cameraRear;
    enName m_cameraNext;
    enName m_vibrationStrength;
    enName m_vibrationFrequency;
    enName m_outputName;
    enName m_horizontalPush;
    enName m_springStrength;
};
