/*
 * Plays a Direct3D 8 device without drawing: calls are recorded, checked against the device's
 * rules and kept as state that can be read back. Calls are recorded whether or not they are then
 * accepted, so the list shows refused ones too. Bindings are taken only from resources that share
 * this device's core. Cooperation moves from Ready to Lost by loseDevice(), to NotReset by
 * allowReset() and back to Ready by a successful reset(). The core's mutex is recursive, so
 * methods and callbacks may call the device again while it is held.
 */
#include "platform/d3d8/headless/d3dHeadlessDevice.h"

#include <algorithm>

#include "platform/d3d8/headless/d3dHeadlessBuffer.h"
#include "platform/d3d8/headless/d3dHeadlessTexture.h"

namespace
{
using Guard = std::lock_guard<std::recursive_mutex>;

// The highest slot accepted, whereas kStreams is a count: slot 511 and stream 15 are the last
// valid ones.
constexpr std::uint32_t kMaxTransformSlot = 511;
constexpr std::uint32_t kStreams = 16;

// Packs enums and signed integers into call arguments; -1 becomes 0xffffffff. Floats go through
// d3dFloatBits() instead, as this cast would drop their fraction.
std::uint32_t word(auto value)
{
    return static_cast<std::uint32_t>(value);
}


// Direct3D 8 doesn't allow dynamic usage in the managed pool, so that pair is refused for buffers
// and textures alike.
bool validUsage(std::uint32_t usage, d3dPool pool)
{
    return !((usage & d3dUsage::Dynamic) && pool == d3dPool::Managed);
}
} // namespace

d3dHeadlessDevice::d3dHeadlessDevice(std::shared_ptr<std::vector<d3dHeadlessAdapter>> adapters,
                                     const d3dHeadlessCreation& creation, d3dWindow focus)
    : m_core(std::make_shared<d3dHeadlessCore>()),
      m_adapters(std::move(adapters)),
      m_creation(creation),
      m_focus(focus),
      m_parameters(creation.parameters)
{
}

// Gives null for a null pointer and for a device of another implementation.
d3dHeadlessDevice* d3dHeadlessDevice::from(d3dDevice* device)
{
    return dynamic_cast<d3dHeadlessDevice*>(device);
}

void d3dHeadlessDevice::onReleased()
{
    Guard guard(m_core->mutex);
    forgetStates();
}

// Shared by release and reset(). The cursor, the counters, the draw hook and the error set by
// refuseResets() are left alone, so they carry over a reset.
void d3dHeadlessDevice::forgetStates()
{
    m_renderStates.clear();
    m_stageStates.clear();
    m_transforms.clear();
    for (d3dTexture*& texture : m_textures)
    {
        d3dRebind<d3dTexture>(texture, nullptr);
    }
    // The entries hold raw pointers, so each buffer has to be unbound before the map is cleared;
    // clearing alone would just drop the pointers.
    for (auto& [stream, source] : m_streams)
    {
        d3dRebind<d3dVertexBuffer>(source.buffer, nullptr);
    }
    m_streams.clear();
    d3dRebind<d3dIndexBuffer>(m_indices, nullptr);
    m_baseVertexIndex = 0;
    m_fvf = 0;
    m_viewport.reset();
    m_inScene = false;
}

d3dResult d3dHeadlessDevice::testCooperativeLevel()
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::TestCooperativeLevel});
    switch (m_cooperation)
    {
    case Cooperation::Ready:
        return d3dError::Ok;
    case Cooperation::Lost:
        return d3dError::DeviceLost;
    case Cooperation::NotReset:
        return d3dError::DeviceNotReset;
    }
    return d3dError::Ok;
}

