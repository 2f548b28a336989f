#pragma once
// The draw set-up that the effects laid on the ground (tyre tracks and
// shadows) share: no shader current, the view's transforms, the first pass
// of the particle blend shader without depth writes, and their vertices in
// the shared dynamic buffer. Each call goes through the state cache.

#include "render/effects/wsDxEffectVertex.h"

#include <cstdint>

class wsDxGraphics;

class wsDxEffectDraw
{
public:
    static constexpr const char* kShader = "shader/particle_blend";
    static constexpr std::uint32_t kBufferAlignment = 96; // bytes

    // No shader current, the view's transforms and the effect vertex format.
    static void begin(wsDxGraphics& root);
    // The blend pass, depth tested but not written, and stage 0 sampling
    // the image clamped across (u) and as asked along (v).
    static void setBlendStates(wsDxGraphics& root, std::uint32_t addressV);
    // Room for count vertices in the shared dynamic buffer, from the next
    // multiple of 96 bytes on; null when none could be locked. The caller
    // fills it and then calls unlock.
    static wsDxEffectVertex* lock(wsDxGraphics& root, std::uint32_t count, std::uint32_t& first);
    // Unlocks and makes the buffer stream 0.
    static void unlock(wsDxGraphics& root);
    // Puts stale states back to their defaults and draws count / 3 triangles.
    static void drawTriangles(wsDxGraphics& root, std::uint32_t first, std::uint32_t vertexCount);
};
