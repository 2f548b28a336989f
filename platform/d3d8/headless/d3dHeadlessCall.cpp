/*
 * Turns a call into one line of text such as "SetTexture(0, #5)". text() joins the name from
 * opName() with the list from arguments(), which picks an order and a notation for each operation.
 * Arguments are plain 32-bit words that don't say what they hold, so each case has to know which
 * are signed, which are float bits and which read best in hex.
 */
#include "platform/d3d8/headless/d3dHeadlessCall.h"

#include <bit>
#include <cstdio>

namespace
{
const char* opName(d3dHeadlessOp op)
{
    switch (op)
    {
    case d3dHeadlessOp::TestCooperativeLevel: return "TestCooperativeLevel";
    case d3dHeadlessOp::Reset: return "Reset";
    case d3dHeadlessOp::SetCursorPosition: return "SetCursorPosition";
    case d3dHeadlessOp::Clear: return "Clear";
    case d3dHeadlessOp::BeginScene: return "BeginScene";
    case d3dHeadlessOp::EndScene: return "EndScene";
    case d3dHeadlessOp::Present: return "Present";
    case d3dHeadlessOp::SetRenderState: return "SetRenderState";
    case d3dHeadlessOp::SetTextureStageState: return "SetTextureStageState";
    case d3dHeadlessOp::SetTransform: return "SetTransform";
    case d3dHeadlessOp::SetTexture: return "SetTexture";
    case d3dHeadlessOp::SetStreamSource: return "SetStreamSource";
    case d3dHeadlessOp::SetIndices: return "SetIndices";
    case d3dHeadlessOp::SetVertexShader: return "SetVertexShader";
    case d3dHeadlessOp::SetViewport: return "SetViewport";
    case d3dHeadlessOp::ValidateDevice: return "ValidateDevice";
    case d3dHeadlessOp::DrawPrimitive: return "DrawPrimitive";
    case d3dHeadlessOp::DrawIndexedPrimitive: return "DrawIndexedPrimitive";
    case d3dHeadlessOp::CreateVertexBuffer: return "CreateVertexBuffer";
    case d3dHeadlessOp::CreateIndexBuffer: return "CreateIndexBuffer";
    case d3dHeadlessOp::CreateTexture: return "CreateTexture";
    case d3dHeadlessOp::Lock: return "Lock";
    case d3dHeadlessOp::Unlock: return "Unlock";
    case d3dHeadlessOp::LockRect: return "LockRect";
    case d3dHeadlessOp::UnlockRect: return "UnlockRect";
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when an enumerator is added without a name.
    return "?";
}

// Serial 0 stands for no object, so a cleared binding reads "null" and serial 5 reads "#5".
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
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// Takes the word's bits as a float instead of converting its value: 0x3f800000 prints as "1", not
// as 1065353216.
std::string real(std::uint32_t bits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(std::bit_cast<float>(bits)));
    return text;
}

std::string arguments(const d3dHeadlessCall& call)
{
    const auto& a = call.args;
    switch (call.op)
    {
    case d3dHeadlessOp::SetCursorPosition:
        // Coordinates may be negative but are kept as unsigned words; the cast brings the sign
        // back, so 0xffffffff prints as "-1".
        return std::to_string(static_cast<std::int32_t>(a[0])) + ", " +
               std::to_string(static_cast<std::int32_t>(a[1])) + ", " + number(a[2]);
    case d3dHeadlessOp::Clear:
        return hex(a[0]) + ", " + hex(a[1]) + ", " + real(a[2]) + ", " + number(a[3]);
    case d3dHeadlessOp::SetRenderState:
        return number(a[0]) + ", " + number(a[1]);
    case d3dHeadlessOp::SetTextureStageState:
        return number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]);
    // Just the slot is printed; the matrix doesn't appear in the text.
    case d3dHeadlessOp::SetTransform:
        return number(a[0]);
    case d3dHeadlessOp::SetTexture:
        return number(a[0]) + ", " + object(call.object);
    // The object is printed between the two words, not after them: words {0, 32} with serial 4
    // give "0, #4, 32".
    case d3dHeadlessOp::SetStreamSource:
        return number(a[0]) + ", " + object(call.object) + ", " + number(a[1]);
    case d3dHeadlessOp::SetIndices:
        return object(call.object) + ", " + number(a[0]);
    case d3dHeadlessOp::SetVertexShader:
        return hex(a[0]);
    case d3dHeadlessOp::SetViewport:
        return number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]) + ", " + number(a[3]) + ", " +
               real(a[4]) + ", " + real(a[5]);
    case d3dHeadlessOp::DrawPrimitive:
        return number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]);
    case d3dHeadlessOp::DrawIndexedPrimitive:
        return number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]) + ", " + number(a[3]) + ", " +
               number(a[4]);
    // The object leads the list. With serial 0 it prints "null", so the later arguments keep their
    // places.
    case d3dHeadlessOp::CreateVertexBuffer:
    case d3dHeadlessOp::CreateIndexBuffer:
        return object(call.object) + ", " + number(a[0]) + ", " + hex(a[1]) + ", " + number(a[2]) + ", " +
               number(a[3]);
    case d3dHeadlessOp::CreateTexture:
        return object(call.object) + ", " + number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]) + ", " +
               hex(a[3]) + ", " + number(a[4]) + ", " + number(a[5]);
    case d3dHeadlessOp::Lock:
        return object(call.object) + ", " + number(a[0]) + ", " + number(a[1]) + ", " + hex(a[2]);
    case d3dHeadlessOp::LockRect:
        return object(call.object) + ", " + number(a[0]) + ", " + hex(a[1]);
    case d3dHeadlessOp::UnlockRect:
        return object(call.object) + ", " + number(a[0]);
    case d3dHeadlessOp::Unlock:
        return object(call.object);
    // Operations without arguments end here and print empty brackets, as in "BeginScene()".
    default:
        return "";
    }
}
} // namespace

std::string d3dHeadlessCall::text() const
{
    return std::string(opName(op)) + "(" + arguments(*this) + ")";
}
