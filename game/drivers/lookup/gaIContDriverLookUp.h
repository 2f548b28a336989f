#pragma once

#include "core/geometry/geF3v.h"
#include "core/broker/enKeptXmlData.h"
#include "core/text/enName.h"

#include <cstdint>
#include <vector>

class enController_Car;
class enFlowDirMap;
class gaIContDriverParams;
class gaVehicleOutputData;

// The record of one computer car, and the control law's window onto it: its
// broker keys, driver profile, difficulty, model size and top speed, the
// memories and counters of the control law and the avoidance results. It
// reads the car's output record, samples the flow direction grid, queries the
// landscape and writes the controls into the car's controller, finding each
// again by name on every use (nothing it holds can dangle). Owns nothing;
// main thread only.
class gaIContDriverLookUp
{
public:
    static constexpr float kAngleLimit = 0.4363323f; // rad, 25 degrees
    static constexpr int kFinishCountdown = 10;       // driver steps

    // Within one control step nothing writes the broker, so for its length
    // the car's output record and the profile are found once (when there)
    // instead of at every read; they are looked up again after it.
    class StepReads
    {
    public:
        explicit StepReads(const gaIContDriverLookUp& lookUp);
        ~StepReads();
        StepReads(const StepReads&) = delete;
        StepReads& operator=(const StepReads&) = delete;

    private:
        const gaIContDriverLookUp& m_lookUp;
    };

    gaIContDriverLookUp();

    // Binds the record to car carIndex with profile "Drivers/Driver" +
    // driverNumber; humanCarIndex -1 when no car is human.
    void selectDriver(int carIndex, int humanCarIndex, enName dataSetName, int driverNumber);

    // Difficulty -------------------------------------------------------------
    void difficultyKeys();
    void readDifficulty();
    void selectTyreType();
    void setTyreType(std::int32_t type);
    // The catch-up checks against the human car's progress; nothing while
    // catch-up is off. No step of the race calls them yet.
    void checkAhead();
    void checkBehind();

    // The car's controller ---------------------------------------------------
    void writeControls(float accelerator, float brake, float steering);
    void requestGears(bool down, bool up);

    // The profile, or the shared defaults (with a log line) when the broker
    // holds none under the profile key.
    const gaIContDriverParams& driverParams() const;
    // The car's output record, or a shared all-zero one.
    const gaVehicleOutputData& outputData() const;

    // Car values from the output record ---------------------------------------
    int gearIndex() const; // -1 reverse, 0 neutral, 1 and up forward gears
    geF3v velocity() const;
    float speed() const; // m/s
    geF3v position() const;
    geF3v forward() const;
    // Normalised velocity dotted with the forward axis; 0 at rest.
    float travelCosine() const;
    bool inContact() const;
    geF3v contactNormal() const;

    float sizeX() const { return m_sizeX; }
    float sizeY() const { return m_sizeY; }
    float sizeZ() const { return m_sizeZ; }
    float topSpeed() const { return m_topSpeed; }
    // The top speed the car's gearing allows, from its description in the broker.
    static float topSpeedFromGearing(int carIndex);

    // Flow and landscape -------------------------------------------------------
    // Ahead of the car, moved sideways by the lateral offset, which each call
    // moves on.
    geF3v lookAheadOrigin();
    // The direction grid's heading at the point; zero without a loader.
    geF3v flowDirectionAt(const geF3v& point) const;
    // The normalised sum of the headings half the car's length to either side.
    geF3v flowDirectionAcross(const geF3v& point, const geF3v& heading) const;
    // The direction grid of the data set, null without a loader; it stays
    // valid until the loader's next request, so it serves one walk ahead.
    const enFlowDirMap* directionGrid() const;
    // flowDirectionAcross on that grid (zero headings on none):
    // flowDirectionOfPair(grid, flowBytesAcross(grid, point, heading)).
    geF3v flowDirectionAcross(const enFlowDirMap* grid, const geF3v& point, const geF3v& heading) const;
    // The grid's bytes that flowDirectionAcross reads there
    // (enFlowDirMap::bytesAcross); enFlowDirMap::kUnreadPair without a grid.
    std::uint32_t flowBytesAcross(const enFlowDirMap* grid, const geF3v& point, const geF3v& heading) const;
    // flowDirectionAcross's answer for what flowBytesAcross gave on the same grid.
    static geF3v flowDirectionOfPair(const enFlowDirMap* grid, std::uint32_t pair);
    // Each point's height set to the landscape's below or just above it, or
    // to kNoGround; nothing without the entity "landscape".
    void groundHeights(std::vector<geF3v>& path) const;
    bool segmentBlocked(const geF3v& from, const geF3v& to) const;
    static constexpr float kNoGround = 10000.0f;

