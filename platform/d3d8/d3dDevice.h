#pragma once
// The rendering device of one adapter: states, transforms, bound resources,
// scenes, draw calls and presentation, and the resources it makes. A device
// can be lost (another program took the display): testCooperativeLevel says
// DeviceLost while nothing can be done and DeviceNotReset once reset() may
// bring it back; reset() then needs every default-pool resource released.
#include <cstdint>

#include "platform/d3d8/d3dBuffer.h"
#include "platform/d3d8/d3dObject.h"
#include "platform/d3d8/d3dRef.h"
#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dStates.h"
#include "platform/d3d8/d3dTexture.h"
#include "platform/d3d8/d3dTypes.h"

class d3dDevice : public d3dObject
{
public:
    // Life of the device.
    virtual d3dResult testCooperativeLevel() = 0;
    virtual d3dResult reset(d3dPresentParameters& parameters) = 0;
    virtual d3dResult deviceCaps(d3dCaps& caps) const = 0;
    virtual d3dResult backBufferDesc(std::uint32_t index, d3dSurfaceDesc& desc) const = 0;
    virtual void setCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t flags) = 0;

    // Frames. present() shows the whole back buffer in the device window.
    virtual d3dResult clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil) = 0;
    virtual d3dResult beginScene() = 0;
    virtual d3dResult endScene() = 0;
    virtual d3dResult present() = 0;

    // States.
    virtual d3dResult setRenderState(d3dRenderState state, std::uint32_t value) = 0;
    virtual d3dResult setTextureStageState(std::uint32_t stage, d3dStageState state, std::uint32_t value) = 0;
    virtual d3dResult setTransform(d3dTransform slot, const d3dMatrix& matrix) = 0;
    virtual d3dResult setTexture(std::uint32_t stage, d3dTexture* texture) = 0;
    virtual d3dResult setStreamSource(std::uint32_t stream, d3dVertexBuffer* buffer, std::uint32_t stride) = 0;
    virtual d3dResult setIndices(d3dIndexBuffer* buffer, std::uint32_t baseVertexIndex) = 0;
    virtual d3dResult setVertexShader(std::uint32_t fvf) = 0; // a fixed-function vertex format
    virtual d3dResult setViewport(const d3dViewport& viewport) = 0;

    // Whether the current states can be drawn in one pass; passes gets the count.
    virtual d3dResult validateDevice(std::uint32_t& passes) = 0;

    // Draws from stream 0 (and the index buffer).
    virtual d3dResult drawPrimitive(d3dPrimitive type, std::uint32_t startVertex, std::uint32_t primitiveCount) = 0;
    virtual d3dResult drawIndexedPrimitive(d3dPrimitive type, std::uint32_t minIndex, std::uint32_t vertexCount,
                                           std::uint32_t startIndex, std::uint32_t primitiveCount) = 0;

    // Resources. A levels count of 0 asks for the whole mip chain down to 1 by 1.
    virtual d3dResult createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, d3dPool pool,
                                         d3dRef<d3dVertexBuffer>& buffer) = 0;
    virtual d3dResult createIndexBuffer(std::uint32_t length, std::uint32_t usage, d3dFormat format, d3dPool pool,
                                        d3dRef<d3dIndexBuffer>& buffer) = 0;
    virtual d3dResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                    std::uint32_t usage, d3dFormat format, d3dPool pool,
                                    d3dRef<d3dTexture>& texture) = 0;
};
