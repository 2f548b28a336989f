/*
 * Decides for one step whether a computer car is stuck, then requests gears and reports whether
 * the step is for braking. Starting a recovery records the mode and, for backing away, the point
 * to measure from; later calls read both back to judge whether the car is free. The mode and the
 * look-up's stepCounter and recoveryPoint must therefore survive between calls.
 */
#include "game/drivers/control/gaIContRecovery.h"

#include "game/drivers/lookup/gaIContDriverLookUp.h"

#include <cmath>
#include <optional>

namespace
{
constexpr float kStuckSpeed = 2.0f;      // m/s
constexpr float kPushingNormal = -0.2f;  // forward . contact normal when pushing into it
constexpr float kClearNormal = 0.2f;     // forward . contact normal when free of it
constexpr float kProbeLength = 2.0f;     // m ahead of the look-ahead origin
constexpr float kFlowAhead = 0.6f;       // x-z cosine of the flow counted as ahead
} // namespace

bool gaIContRecovery::update(gaIContDriverLookUp& lookUp)
{
    const int gear = lookUp.gearIndex();
    const float speed = lookUp.speed();
    const geF3v forward = lookUp.forward();
    const bool contact = lookUp.inContact();
    const float normalDot = dot(forward, lookUp.contactNormal());
    // The origin moves the lateral offset each time it is asked for: once a step here.
    std::optional<geF3v> origin;
    const auto originOnce = [&]() -> const geF3v& {
        if (!origin)
            origin = lookUp.lookAheadOrigin();
        return *origin;
    };

    bool stuck = false;
    if (speed < kStuckSpeed)
    {
        // With contact the normal alone decides and no probe is cast: head on against a wall the
        // dot product is -1, stuck, while a scrape along it gives about 0.
        stuck = contact ? normalDot < kPushingNormal
                        : lookUp.segmentBlocked(originOnce(), originOnce() + forward * kProbeLength);
    }

    bool down = false;
    bool up = false;
    bool brakeOnly = false;
    // Stuck in reverse (gear -1) enters neither branch: no gear is requested, and mode and counter
    // stay as they are.
    if (stuck && gear >= 0)
    {
        geF3v flatForward = forward;
        flatForward.y = 0.0f;
        const geF3v flow = lookUp.flowDirectionAcross(originOnce(), flatForward);
        if (dot(normalised(flow), flatForward) < kFlowAhead)
        {
            m_mode = TurnToFlow;
        }
        else
        {
            m_mode = BackAway;
            lookUp.recoveryPoint = originOnce();
        }
        // gaIContSteering::steer blends its reversed sense by this same counter, so the reset
        // restarts that blend too.
        lookUp.stepCounter = 0;
        down = true;
        brakeOnly = true;
    }
    else if (!stuck)
    {
        // Compared before it is raised: counting here from 0, 90 calls pass and the 91st gives up.
        bool free = lookUp.stepCounter == kMostSteps;
        if (!free && std::fabs(speed) >= kStuckSpeed && gear == -1)
        {
            if (m_mode == TurnToFlow)
            {
                const geF3v flow = lookUp.flowDirectionAcross(originOnce(), forward);
                free = flow.x * forward.x + flow.z * forward.z > kFlowAhead;
            }
            else if (m_mode == BackAway)
            {
                free = (originOnce() - lookUp.recoveryPoint).length() > lookUp.sizeX();
            }
        }
        if (!free && std::fabs(speed) < kStuckSpeed && contact && normalDot > kClearNormal)
            free = true;

        if (free)
        {
            lookUp.stepCounter = 0;
            if (gear < 1)
            {
                m_mode = None;
                up = true;
                brakeOnly = true;
            }
        }
        else if (gear < 1)
        {
            ++lookUp.stepCounter;
        }
    }
    lookUp.requestGears(down, up);
    return brakeOnly;
}
