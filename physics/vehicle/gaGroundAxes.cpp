#include "physics/vehicle/gaGroundAxes.h"

#include "physics/vehicle/gaVehicleMath_local.h"

const gaGroundAxes::Axes& gaGroundAxes::take(const geF3v& x, const geF3v& n)
{
    m_axes = {gaUnitOrZero(cross(x, n)), gaUnitOrZero(cross(n, cross(x, n)))};
    m_x = x;
    m_n = n;
    m_taken = true;
    return m_axes;
}
