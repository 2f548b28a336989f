#pragma once
// One recorded call of a device or of a resource it made, the same for every
// backend (serials count objects in the order a device made them): what was
// called, its numeric arguments (floats as bit patterns) and the serial
// number of the object passed or locked (0 for none). text() writes it the
// way tests compare it: "SetRenderState(7, 1)", "SetTexture(0, #3)".
#include <array>
#include <cstdint>
#include <string>

enum class d3dCallOp : std::uint8_t
{
    TestCooperativeLevel,
    Reset,
    SetCursorPosition,
    Clear,
    BeginScene,
    EndScene,
    Present,
    SetRenderState,
    SetTextureStageState,
    SetTransform,
    SetTexture,
    SetStreamSource,
    SetIndices,
    SetVertexShader,
    SetViewport,
    ValidateDevice,
    DrawPrimitive,
    DrawIndexedPrimitive,
    CreateVertexBuffer,
    CreateIndexBuffer,
    CreateTexture,
    Lock,
    Unlock,
    LockRect,
    UnlockRect,
};

struct d3dCall
{
    d3dCallOp op = d3dCallOp::TestCooperativeLevel;
    std::array<std::uint32_t, 6> args{};
    std::uint32_t object = 0; // serial of the object concerned; 0 = none

    std::string text() const;
};