// Every check comes before the first change to states or parameters, so a failed reset keeps both.
// It does change the cooperation, though: apart from the Lost case, a failure leaves even a Ready
// device in NotReset, and present() then fails until a reset succeeds.
d3dResult d3dHeadlessDevice::reset(d3dPresentParameters& parameters)
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::Reset});
    // A lost device stays lost here; allowReset() has to come first.
    if (m_cooperation == Cooperation::Lost)
    {
        return d3dError::DeviceLost;
    }
    // The requested error isn't used up by one attempt. It fails each reset that gets this far
    // until refuseResets() is given Ok.
    if (d3dFailed(m_resetError))
    {
        m_cooperation = Cooperation::NotReset;
        return m_resetError;
    }
    // Counted before forgetStates() runs, so the device's own bindings are still in place at this
    // point.
    if (m_core->liveResources(d3dPool::Default) != 0)
    {
        m_cooperation = Cooperation::NotReset;
        return d3dError::InvalidCall;
    }
    if (const d3dResult result = adapter().checkPresentation(m_creation.type, parameters); d3dFailed(result))
    {
        m_cooperation = Cooperation::NotReset;
        return result;
    }
    m_parameters = parameters;
    forgetStates();
    m_cooperation = Cooperation::Ready;
    ++m_resets;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::deviceCaps(d3dCaps& caps) const
{
    const d3dHeadlessDeviceModel* model = adapter().device(m_creation.type);
    if (!model)
    {
        return d3dError::InvalidCall;
    }
    caps = model->caps;
    // The model describes a kind of device, so the ordinal is replaced with that of the adapter
    // this device was created on.
    caps.adapterOrdinal = m_creation.adapter;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::backBufferDesc(std::uint32_t index, d3dSurfaceDesc& desc) const
{
    Guard guard(m_core->mutex);
    // A back buffer count of 0 is taken as 1, so index 0 is valid with either; a count of 2 allows
    // 0 and 1.
    if (index >= std::max(m_parameters.backBufferCount, 1u))
    {
        return d3dError::InvalidCall;
    }
    desc = {};
    desc.format = m_parameters.backBufferFormat;
    desc.type = d3dResourceType::Surface;
    desc.usage = d3dUsage::RenderTarget;
    desc.width = m_parameters.backBufferWidth;
    desc.height = m_parameters.backBufferHeight;
    // Size of the tightly packed pixels: 640 by 480 at 4 bytes each gives 1228800.
    desc.size = desc.width * desc.height * d3dFormatBytes(desc.format);
    return d3dError::Ok;
}

void d3dHeadlessDevice::setCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t flags)
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::SetCursorPosition, {word(x), word(y), flags}});
    m_cursor = {x, y};
}

