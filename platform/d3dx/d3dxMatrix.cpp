/*
 * Fills Direct3D-style projection matrices from a few scalars, with both orthographic forms
 * sharing one helper that differs only in the depth terms it is given.
 */
#include "platform/d3dx/d3dxMatrix.h"

#include <cmath>

void d3dxMatrixPerspectiveFovLH(d3dMatrix& out, float fovY, float aspect, float nearZ, float farZ)
{
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    const float depth = farZ / (farZ - nearZ);
    // Clearing m[3][3] too matters: w must be z alone for the divide.
    out = {};
    out.m[0][0] = xScale;
    out.m[1][1] = yScale;
    out.m[2][2] = depth;
    out.m[2][3] = 1.0f;
    // At z = nearZ the sum is 0; at z = farZ it is farZ, which the divide by w turns into 1.
    out.m[3][2] = -nearZ * depth;
}

namespace
{

void orthoOffCenter(d3dMatrix& out, float left, float right, float bottom, float top, float depthScale,
                    float depthOffset)
{
    out = d3dMatrix::identity();
    out.m[0][0] = 2.0f / (right - left);
    out.m[1][1] = 2.0f / (top - bottom);
    out.m[2][2] = depthScale;
    out.m[3][0] = (left + right) / (left - right);
    out.m[3][1] = (top + bottom) / (bottom - top);
    out.m[3][2] = depthOffset;
}

} // namespace

void d3dxMatrixOrthoOffCenterLH(d3dMatrix& out, float left, float right, float bottom, float top, float nearZ,
                                float farZ)
{
    orthoOffCenter(out, left, right, bottom, top, 1.0f / (farZ - nearZ), nearZ / (nearZ - farZ));
}

void d3dxMatrixOrthoOffCenterRH(d3dMatrix& out, float left, float right, float bottom, float top, float nearZ,
                                float farZ)
{
    // The negative scale sends z = -nearZ to 0 and z = -farZ to 1.
    orthoOffCenter(out, left, right, bottom, top, 1.0f / (nearZ - farZ), nearZ / (nearZ - farZ));
}
