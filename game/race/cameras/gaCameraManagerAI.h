#pragma once
// Drives one view's camera in a race: finds the car the view shows, puts one
// engine camera into that car's behaviour slot 3 (follow, car-mounted,
// orbit after the finish, or the track's marker cameras), steps through them
// on the players' presses or on its own, smooths every cut, and keeps the
// camera above water. One manager egg per possible view; a manager whose
// view does not exist removes itself. Runs after the cars (tick priority 0).

#include "behaviours/cameras/aiCameraAccelerator.h"
#include "behaviours/cameras/aiCameraGeometryIntersector.h"
#include "behaviours/cameras/aiCameraSmoother.h"
#include "behaviours/cameras/aiCameraZoom.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaCameraManagerParams;

class gaCameraManagerAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaCameraManagerAI";
    static constexpr int kCameraSlot = 3;

    enum Mode : std::int32_t
    {
        kFollow = 0,
        kFixed = 1,
        kOrbit = 2,
        kTrack = 3
    };

    gaCameraManagerAI();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaCameraManagerAI>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    std::int32_t getMode() const { return m_mode; }
    std::int32_t getCameraNumber() const { return m_number; }
    bool isAutomatic() const { return m_automatic; }
    bool isHeightKeeperOn() const { return m_heightOn; }
    bool isZoomOn() const { return m_zoomOn; }
    bool isAcceleratorOn() const { return m_acceleratorOn; }
    enName getParamsKey() const { return m_paramsKey; }
    const aiCameraSmoother& getSmoother() const { return m_smoother; }
    const aiCameraZoom& getZoom() const { return m_zoom; }

    std::int32_t cameraId = 0;  // the view and camera record driven
    std::int32_t targetCar = 0; // the car shown

private:
    void makeKeys();
    void makeTargetKeys();
    const gaCameraManagerParams& params();
    void chooseCamera(enEntity& target);
    std::unique_ptr<enAI> makeCamera(float& fieldOfView);
    void stepCamera();
    void nextCar(enEntity& target);
    void lookBack(enEntity* target);
    void keepAboveWater(enEntity& target);
    // A press: true once, and the flag cleared.
    static bool takePress(enName key);

    aiCameraGeometryIntersector m_intersector;
    aiCameraAccelerator m_accelerator;
    aiCameraZoom m_zoom;
    aiCameraSmoother m_smoother;
    bool m_intersectorOn = false;
    bool m_acceleratorOn = false;
    bool m_zoomOn = false;
    bool m_smootherOn = false;
    bool m_heightOn = false;

    std::int32_t m_mode = kFollow;
    std::int32_t m_number = 0;
    std::int32_t m_carCount = 0;
    std::int32_t m_lastReset = 0;
    bool m_lastRear = false;
    bool m_replay = false;
    bool m_automatic = false;
    bool m_attract = false;
    bool m_toggle = false; // the automatic switch's alternating bit
    bool m_orbitStarted = false;
    bool m_missingLogged = false;

    enName m_paramsKey;
    enName m_targetKey;
    enName m_finishedKey;
    enName m_nextKey;
    enName m_rearKey;
    enName m_switchKey;
    enName m_resetKey;
};
