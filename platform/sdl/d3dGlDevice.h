#pragma once
// The OpenGL device: every call goes first to a headless device, which keeps
// the states, enforces the rules (draws inside a scene, present outside one,
// reset once default-pool resources are released) and records the call; what
// it accepts is then done with OpenGL's compatibility profile on the thread
// that made the device. Other threads may lock textures; a call that would
// touch OpenGL from another thread does only its headless part and is
// counted. KORLAN_D3D_CAPTURE=<frame>:<file> writes the back buffer at that
// present (counted from 1) as a binary PPM.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/d3d8/d3dDevice.h"
#include "platform/d3d8/d3dVertexLayout.h"
#include "platform/d3d8/headless/d3dHeadlessDevice.h"
#include "platform/sdl/d3dGlResource.h"

class d3dGlTexture;

class d3dGlDevice final : public d3dDevice
{
public:
    static constexpr const char* kCaptureVariable = "KORLAN_D3D_CAPTURE";
    static constexpr std::uint32_t kStages = 4;

    // Makes the OpenGL context on the window, shown as the parameters ask
    // (showWindowMode); fails when either cannot be had.
    static d3dResult make(d3dRef<d3dDevice> checks, SDL_Window* window, const d3dPresentParameters& parameters,
                          d3dRef<d3dDevice>& device);
    // A full-screen device's window fills the display in the mode of the
    // back buffer's size; a windowed one leaves full screen, and SDL gives
    // the display its desktop mode back. False, with the window left
    // windowed, when the display has no such mode or refuses it.
    static bool showWindowMode(SDL_Window* window, const d3dPresentParameters& parameters);
    static d3dGlDevice* from(d3dDevice* device);

    d3dResult testCooperativeLevel() override;
    d3dResult reset(d3dPresentParameters& parameters) override;
    d3dResult deviceCaps(d3dCaps& caps) const override;
    d3dResult backBufferDesc(std::uint32_t index, d3dSurfaceDesc& desc) const override;
    void setCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t flags) override;
    d3dResult clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil) override;
    d3dResult beginScene() override;
    d3dResult endScene() override;
    d3dResult present() override;
    d3dResult setRenderState(d3dRenderState state, std::uint32_t value) override;
    d3dResult setTextureStageState(std::uint32_t stage, d3dStageState state, std::uint32_t value) override;
    d3dResult setTransform(d3dTransform slot, const d3dMatrix& matrix) override;
    d3dResult setTexture(std::uint32_t stage, d3dTexture* texture) override;
    d3dResult setStreamSource(std::uint32_t stream, d3dVertexBuffer* buffer, std::uint32_t stride) override;
    d3dResult setIndices(d3dIndexBuffer* buffer, std::uint32_t baseVertexIndex) override;
    d3dResult setVertexShader(std::uint32_t fvf) override;
    d3dResult setViewport(const d3dViewport& viewport) override;
    d3dResult validateDevice(std::uint32_t& passes) override;
    d3dResult drawPrimitive(d3dPrimitive type, std::uint32_t startVertex, std::uint32_t primitiveCount) override;
    d3dResult drawIndexedPrimitive(d3dPrimitive type, std::uint32_t minIndex, std::uint32_t vertexCount,
                                   std::uint32_t startIndex, std::uint32_t primitiveCount) override;
    d3dResult createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, d3dPool pool,
                                 d3dRef<d3dVertexBuffer>& buffer) override;
    d3dResult createIndexBuffer(std::uint32_t length, std::uint32_t usage, d3dFormat format, d3dPool pool,
                                d3dRef<d3dIndexBuffer>& buffer) override;
    d3dResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                            d3dFormat format, d3dPool pool, d3dRef<d3dTexture>& texture) override;

    // The headless device that checks and records every call.
    d3dHeadlessDevice& checks() const { return *d3dHeadlessDevice::from(m_checks.get()); }
    // Calls that would have touched OpenGL from another thread.
    std::uint32_t offThreadCalls() const { return m_offThread.load(); }
    // The back buffer's pixel at (x, y) from the top left, as 0xAARRGGBB.
    std::uint32_t readPixel(std::int32_t x, std::int32_t y);
    // The picture of the next present written to the file, as the capture
    // variable asks for one present: for a run that wants several.
    void captureNextPresent(const std::string& path);
    // Deletes the GL objects of resources that died; the device does it at each call.
    void collectGarbage();
    bool isGlTexture(std::uint32_t name);

private:
    d3dGlDevice(d3dRef<d3dDevice> checks, SDL_Window* window, SDL_GLContext context, bool fullscreen);
    ~d3dGlDevice() override;
    void onReleased() override;

    // True on the device's thread with its context current; otherwise counts the call.
    bool onGlThread();
    void setUpContext();
    void forgetBindings();
    void bindTextures();
    void applyStates();
    void applyStage(std::uint32_t stage, bool pretransformed);
    void applyTransforms(bool pretransformed);
    void setUpArrays(const d3dVertexLayout& layout, const std::uint8_t* vertices, std::uint32_t stride);
    // Textures, states, transforms and arrays for a draw from these vertices.
    void prepareDraw(const d3dVertexLayout& layout, const std::uint8_t* vertices, std::uint32_t stride);
    std::int32_t backBufferHeight() const;
    void capture();

    std::uint32_t renderState(d3dRenderState state, std::uint32_t otherwise) const;
    std::uint32_t stageState(std::uint32_t stage, d3dStageState state) const;

    d3dRef<d3dDevice> m_checks;
    SDL_Window* m_window;
    SDL_GLContext m_context;
    bool m_fullscreen; // the window fills the display for this device, until it goes
    std::shared_ptr<d3dGlShared> m_shared = std::make_shared<d3dGlShared>();
    std::atomic<std::uint32_t> m_offThread{0};
    d3dGlTexture* m_textures[kStages] = {};
    d3dVertexBuffer* m_stream = nullptr;
    d3dIndexBuffer* m_indices = nullptr;
    std::uint32_t m_white = 0; // samples as 1 where a stage reads an unbound texture
    std::uint32_t m_presents = 0;
    std::uint32_t m_captureFrame = 0;
    std::string m_capturePath;
};
