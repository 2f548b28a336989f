/*
 * Works out ground axes and tilt for gaGroundAxes when its kept pair changes.
 */
#include "physics/vehicle/gaGroundAxes.h"

#include "physics/vehicle/gaVehicleMath_local.h"

#include <algorithm>
#include <cmath>

const gaGroundAxes::Axes& gaGroundAxes::take(const geF3v& x, const geF3v& n)
{
    m_axes = {gaUnitOrZero(cross(x, n)), gaUnitOrZero(cross(n, cross(x, n)))};
    m_x = x;
    m_n = n;
    m_taken = true;
    m_tiltTaken = false;
    return m_axes;
}

float gaGroundAxes::tiltOf(const geF3v& x, const geF3v& n)
{
    // The clamp stops rounding just past 1 from giving NaN.
    return std::asin(std::clamp(dot(n, x), -1.0f, 1.0f));
}
