#pragma once

#include <cstdint>

#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "platform/d3d8/d3dTypes.h"

class enCamera;
class enEntity;
struct enDebugPrimitive;
class wsDxStateCache;
class wsDxBufferPool;

// Draws the step's debug primitives over the frame: the 3D ones with the
// depth test in the scene's view, then the 2D ones over everything in a
// fixed 640 by 480 screen (y down, origin at the upper left), each in its
// own vertex colour with one draw call through the shared dynamic vertex
// buffer. No state of its own; the renderer interface owns one. Meant for
// development: a few hundred primitives a frame.
class wsDxDebugPrimitiveDrawer
{
public:
    static constexpr std::uint32_t kLineFormat = 0x42;  // position, diffuse: 16 bytes
    static constexpr std::uint32_t kPointFormat = 0x62; // position, point size, diffuse: 20 bytes
    static constexpr float kPointSize = 5.0f;

    // The whole list; nothing when it is empty. t is the frame's fraction,
    // which the attached parts' instances have blended their poses by.
    void draw(float t, const enCamera* camera);
    void draw3d(float t);
    void draw2d();

    // Each channel times 255, its integer part, packed as ARGB; channels
    // outside [0, 1] saturate, and a NaN channel gives 0.
    static std::uint32_t packColour(float red, float green, float blue, float alpha);
    // The world matrix of a primitive given in the entity's frame: the
    // blended pose its model instance was drawn at, else its 3D part's
    // matrix; the identity for none.
    static geF44m attachmentMatrix(const enEntity* entity);

private:
    struct Vertex
    {
        geF3v position;
        std::uint32_t colour;
    };
    struct PointVertex
    {
        geF3v position;
        float size;
        std::uint32_t colour;
    };
    static_assert(sizeof(Vertex) == 16, "format 0x42");
    static_assert(sizeof(PointVertex) == 20, "format 0x62");

    void draw3dPrimitive(const enDebugPrimitive& primitive);
    void draw2dPrimitive(const enDebugPrimitive& primitive);
    // Blending by the alpha, the format, the vertices into the dynamic
    // buffer and one draw; nothing when the buffer cannot be locked.
    void submit(const enDebugPrimitive& primitive, const Vertex* vertices, std::uint32_t count, d3dPrimitive type,
                std::uint32_t primitives);
    void submitPoint(const enDebugPrimitive& primitive, const geF3v& position);
    void setWorld(const enDebugPrimitive& primitive);

    wsDxStateCache* m_cache = nullptr;   // for the draw in progress
    wsDxBufferPool* m_pool = nullptr;
};
