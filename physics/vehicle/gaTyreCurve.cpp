#include "physics/vehicle/gaTyreCurve.h"

#include "physics/vehicle/gaVehicleWheel.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace
{
// Below this load ratio the tyre gives no force.
constexpr float kLoadedRatio = 0.01f;
// Up to this phi (2π) the slip blends from the lateral towards the longitudinal.
constexpr float kBlendedPhi = 6.28318f;
constexpr float kSlipTangentLimit = 10.0f; // the tangent of the slip angle is kept within ±this
constexpr std::int32_t kMagnitudeBits = 0x7fffffff;

using gaLanes = float __attribute__((vector_size(gaTyreCurve::kLanes * sizeof(float))));
using gaLaneFlags = std::int32_t __attribute__((vector_size(gaTyreCurve::kLanes * sizeof(std::int32_t))));

gaLanes curveLanes(const float* from)
{
    gaLanes lanes;
    std::memcpy(&lanes, __builtin_assume_aligned(from, sizeof lanes), sizeof lanes);
    return lanes;
}

void putLanes(float* to, gaLanes lanes)
{
    std::memcpy(__builtin_assume_aligned(to, sizeof lanes), &lanes, sizeof lanes);
}

gaLanes everyLane(float v)
{
    return gaLanes{v, v, v, v};
}

// a where the flag is set, b elsewhere, bit for bit.
gaLanes pick(gaLaneFlags flags, gaLanes a, gaLanes b)
{
    return reinterpret_cast<gaLanes>((reinterpret_cast<gaLaneFlags>(a) & flags) |
                                     (reinterpret_cast<gaLaneFlags>(b) & ~flags));
}

// std::min(v, hi) and std::clamp(v, lo, hi) as they choose, NaN included.
gaLanes capLanes(gaLanes v, float hi)
{
    return pick(everyLane(hi) < v, everyLane(hi), v);
}

gaLanes clampLanes(gaLanes v, float lo, float hi)
{
    return capLanes(pick(v < everyLane(lo), everyLane(lo), v), hi);
}

gaLanes laneMagnitude(gaLanes v)
{
    return reinterpret_cast<gaLanes>(reinterpret_cast<gaLaneFlags>(v) & kMagnitudeBits);
}

template <typename Function> gaLanes perLane(gaLanes v, gaLaneFlags wanted, gaLanes otherwise, Function f)
{
    alignas(16) float in[gaTyreCurve::kLanes];
    alignas(16) float out[gaTyreCurve::kLanes];
    putLanes(in, v);
    putLanes(out, otherwise);
    for (std::size_t i = 0; i < gaTyreCurve::kLanes; ++i)
        if (wanted[i] != 0)
            out[i] = f(in[i]);
    return curveLanes(out);
}

// Each lane's square root, as std::sqrt rounds it.
gaLanes laneRoots(gaLanes v)
{
#if defined(__SSE__)
    return reinterpret_cast<gaLanes>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
#else
    const gaLaneFlags all = {-1, -1, -1, -1};
    return perLane(v, all, v, [](float x) { return std::sqrt(x); });
#endif
}
} // namespace

gaTyreCurve::Forces gaTyreCurve::solve(const Inputs& in)
{
    const gaLanes alpha = curveLanes(in.slipAngle);
    const gaLanes gamma = curveLanes(in.tilt);
    const gaLanes kappa = curveLanes(in.slipRatio);
    const gaLanes ratio = curveLanes(in.loadRatio);
    const gaLanes cAlpha = curveLanes(in.cornering);
    const gaLanes cKappa = curveLanes(in.longitudinal);
    const gaLanes maxForce = curveLanes(in.maxForce);
    const gaLanes scale = curveLanes(in.scale);
    const gaLanes zero = everyLane(0.0f);
    const gaLanes one = everyLane(1.0f);

    // Without load, stiffness, grip or slip there is no tyre force (and the
    // formulas below would divide by zero).
    const gaLaneFlags active = (ratio > everyLane(kLoadedRatio)) & (cAlpha > zero) & (cKappa > zero) &
                               (maxForce > zero) & (scale > zero);
    const gaLanes turned = alpha - curveLanes(in.camberStiffness) * gaVehicleWheel::kSteerOffsetScale * gamma / cAlpha;
    const gaLanes a = clampLanes(perLane(turned, active, zero, [](float x) { return std::tan(x); }), -kSlipTangentLimit, kSlipTangentLimit);
    const gaLanes phi = laneRoots((cKappa * kappa) * (cKappa * kappa) + (cAlpha * a) * (cAlpha * a)) / maxForce / scale;
    const gaLanes absPhi = laneMagnitude(phi);
    const gaLanes phi3 = phi * phi * phi;
    const gaLanes force = capLanes(phi - phi * absPhi / 3.0f + phi3 / 27.0f, 1.0f) * scale;
    const gaLanes moment = capLanes(phi - phi * absPhi + (1.0f / 3.0f + absPhi / 27.0f) * phi3, 1.0f) * scale;
    const gaLaneFlags near = phi <= everyLane(kBlendedPhi);
    const gaLanes cosine = perLane(phi * 0.5f, active & near, zero, [](float x) { return std::cos(x); });
    const gaLanes r = cAlpha / cKappa;
    const gaLanes blend = pick(near, ((one + r) - (one - r) * cosine) * 0.5f, one);
    const gaLanes slip = laneRoots(kappa * kappa + (blend * a) * (blend * a));
    const gaLaneFlags grips = active & (slip > zero) & (slip < everyLane(std::numeric_limits<float>::infinity()));
    const gaLanes share = maxForce / slip;
    const gaLanes trail = (0.175f * ratio + 0.3f) * curveLanes(in.trailCoeff) * ratio;

    Forces out;
    putLanes(out.along, pick(grips, share * force * kappa, zero));
    putLanes(out.across, pick(grips, -share * blend * force * a, zero));
    putLanes(out.moment, pick(grips, share * blend * moment * a * trail, zero));
    return out;
}
