/*
 * Turns a recorded call into one line of text that tests and traces can compare. The operation
 * picks both the name and the layout of its arguments, since the same argument slot may hold a
 * count, flags, a signed position or the bits of a float. A new operation therefore needs an entry
 * in both switches: without one its name prints as "?" and its arguments as nothing.
 */
#include "platform/d3d8/d3dCall.h"

#include <bit>
#include <cstdio>

namespace
{
const char* opName(d3dCallOp op)
{
    switch (op)
    {
    case d3dCallOp::TestCooperativeLevel: return "TestCooperativeLevel";
    case d3dCallOp::Reset: return "Reset";
    case d3dCallOp::SetCursorPosition: return "SetCursorPosition";
    case d3dCallOp::Clear: return "Clear";
    case d3dCallOp::BeginScene: return "BeginScene";
    case d3dCallOp::EndScene: return "EndScene";
    case d3dCallOp::Present: return "Present";
    case d3dCallOp::SetRenderState: return "SetRenderState";
    case d3dCallOp::SetTextureStageState: return "SetTextureStageState";
    case d3dCallOp::SetTransform: return "SetTransform";
    case d3dCallOp::SetTexture: return "SetTexture";
    case d3dCallOp::SetStreamSource: return "SetStreamSource";
    case d3dCallOp::SetIndices: return "SetIndices";
    case d3dCallOp::SetVertexShader: return "SetVertexShader";
    case d3dCallOp::SetViewport: return "SetViewport";
    case d3dCallOp::ValidateDevice: return "ValidateDevice";
    case d3dCallOp::DrawPrimitive: return "DrawPrimitive";
    case d3dCallOp::DrawIndexedPrimitive: return "DrawIndexedPrimitive";
    case d3dCallOp::CreateVertexBuffer: return "CreateVertexBuffer";
    case d3dCallOp::CreateIndexBuffer: return "CreateIndexBuffer";
    case d3dCallOp::CreateTexture: return "CreateTexture";
    case d3dCallOp::Lock: return "Lock";
    case d3dCallOp::Unlock: return "Unlock";
    case d3dCallOp::LockRect: return "LockRect";
    case d3dCallOp::UnlockRect: return "UnlockRect";
    }
    return "?";
}

// Serial 0 stands for no object, so clearing a texture on stage 0 reads "SetTexture(0, null)".
std::string object(std::uint32_t serial)
{
    return serial == 0 ? std::string("null") : "#" + std::to_string(serial);
}

std::string number(std::uint32_t value)
{
    return std::to_string(value);
}

std::string hex(std::uint32_t value)
{
    // Room enough: "0x", eight digits and the closing zero take 11 characters.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// Takes the bits back to the float they came from, so 0x3f800000 prints as "1". With %g only six
// significant digits are kept, so two floats that are very close can print alike.
std::string real(std::uint32_t bits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(std::bit_cast<float>(bits)));
    return text;
}

std::string arguments(const d3dCall& call)
{
    const auto& a = call.args;
    switch (call.op)
    {
    // Positions are recorded unsigned but may be negative: 0xffffffff has to print as -1, not
    // 4294967295.
    case d3dCallOp::SetCursorPosition:
        return std::to_string(static_cast<std::int32_t>(a[0])) + ", " +
               std::to_string(static_cast<std::int32_t>(a[1])) + ", " + number(a[2]);
    case d3dCallOp::Clear:
        return hex(a[0]) + ", " + hex(a[1]) + ", " + real(a[2]) + ", " + number(a[3]);
    // The value prints as a plain whole number whatever the state, so a state that takes a float
    // shows its bit pattern in decimal.
    case d3dCallOp::SetRenderState:
        return number(a[0]) + ", " + number(a[1]);
    case d3dCallOp::SetTextureStageState:
        return number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]);
    // Only the number of the transform is printed, so calls that differ just in their matrix give
    // the same text.
    case d3dCallOp::SetTransform:
        return number(a[0]);
    case d3dCallOp::SetTexture:
        return number(a[0]) + ", " + object(call.object);
    case d3dCallOp::SetStreamSource:
        return number(a[0]) + ", " + object(call.object) + ", " + number(a[1]);
    case d3dCallOp::SetIndices:
        return object(call.object) + ", " + number(a[0]);
    case d3dCallOp::SetVertexShader:
        return hex(a[0]);
    case d3dCallOp::SetViewport:
        return number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]) + ", " + number(a[3]) + ", " +
               real(a[4]) + ", " + real(a[5]);
    case d3dCallOp::DrawPrimitive:
        return number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]);
    case d3dCallOp::DrawIndexedPrimitive:
        return number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]) + ", " + number(a[3]) + ", " +
               number(a[4]);
    // Creation calls start with the serial of the new object, which ties later lines naming "#3"
    // to the line that made it.
    case d3dCallOp::CreateVertexBuffer:
    case d3dCallOp::CreateIndexBuffer:
        return object(call.object) + ", " + number(a[0]) + ", " + hex(a[1]) + ", " + number(a[2]) + ", " +
               number(a[3]);
    case d3dCallOp::CreateTexture:
        return object(call.object) + ", " + number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]) + ", " +
               hex(a[3]) + ", " + number(a[4]) + ", " + number(a[5]);
    case d3dCallOp::Lock:
        return object(call.object) + ", " + number(a[0]) + ", " + number(a[1]) + ", " + hex(a[2]);
    case d3dCallOp::LockRect:
        return object(call.object) + ", " + number(a[0]) + ", " + hex(a[1]);
    case d3dCallOp::UnlockRect:
        return object(call.object) + ", " + number(a[0]);
    case d3dCallOp::Unlock:
        return object(call.object);
    // Reached by calls without arguments, giving "Present()" or "BeginScene()".
    default:
        return "";
    }
}
} // namespace

std::string d3dCall::text() const
{
    return std::string(opName(op)) + "(" + arguments(*this) + ")";
}