d3dResult d3dHeadlessDevice::clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil)
{
    Guard guard(m_core->mutex);
    // Nothing is filled; the call is only recorded, with z as its bits. It is accepted inside and
    // outside a scene.
    record({d3dCallOp::Clear, {flags, colour, d3dFloatBits(z), stencil}});
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::beginScene()
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::BeginScene});
    // Scenes don't nest: a second begin is refused and leaves the first one open.
    if (m_inScene)
    {
        return d3dError::InvalidCall;
    }
    m_inScene = true;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::endScene()
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::EndScene});
    if (!m_inScene)
    {
        return d3dError::InvalidCall;
    }
    m_inScene = false;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::present()
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::Present});
    // Checked before the cooperation, so presenting inside an open scene gives InvalidCall even on
    // a lost device.
    if (m_inScene)
    {
        return d3dError::InvalidCall;
    }
    // Lost and NotReset both answer DeviceLost here; testCooperativeLevel() tells them apart.
    if (m_cooperation != Cooperation::Ready)
    {
        return d3dError::DeviceLost;
    }
    ++m_presents;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::setRenderState(d3dRenderState state, std::uint32_t value)
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::SetRenderState, {word(state), value}});
    // No state or value is refused. The map holds only what was set, which lets renderState() tell
    // a state set to 0 from one never set.
    m_renderStates[word(state)] = value;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::setTextureStageState(std::uint32_t stage, d3dStageState state, std::uint32_t value)
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::SetTextureStageState, {stage, word(state), value}});
    if (stage >= kTextureStages)
    {
        return d3dError::InvalidCall;
    }
    m_stageStates[{stage, word(state)}] = value;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::setTransform(d3dTransform slot, const d3dMatrix& matrix)
{
    Guard guard(m_core->mutex);
    // Only the slot goes into the call; the matrix itself is read back through transform().
    record({d3dCallOp::SetTransform, {word(slot)}});
    if (word(slot) > kMaxTransformSlot)
    {
        return d3dError::InvalidCall;
    }
    m_transforms[word(slot)] = matrix;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::setTexture(std::uint32_t stage, d3dTexture* texture)
{
    Guard guard(m_core->mutex);
    const d3dHeadlessResource* resource = d3dHeadlessResource::of(texture);
    record({d3dCallOp::SetTexture, {stage}, d3dHeadlessResource::serialOf(texture)});
    // A null texture is valid and clears the stage. Any other must be a headless resource made by
    // this device, since one from another device has a different core and lock.
    if (stage >= kTextureStages || (texture && (!resource || !resource->madeBy(*m_core))))
    {
        return d3dError::InvalidCall;
    }
    d3dRebind(m_textures[stage], texture);
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::setStreamSource(std::uint32_t stream, d3dVertexBuffer* buffer, std::uint32_t stride)
{
    Guard guard(m_core->mutex);
    const d3dHeadlessResource* resource = d3dHeadlessResource::of(buffer);
    record({d3dCallOp::SetStreamSource, {stream, stride}, d3dHeadlessResource::serialOf(buffer)});
    if (stream >= kStreams || (buffer && (!resource || !resource->madeBy(*m_core))))
    {
        return d3dError::InvalidCall;
    }
    // Looked up only after the checks, because indexing creates the entry: a refused call must not
    // leave one behind. A new entry starts with a null buffer, which is what d3dRebind() then
    // replaces.
    Stream& source = m_streams[stream];
    d3dRebind(source.buffer, buffer);
    source.stride = stride;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::setIndices(d3dIndexBuffer* buffer, std::uint32_t baseVertexIndex)
{
    Guard guard(m_core->mutex);
    const d3dHeadlessResource* resource = d3dHeadlessResource::of(buffer);
    record({d3dCallOp::SetIndices, {baseVertexIndex}, d3dHeadlessResource::serialOf(buffer)});
    if (buffer && (!resource || !resource->madeBy(*m_core)))
    {
        return d3dError::InvalidCall;
    }
    // The buffer and its base index change together, so a refused call leaves the earlier pair
    // intact.
    d3dRebind(m_indices, buffer);
    m_baseVertexIndex = baseVertexIndex;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::setVertexShader(std::uint32_t fvf)
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::SetVertexShader, {fvf}});
    m_fvf = fvf;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::setViewport(const d3dViewport& viewport)
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::SetViewport,
            {viewport.x, viewport.y, viewport.width, viewport.height, d3dFloatBits(viewport.minZ),
             d3dFloatBits(viewport.maxZ)}});
    m_viewport = viewport;
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::validateDevice(std::uint32_t& passes)
{
    Guard guard(m_core->mutex);
    record({d3dCallOp::ValidateDevice});
    // Set before the validator runs, so one pass is the answer when there is no validator or it
    // leaves the count alone.
    passes = 1;
    // The validator is taken from the current machine at each call, so replacing it there affects
    // devices that already exist. It runs with the lock held.
    const auto& validator = d3dHeadlessMachine::current().validator;
    return validator ? validator(*this, passes) : d3dError::Ok;
}

