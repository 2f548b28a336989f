#pragma once

#include "core/text/enName.h"
#include "framework/control/enControllerHandler.h"
#include "media/input/ControllerCarParams.h"
#include "media/input/wsInputActionMap.h"
#include "media/input/wsInputResponse.h"

#include <memory>
#include <vector>

class enController_Car;

// The input handler of a car controller. Each step it follows the device
// the player touched last (keyboard 1, keyboard 2 or a game controller, as
// "Controller/DeviceMap/Player%d" allows), moves accelerator, brake,
// handbrake and steering towards that device's sample at the device's
// rates, turns held commands into one-step flags, and drives the active
// device's force feedback from the car's "ForceFeedback/Car%d/" values.
// Device map -2 leaves the car to whoever else drives it.
class wsInputCarController : public enControllerHandler
{
public:
    static constexpr float kStep = 1.0f / 30.0f; // s
    static constexpr int kNoInput = -2;
    static constexpr int kAllDevices = -1;

    explicit wsInputCarController(enController_Car& controller);
    ~wsInputCarController() override;

    void update() override;

    int getDeviceMap() const { return m_deviceMap; }
    int getMapCount() const { return static_cast<int>(m_maps.size()); }
    int getActiveMap() const { return m_activeMap; }
    const wsInputResponse& getActiveResponse() const { return m_response; }
    wsInputActionMap& map(int index) { return *m_maps[static_cast<std::size_t>(index)]; }

    // The steering target of a reading x for a dead zone and gamma:
    // 0 inside the dead zone, then a curve from 0 to 1 with the sign of x.
    static float steeringTarget(float x, float deadZone, float gamma);

private:
    void buildMaps();
    void addMap(std::unique_ptr<wsInputActionMap> map, bool precision);
    void chooseActiveMap();
    void detectAnalog(const wsInputCarSample& sample);
    void takeCommands(const wsInputCarSample& sample);
    void moveSteering();
    void writeController();
    void driveForceFeedback();

    std::vector<std::unique_ptr<wsInputActionMap>> m_maps;
    std::vector<wsInputCarSample> m_lastSamples;
    std::vector<wsInputResponse> m_responses;
    int m_activeMap = -1;
    enController_Car& m_controller;
    wsInputResponse m_response; // the active map's, copied
    // Steering geometry, from the controller when made.
    float m_minSpeed;   // m/s
    float m_maxSpeed;   // m/s
    float m_steerScale;
    float m_maxSteer;   // rad
    // Control state.
    float m_acceleratorTarget = 0.0f;
    float m_accelerator = 0.0f;
    float m_brakeTarget = 0.0f;
    float m_brake = 0.0f;
    float m_handbrakeTarget = 0.0f;
    float m_handbrake = 0.0f;
    float m_steeringTarget = 0.0f;
    float m_steering = 0.0f;
    float m_outputAngle = 0.0f; // rad
    // Commands: one-step flags with the held state they were last made from.
    bool m_gearUp = false, m_gearUpWas = false;
    bool m_gearDown = false, m_gearDownWas = false;
    bool m_changeView = false, m_changeViewWas = false;
    bool m_reset = false, m_resetWas = false;
    bool m_uKey = false, m_uKeyWas = false;
    bool m_pause = false, m_pauseWas = false;
    bool m_gearUp2 = false;
    bool m_lookBack = false;
    bool m_fire = false;
    int m_deviceMap = kNoInput;
    ControllerCarParams m_params;
    enName m_vibrationStrength;
    enName m_vibrationFrequency;
    enName m_horizontalPush;
    enName m_stiffness;
    enName m_springStrength;
    enName m_strength;
};
