#pragma once
// Turns one mesh node of a compiled model into the device data of the
// shader path: the shader its material names (or a fallback), a vertex slot
// per pass holding just the components that pass reads, a 16-bit index slot
// shared by the passes and the texture list. Slots that already fit are refilled in place, so a
// rebuilt copy keeps its slots. Lives for one surface; main thread only.
#include <cstdint>

#include "render/buffers/wsDxVertexFormat.h"

class wsDxBufferPool;
class wsDxModel;
class wsDxNodeProcessor;
class wsDxResources;
class wsDxShaderLibrary;
class wsDxShaderPass;
struct wsDxShader;
struct wsDxSurfaceRenderData;

class wsDxSurfaceBuilder
{
public:
    static constexpr const char* kWaterTexture = "misc/water/watersurface3";

    struct Services
    {
        wsDxShaderLibrary* library = nullptr;
        wsDxBufferPool* pool = nullptr;
        wsDxResources* resources = nullptr;
    };

    wsDxSurfaceBuilder(const wsDxModel& model, const wsDxNodeProcessor& surface, const Services& services);

    // False, with the data untouched, when not even the default shader exists.
    // The animator is copied; the draw node prepares it on itself.
    bool build(wsDxSurfaceRenderData& data);
    const wsDxShader* selectShader();
    wsDxVertexFormat vertexFormatForPass(const wsDxShaderPass& pass) const;
    // Vertices of the surface at its largest index + 1.
    int vertexCount() const;
    // What the data's indices count from: the first vertex of the lowest
    // starting of its pass slots, so that every pass reaches its own
    // vertices through a base vertex index of 0 or more. 0 without slots.
    static std::uint32_t indexBase(const wsDxBufferPool& pool, const wsDxSurfaceRenderData& data);

private:
    // Keeps the slot when it fits, else allocates one; 0 when none can be filled.
    int fillVertexSlot(int slot, const wsDxVertexFormat& format, const wsDxShaderPass& pass);
    void copyVertices(std::uint8_t* out, const wsDxVertexFormat& format, const wsDxShaderPass& pass) const;
    int fillIndexSlot(int slot, std::uint32_t indexBase);

    const wsDxModel& m_model;
    const wsDxNodeProcessor& m_surface;
    Services m_services;
};
