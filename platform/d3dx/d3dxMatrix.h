#pragma once
// The projection matrices the renderer builds: perspective by vertical field
// of view and orthographic over an off-centre box. Row-vector convention of
// d3dMatrix (p' = p·M); left-handed maps z in [near, far] to [0, 1], the
// right-handed forms look down -z. Plain arithmetic, no allocation.
#include "platform/d3d8/d3dTypes.h"

// fovY in radians; aspect = width / height.
void d3dxMatrixPerspectiveFovLH(d3dMatrix& out, float fovY, float aspect, float nearZ, float farZ);
void d3dxMatrixOrthoOffCenterLH(d3dMatrix& out, float left, float right, float bottom, float top, float nearZ,
                                float farZ);
void d3dxMatrixOrthoOffCenterRH(d3dMatrix& out, float left, float right, float bottom, float top, float nearZ,
                                float farZ);