// Common end of both draw calls, which take the lock before coming here. A draw needs an open
// scene and a buffer on stream 0, and an indexed one also needs an index buffer. A refused draw is
// recorded but neither counted nor passed to the hook.
d3dResult d3dHeadlessDevice::draw(const d3dCall& call)
{
    record(call);
    const bool indexed = call.op == d3dCallOp::DrawIndexedPrimitive;
    if (!m_inScene || !streamSource(0).buffer || (indexed && !m_indices))
    {
        return d3dError::InvalidCall;
    }
    ++m_draws;
    // The hook runs under the lock, after the count has gone up, so drawCount() read inside it
    // includes this draw.
    if (m_drawHook)
    {
        m_drawHook(*this, call);
    }
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::drawPrimitive(d3dPrimitive type, std::uint32_t startVertex,
                                           std::uint32_t primitiveCount)
{
    Guard guard(m_core->mutex);
    return draw({d3dCallOp::DrawPrimitive, {word(type), startVertex, primitiveCount}});
}

d3dResult d3dHeadlessDevice::drawIndexedPrimitive(d3dPrimitive type, std::uint32_t minIndex,
                                                  std::uint32_t vertexCount, std::uint32_t startIndex,
                                                  std::uint32_t primitiveCount)
{
    Guard guard(m_core->mutex);
    return draw({d3dCallOp::DrawIndexedPrimitive,
                 {word(type), minIndex, vertexCount, startIndex, primitiveCount}});
}

d3dResult d3dHeadlessDevice::createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                                d3dPool pool, d3dRef<d3dVertexBuffer>& buffer)
{
    Guard guard(m_core->mutex);
    // Emptied first, so a refused creation never leaves the caller with an earlier buffer.
    buffer.reset();
    if (length == 0 || !validUsage(usage, pool))
    {
        // Nothing was made, so this record carries no serial. An accepted creation is recorded
        // only after construction, when its serial is known.
        record({d3dCallOp::CreateVertexBuffer, {length, usage, fvf, word(pool)}});
        return d3dError::InvalidCall;
    }
    // Format and type keep the defaults of d3dBufferDesc here; createIndexBuffer() has to set
    // both.
    d3dBufferDesc desc;
    desc.usage = usage;
    desc.pool = pool;
    desc.size = length;
    desc.fvf = fvf;
    auto* made = new d3dHeadlessVertexBuffer(m_core, desc);
    record({d3dCallOp::CreateVertexBuffer, {length, usage, fvf, word(pool)}, made->serial()});
    buffer = d3dRef<d3dVertexBuffer>::adopt(made);
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::createIndexBuffer(std::uint32_t length, std::uint32_t usage, d3dFormat format,
                                               d3dPool pool, d3dRef<d3dIndexBuffer>& buffer)
{
    Guard guard(m_core->mutex);
    buffer.reset();
    // Indices are 16 or 32 bits wide; any other format is refused before anything is made.
    const bool indexFormat = format == d3dFormat::Index16 || format == d3dFormat::Index32;
    if (length == 0 || !indexFormat || !validUsage(usage, pool))
    {
        record({d3dCallOp::CreateIndexBuffer, {length, usage, word(format), word(pool)}});
        return d3dError::InvalidCall;
    }
    d3dBufferDesc desc;
    desc.format = format;
    desc.type = d3dResourceType::IndexBuffer;
    desc.usage = usage;
    desc.pool = pool;
    desc.size = length;
    auto* made = new d3dHeadlessIndexBuffer(m_core, desc);
    record({d3dCallOp::CreateIndexBuffer, {length, usage, word(format), word(pool)}, made->serial()});
    buffer = d3dRef<d3dIndexBuffer>::adopt(made);
    return d3dError::Ok;
}

d3dResult d3dHeadlessDevice::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                           std::uint32_t usage, d3dFormat format, d3dPool pool,
                                           d3dRef<d3dTexture>& texture)
{
    Guard guard(m_core->mutex);
    texture.reset();
    const d3dHeadlessDeviceModel* model = adapter().device(m_creation.type);
    const d3dCall call{d3dCallOp::CreateTexture, {width, height, levels, usage, word(format), word(pool)}};
    // The test for a model comes before its limits are read, and it also covers model->samples()
    // below, which is reached only when sizeOk is true. A level count of 0 passes.
    const bool sizeOk = width > 0 && height > 0 && model && width <= model->caps.maxTextureWidth &&
                        height <= model->caps.maxTextureHeight &&
                        levels <= d3dHeadlessTexture::fullChain(width, height);
    if (!sizeOk || !model->samples(format) || !validUsage(usage, pool))
    {
        record(call);
        return d3dError::InvalidCall;
    }
    auto* made = new d3dHeadlessTexture(m_core, width, height, levels, usage, format, pool);
    // The prepared call is const and has no object, as the refused path needs it; the accepted
    // path records a copy that carries the new serial.
    d3dCall madeCall = call;
    madeCall.object = made->serial();
    record(madeCall);
    texture = d3dRef<d3dTexture>::adopt(made);
    return d3dError::Ok;
}

