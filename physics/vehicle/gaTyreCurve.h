#pragma once
// The tyre's force curve for the four wheels of a car at once, a lane each:
// from the slips, load and stiffnesses of a wheel to its forces along and
// across the ground and its aligning moment. Every lane takes the same
// float operations in the same order as a wheel worked out alone, so a
// lane's result never depends on what the other lanes hold; the library's
// tangent and cosine are asked a lane at a time.

#include <cstddef>

class gaTyreCurve
{
public:
    static constexpr std::size_t kLanes = 4;

    // Inputs, a wheel a lane. A lane without a wheel must be zeroed
    // (Inputs{}): a load ratio of zero gives no force.
    struct Inputs
    {
        alignas(16) float slipAngle[kLanes];   // rad, after the near-standstill fade
        alignas(16) float tilt[kLanes];        // rad, the wheel's camber on the ground
        alignas(16) float slipRatio[kLanes];
        alignas(16) float loadRatio[kLanes];   // load over the corner's static weight
        alignas(16) float cornering[kLanes];   // N/rad, the cornering stiffness at this load
        alignas(16) float longitudinal[kLanes]; // N, the longitudinal stiffness
        alignas(16) float maxForce[kLanes];    // N, grip times load
        alignas(16) float scale[kLanes];
        alignas(16) float camberStiffness[kLanes];
        alignas(16) float trailCoeff[kLanes];
    };

    // Outputs, a wheel a lane.
    struct Forces
    {
        alignas(16) float along[kLanes];  // N, the longitudinal force
        alignas(16) float across[kLanes]; // N, the lateral force
        alignas(16) float moment[kLanes]; // N·m, the aligning moment
    };

    static Forces solve(const Inputs& in);
};
