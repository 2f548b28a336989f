#pragma once
// The headless device: keeps every state, transform, texture, stream, index
// buffer, vertex format and viewport it is given (tests read them back),
// records its calls and those of its resources while asked to, and can be
// lost on request. Rules that a real device enforces and our code must keep
// are enforced here too: draws only inside a scene, present outside one,
// reset only once every default-pool resource is released. A reset forgets
// every state and binding; managed resources keep their bytes.
// Every call takes the device's lock, so other threads may lock its textures.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d8/d3dDevice.h"
#include "platform/d3d8/headless/d3dHeadlessCore.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"

class d3dHeadlessDevice final : public d3dDevice
{
public:
    static constexpr std::uint32_t kTextureStages = 8;

    enum class Cooperation
    {
        Ready,
        Lost,     // nothing can be done yet
        NotReset, // reset() may bring it back
    };

    struct Stream
    {
        d3dVertexBuffer* buffer = nullptr;
        std::uint32_t stride = 0;
    };

    using DrawHook = std::function<void(const d3dHeadlessDevice&, const d3dCall&)>;

    // The adapters are shared with the system that made the device, so a change
    // of desktop mode reaches both.
    d3dHeadlessDevice(std::shared_ptr<std::vector<d3dHeadlessAdapter>> adapters, const d3dHeadlessCreation& creation,
                      d3dWindow focus);

    // The headless device behind an interface pointer, or null.
    static d3dHeadlessDevice* from(d3dDevice* device);

    // d3dDevice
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

    // What was asked at creation and what it presents with now.
    const d3dHeadlessCreation& creation() const { return m_creation; }
    d3dWindow focusWindow() const { return m_focus; }
    const d3dPresentParameters& presentParameters() const { return m_parameters; }

    // Kept states; none where the state was never set since creation or reset.
    std::optional<std::uint32_t> renderState(d3dRenderState state) const;
    std::optional<std::uint32_t> stageState(std::uint32_t stage, d3dStageState state) const;
    std::optional<d3dMatrix> transform(d3dTransform slot) const;
    d3dTexture* texture(std::uint32_t stage) const;
    Stream streamSource(std::uint32_t stream) const;
    d3dIndexBuffer* indices() const { return m_indices; }
    std::uint32_t baseVertexIndex() const { return m_baseVertexIndex; }
    std::uint32_t vertexShader() const { return m_fvf; }
    std::optional<d3dViewport> viewport() const { return m_viewport; }
    std::pair<std::int32_t, std::int32_t> cursorPosition() const { return m_cursor; }
    bool inScene() const { return m_inScene; }

    std::uint32_t presentCount() const { return m_presents; }
    std::uint32_t resetCount() const { return m_resets; }
    std::uint32_t drawCount() const { return m_draws; }
    std::uint32_t liveResources(d3dPool pool) const;

    // Recording: startRecording() empties the list and records until stopped.
    void startRecording();
    void stopRecording();
    const std::vector<d3dCall>& calls() const { return m_core->calls(); }
    std::vector<std::string> callTexts() const;
    std::size_t countCalls(d3dCallOp op) const;
    void clearCalls();

    // Called after every accepted draw with the device as it draws.
    void setDrawHook(DrawHook hook) { m_drawHook = std::move(hook); }

    // Failures on request.
    void loseDevice();                  // another program took the display
    void allowReset();                  // it gave the display back
    void refuseResets(d3dResult error); // resets fail with it; Ok accepts again
    Cooperation cooperation() const { return m_cooperation; }

private:
    void onReleased() override;
    void forgetStates();
    d3dResult draw(const d3dCall& call);
    void record(const d3dCall& call) { m_core->record(call); }

    std::shared_ptr<d3dHeadlessCore> m_core;
    const d3dHeadlessAdapter& adapter() const { return m_adapters->at(m_creation.adapter); }

    std::shared_ptr<std::vector<d3dHeadlessAdapter>> m_adapters;
    d3dHeadlessCreation m_creation;
    d3dWindow m_focus;
    d3dPresentParameters m_parameters;

    std::map<std::uint32_t, std::uint32_t> m_renderStates;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> m_stageStates;
    std::map<std::uint32_t, d3dMatrix> m_transforms;
    d3dTexture* m_textures[kTextureStages] = {};
    std::map<std::uint32_t, Stream> m_streams;
    d3dIndexBuffer* m_indices = nullptr;
    std::uint32_t m_baseVertexIndex = 0;
    std::uint32_t m_fvf = 0;
    std::optional<d3dViewport> m_viewport;
    std::pair<std::int32_t, std::int32_t> m_cursor{0, 0};

    bool m_inScene = false;
    Cooperation m_cooperation = Cooperation::Ready;
    d3dResult m_resetError = d3dError::Ok;
    std::uint32_t m_presents = 0;
    std::uint32_t m_resets = 0;
    std::uint32_t m_draws = 0;
    DrawHook m_drawHook;
};