std::optional<std::uint32_t> d3dHeadlessDevice::renderState(d3dRenderState state) const
{
    Guard guard(m_core->mutex);
    const auto found = m_renderStates.find(word(state));
    return found == m_renderStates.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::uint32_t> d3dHeadlessDevice::stageState(std::uint32_t stage, d3dStageState state) const
{
    Guard guard(m_core->mutex);
    const auto found = m_stageStates.find({stage, word(state)});
    return found == m_stageStates.end() ? std::nullopt : std::optional(found->second);
}

std::optional<d3dMatrix> d3dHeadlessDevice::transform(d3dTransform slot) const
{
    Guard guard(m_core->mutex);
    const auto found = m_transforms.find(word(slot));
    return found == m_transforms.end() ? std::nullopt : std::optional(found->second);
}

d3dTexture* d3dHeadlessDevice::texture(std::uint32_t stage) const
{
    Guard guard(m_core->mutex);
    // A stage out of range gives null, the same answer as a stage with nothing bound.
    return stage < kTextureStages ? m_textures[stage] : nullptr;
}

d3dHeadlessDevice::Stream d3dHeadlessDevice::streamSource(std::uint32_t stream) const
{
    Guard guard(m_core->mutex);
    // Uses find, as indexing would add an entry. A stream never set reads as a null buffer with
    // stride 0, which is how draw() notices that stream 0 is missing.
    const auto found = m_streams.find(stream);
    return found == m_streams.end() ? Stream{} : found->second;
}

std::uint32_t d3dHeadlessDevice::liveResources(d3dPool pool) const
{
    Guard guard(m_core->mutex);
    return m_core->liveResources(pool);
}

void d3dHeadlessDevice::startRecording()
{
    Guard guard(m_core->mutex);
    m_core->startRecording();
}

void d3dHeadlessDevice::stopRecording()
{
    Guard guard(m_core->mutex);
    m_core->stopRecording();
}

void d3dHeadlessDevice::clearCalls()
{
    Guard guard(m_core->mutex);
    m_core->clearCalls();
}

// Formats the calls under the lock into strings of their own, so the result outlasts clearCalls()
// and later recording.
std::vector<std::string> d3dHeadlessDevice::callTexts() const
{
    Guard guard(m_core->mutex);
    std::vector<std::string> texts;
    for (const d3dCall& call : m_core->calls())
    {
        texts.push_back(call.text());
    }
    return texts;
}

// Counts what is in the recorded list, refused calls included, so the number of draws found here
// can be higher than drawCount().
std::size_t d3dHeadlessDevice::countCalls(d3dCallOp op) const
{
    Guard guard(m_core->mutex);
    const auto& calls = m_core->calls();
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [op](const d3dCall& call) { return call.op == op; }));
}

// Only the cooperation changes: states and bindings stay readable, and draws are still accepted.
// The loss shows in testCooperativeLevel(), present() and reset().
void d3dHeadlessDevice::loseDevice()
{
    Guard guard(m_core->mutex);
    m_cooperation = Cooperation::Lost;
}

void d3dHeadlessDevice::allowReset()
{
    Guard guard(m_core->mutex);
    // Acts only on a lost device; a Ready one must not be pushed into NotReset by a stray call.
    if (m_cooperation == Cooperation::Lost)
    {
        m_cooperation = Cooperation::NotReset;
    }
}

// Takes effect at the next reset(); the present cooperation isn't touched.
void d3dHeadlessDevice::refuseResets(d3dResult error)
{
    Guard guard(m_core->mutex);
    m_resetError = error;
}