    // Race state ----------------------------------------------------------------
    // True once the car has finished and its countdown has run out; each
    // call while it runs counts it down.
    bool finishedAndWaited();
    // RaceState neither racing (0) nor set-up (1).
    bool isHeld() const;

    // The base target speed for a steering error: the speed curve between
    // the low and high speeds, flattened by the speed factor.
    float speedCurve(float steeringError) const;
    // The top and least target speeds of the current gear: the profile's
    // reverse top and 2.4 in reverse, else the car's top speed and the
    // profile's "Velocity : Min (mps)".
    float gearTopSpeed() const;
    float gearLowSpeed() const;

    // Control-law state, read and written by the driver module ------------------
    geF3v nearMemory;
    geF3v direction1; // newer smoothed far direction
    geF3v direction2;
    float yieldFactor = 0.0f;
    geF3v avoidance;
    float lastSteering = 0.0f;
    geF3v recoveryPoint;
    int stepCounter = 0; // shared by the recovery and the reverse blend
    float lateralOffset = 0.0f; // m

    // Bound values, for the manager, avoidance and tests.
    enName getEntityName() const { return m_entityName; }
    enName getProfileKey() const { return m_profileKey; }
    enName getDataSetName() const { return m_dataSetName; }
    enName getMinKey() const { return m_minKey; }
    enName getMaxKey() const { return m_maxKey; }
    float getDifficultyMin() const { return m_difficultyMin; }
    float getDifficultyMax() const { return m_difficultyMax; }
    float getSpeedFactor() const { return m_speedFactor; }
    int getDifficultyLevel() const { return m_difficultyLevel; }
    bool isCatchupOn() const { return m_catchup; }
    bool isBehind() const { return m_behind; }
    bool isInFront() const { return m_inFront; }
    float getProgressDifference() const { return m_progressDifference; }

private:
    // The controller published under the controller key; null (and a log
    // line) when there is none.
    enController_Car* findController() const;
    // Own progress minus the human car's (m).
    float progressOverHuman() const;

    int m_finishCountdown = kFinishCountdown;
    float m_difficultyMin = 0.0f; // m/s added to the low end of the speed curve
    float m_difficultyMax = 0.0f; // m/s added to the high end
    enName m_minKey;
    enName m_maxKey;
    float m_speedFactor = 1.5f;
    int m_difficultyLevel = 3;
    int m_carClass = 0;
    bool m_catchup = false;
    bool m_behind = false;
    bool m_inFront = false;
    enName m_humanProgressKey;
    enName m_ownProgressKey;
    float m_inFrontMin = 0.0f; // progress distances
    float m_inFrontMax = 0.0f;
    float m_behindMin = 0.0f;
    float m_behindMax = 0.0f;
    float m_progressDifference = 0.0f;
    float m_progressDifference2 = 0.0f;
    enName m_entityName;
    enName m_finishedKey;
    enName m_raceStateKey;
    enName m_controllerKey;
    enName m_dataSetName;
    enName m_profileKey;
    float m_sizeZ = 2.0f; // m, model extents
    float m_sizeX = 3.0f;
    float m_sizeY = 2.0f;
    float m_topSpeed = 50.0f; // m/s
    // The controller's and the profile's parameter sets, kept between steps.
    mutable enKeptXmlData m_keptController;
    mutable enKeptXmlData m_keptParams;
    // Found by the StepReads in force, else null.
    mutable const gaVehicleOutputData* m_stepOutput = nullptr;
    mutable const gaIContDriverParams* m_stepParams = nullptr;
};
