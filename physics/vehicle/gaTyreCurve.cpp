#include "physics/vehicle/gaTyreCurve.h"

#include "physics/vehicle/gaLanes_local.h"
#include "physics/vehicle/gaVehicleWheel.h"

#include <cmath>
#include <limits>

namespace
{
// Below this load ratio the tyre gives no force.
constexpr float kLoadedRatio = 0.01f;
// Up to this phi (2π) the slip blends from the lateral towards the longitudinal.
constexpr float kBlendedPhi = 6.28318f;
constexpr float kSlipTangentLimit = 10.0f; // the tangent of the slip angle is kept within ±this

static_assert(gaTyreCurve::kLanes == gaLaneCount);

// std::clamp(v, lo, hi) as it chooses, NaN included.
gaLanes clampLanes(gaLanes v, float lo, float hi)
{
    return gaCapLanes(gaPick(v < gaEveryLane(lo), gaEveryLane(lo), v), hi);
}
} // namespace

gaTyreCurve::Forces gaTyreCurve::solve(const Inputs& in)
{
    const gaLanes alpha = gaLanesAt(in.slipAngle);
    const gaLanes gamma = gaLanesAt(in.tilt);
    const gaLanes kappa = gaLanesAt(in.slipRatio);
    const gaLanes ratio = gaLanesAt(in.loadRatio);
    const gaLanes cAlpha = gaLanesAt(in.cornering);
    const gaLanes cKappa = gaLanesAt(in.longitudinal);
    const gaLanes maxForce = gaLanesAt(in.maxForce);
    const gaLanes scale = gaLanesAt(in.scale);
    const gaLanes zero = gaEveryLane(0.0f);
    const gaLanes one = gaEveryLane(1.0f);

    // Without load, stiffness, grip or slip there is no tyre force (and the
    // formulas below would divide by zero).
    const gaLaneFlags active = (ratio > gaEveryLane(kLoadedRatio)) & (cAlpha > zero) & (cKappa > zero) &
                               (maxForce > zero) & (scale > zero);
    const gaLanes turned = alpha - gaLanesAt(in.camberStiffness) * gaVehicleWheel::kSteerOffsetScale * gamma / cAlpha;
    const gaLanes a = clampLanes(gaPerLane(turned, active, zero, [](float x) { return std::tan(x); }), -kSlipTangentLimit, kSlipTangentLimit);
    const gaLanes phi = gaLaneRoots((cKappa * kappa) * (cKappa * kappa) + (cAlpha * a) * (cAlpha * a)) / maxForce / scale;
    const gaLanes absPhi = gaLaneMagnitude(phi);
    const gaLanes phi3 = phi * phi * phi;
    const gaLanes force = gaCapLanes(phi - phi * absPhi / 3.0f + phi3 / 27.0f, 1.0f) * scale;
    const gaLanes moment = gaCapLanes(phi - phi * absPhi + (1.0f / 3.0f + absPhi / 27.0f) * phi3, 1.0f) * scale;
    const gaLaneFlags near = phi <= gaEveryLane(kBlendedPhi);
    const gaLanes cosine = gaPerLane(phi * 0.5f, active & near, zero, [](float x) { return std::cos(x); });
    const gaLanes r = cAlpha / cKappa;
    const gaLanes blend = gaPick(near, ((one + r) - (one - r) * cosine) * 0.5f, one);
    const gaLanes slip = gaLaneRoots(kappa * kappa + (blend * a) * (blend * a));
    const gaLaneFlags grips = active & (slip > zero) & (slip < gaEveryLane(std::numeric_limits<float>::infinity()));
    const gaLanes share = maxForce / slip;
    const gaLanes trail = (0.175f * ratio + 0.3f) * gaLanesAt(in.trailCoeff) * ratio;

    Forces out;
    gaPutLanes(out.along, gaPick(grips, share * force * kappa, zero));
    gaPutLanes(out.across, gaPick(grips, -share * blend * force * a, zero));
    gaPutLanes(out.moment, gaPick(grips, share * blend * moment * a * trail, zero));
    return out;
}
