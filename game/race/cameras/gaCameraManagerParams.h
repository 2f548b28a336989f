#pragma once
// What a race view's cameras are: the follow cameras and the car-mounted
// (fixed) cameras the players step through, and the orbit around the car.
// A parameter set kept in the broker ("Camera/Setup", "Camera/SplitSetup");
// the orbit is not saved. Reading keeps at most kMaxRecords records of each
// kind, whatever count the data gives.

#include "core/broker/enParams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class gaCameraManagerParams : public enParams
{
public:
    static constexpr const char* kClassName = "gaCameraManagerParams";
    static constexpr std::int32_t kMaxRecords = 64;

    struct FollowCamera
    {
        float distFront = 10.0f;
        float distBack = 4.0f;
        float distUp = 2.0f;
        float minRotDeg = 0.1f;
        float maxRotDeg = 2.0f;
        bool usePitchSystem = false;
        float pitchLimitDeg = 50.0f;
        float smoothCameraMulti = 0.3f;
        float bodyDirMulti = 0.3f;
        float fov = 90.0f; // degrees
        bool accel = false;
    };

    struct FixedCamera
    {
        std::int32_t type = 0;
        float distForwardBack = 4.0f;
        float distUpDown = 0.5f;
        float distRightLeft = 0.0f;
        bool invertLook = false;
        bool flattenDir = false;
        float fov = 90.0f; // degrees
    };

    struct OrbitCamera
    {
        bool autoSpin = true;
        bool smoothMovement = true;
        float smoothSpeed = 0.05f;
        float speedDeg = 10.0f; // degrees per second
        float minDistAway = 4.0f;
        float maxDistAway = 10.0f;
        float distAway = 6.0f;
        float distUp = 2.0f;
        float approachBelowMin = 0.6f;
        float approachAboveMax = 0.6f;
        float durationFactor = 2.0f; // seconds of blend
        float fov = 90.0f;           // degrees
    };

    gaCameraManagerParams();

    std::unique_ptr<enParams> create() const override;
    std::unique_ptr<enParams> clone() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(const enXmlElement* element) override;

    // "FollowCamera " + record + " " + suffix ("FollowCamera 0  Dist Front").
    static std::string followName(std::int32_t record, const char* suffix);
    static std::string fixedName(std::int32_t record, const char* suffix);

    // None for a record the list does not hold.
    const FollowCamera* findFollow(std::int32_t record) const;
    const FixedCamera* findFixed(std::int32_t record) const;

    std::int32_t followCount = 3;
    std::int32_t fixedCount = 2;
    std::vector<FollowCamera> follow;
    std::vector<FixedCamera> fixed;
    OrbitCamera orbit;
};
