/*
 * Pins down how the headless device behaves: state keeping, call recording, scenes, loss and
 * reset, resource ownership, lock rules and the trace file. The fixture gives each test a standard
 * machine and a windowed hardware device. Tests drive the device through its public interface and
 * look at the effect through a second pointer to the same object as its concrete class. The
 * machine is global, so it is restored both before and after each test; the trace fixture reuses
 * this setup with an environment variable set around it.
 */
#include "platform/d3d8/headless/d3dHeadlessDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/d3d8/d3dSystem.h"
#include "platform/d3d8/headless/d3dHeadlessBuffer.h"
#include "platform/d3d8/headless/d3dHeadlessCore.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/d3d8/headless/d3dHeadlessTexture.h"

namespace
{
// A windowed hardware device on the standard machine.
class HeadlessDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the system is made, because the system copies the adapters at that moment
        // and a later restore would not reach it.
        d3dHeadlessMachine::restoreStandard();
        d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
        parameters.backBufferWidth = 640;
        parameters.backBufferHeight = 480;
        // The standard desktop format; in a window any other format would be refused as an invalid
        // call.
        parameters.backBufferFormat = d3dFormat::X8R8G8B8;
        parameters.backBufferCount = 1;
        parameters.windowed = true;
        parameters.enableAutoDepthStencil = true;
        parameters.autoDepthStencilFormat = d3dFormat::D16;
        // A fatal failure here makes gtest skip the test body, so tests may use the device without
        // a null check. Hardware processing is accepted because the standard hardware model has
        // the transform-and-light cap, and the creation checks ignore the multithreaded flag.
        ASSERT_EQ(system->createDevice(0, d3dDeviceType::Hardware, d3dWindow::None,
                                       d3dCreate::HardwareVertexProcessing | d3dCreate::Multithreaded, parameters,
                                       device),
                  d3dError::Ok);
        headless = d3dHeadlessDevice::from(device.get());
        ASSERT_NE(headless, nullptr);
    }
    void TearDown() override { d3dHeadlessMachine::restoreStandard(); }

    // The default of 96 bytes holds four vertices at the 24-byte stride used by the tests.
    d3dRef<d3dVertexBuffer> vertexBuffer(std::uint32_t usage, d3dPool pool, std::uint32_t size = 96)
    {
        d3dRef<d3dVertexBuffer> buffer;
        // Expectations rather than assertions, because a gtest assertion returns without a value
        // and cannot stand in a function that returns one.
        EXPECT_EQ(device->createVertexBuffer(size, usage, 0, pool, buffer), d3dError::Ok);
        return buffer;
    }

    d3dRef<d3dTexture> texture(d3dPool pool, std::uint32_t usage = 0)
    {
        d3dRef<d3dTexture> made;
        EXPECT_EQ(device->createTexture(8, 8, 1, usage, d3dFormat::A8R8G8B8, pool, made), d3dError::Ok);
        return made;
    }

    static void fill(d3dBuffer& buffer, std::uint8_t value)
    {
        std::uint8_t* data = nullptr;
        // Offset 0 with size 0 locks the whole buffer, so the full size from the description may
        // be written below.
        ASSERT_EQ(buffer.lock(0, 0, data, 0), d3dError::Ok);
        d3dBufferDesc desc;
        buffer.describe(desc);
        std::memset(data, value, desc.size);
        ASSERT_EQ(buffer.unlock(), d3dError::Ok);
    }

    d3dPresentParameters parameters;
    d3dRef<d3dDevice> device;
    // Borrowed from the device reference above: it owns nothing and must not be used once the
    // device has been freed.
    d3dHeadlessDevice* headless = nullptr;
};

TEST_F(HeadlessDevice, KeepsEveryStateItIsGiven)
{
    d3dRef<d3dTexture> tex = texture(d3dPool::Managed);
    d3dRef<d3dVertexBuffer> vb = vertexBuffer(d3dUsage::WriteOnly, d3dPool::Managed);
    d3dRef<d3dIndexBuffer> ib;
    ASSERT_EQ(device->createIndexBuffer(64, 0, d3dFormat::Index16, d3dPool::Managed, ib), d3dError::Ok);
    d3dMatrix world = d3dMatrix::identity();
    world.m[3][0] = 5.0f;
    const d3dViewport view{10, 20, 300, 200, 0.25f, 0.75f};

    // A state that was never set reads as empty, not as some default. That keeps "not set" apart
    // from "set to False", which is what the same query must give after the call below.
    EXPECT_FALSE(headless->renderState(d3dRenderState::Lighting));
    device->setRenderState(d3dRenderState::Lighting, d3dValue::False);
    device->setTextureStageState(3, d3dStageState::ColourOp, d3dTextureOp::Modulate);
    device->setTransform(d3dWorldMatrix(0), world);
    device->setTexture(2, tex.get());
    device->setStreamSource(0, vb.get(), 24);
    device->setIndices(ib.get(), 7);
    device->setVertexShader(0x142);
    device->setViewport(view);

    EXPECT_EQ(headless->renderState(d3dRenderState::Lighting), d3dValue::False);
    EXPECT_EQ(headless->stageState(3, d3dStageState::ColourOp), d3dTextureOp::Modulate);
    // Only stage 3 was set, so stage 0 must still be empty: the stages are kept apart.
    EXPECT_FALSE(headless->stageState(0, d3dStageState::ColourOp));
    ASSERT_TRUE(headless->transform(d3dTransform::World));
    EXPECT_EQ(headless->transform(d3dTransform::World)->m[3][0], 5.0f);
    EXPECT_EQ(headless->texture(2), tex.get());
    EXPECT_EQ(headless->texture(1), nullptr);
    EXPECT_EQ(headless->streamSource(0).buffer, vb.get());
    EXPECT_EQ(headless->streamSource(0).stride, 24u);
    EXPECT_EQ(headless->indices(), ib.get());
    EXPECT_EQ(headless->baseVertexIndex(), 7u);
    EXPECT_EQ(headless->vertexShader(), 0x142u);
    ASSERT_TRUE(headless->viewport());
    const d3dViewport kept = *headless->viewport();
    // Compares all members at once, and so requires the floats to come back bit for bit.
    EXPECT_EQ(std::memcmp(&kept, &view, sizeof view), 0);

    // Direct3D 8 has eight texture stages, 0 to 7, so 8 is the first index out of range. It is
    // refused even when the texture is null.
    EXPECT_EQ(device->setTextureStageState(8, d3dStageState::ColourOp, 1), d3dError::InvalidCall);
    EXPECT_EQ(device->setTexture(8, nullptr), d3dError::InvalidCall);
}

TEST_F(HeadlessDevice, RecordsCallsOnlyWhenAskedAndInOrder)
{
    d3dRef<d3dTexture> tex = texture(d3dPool::Managed);
    // Made before recording starts, so it must not show up; the same holds for the call after
    // stopRecording.
    device->setRenderState(d3dRenderState::ZEnable, d3dZBuffer::On);
    EXPECT_TRUE(headless->calls().empty());

    headless->startRecording();
    device->setRenderState(d3dRenderState::ZEnable, d3dZBuffer::Off);
    device->setTexture(0, tex.get());
    device->setTexture(1, nullptr);
    device->setViewport({0, 0, 640, 480, 0.0f, 1.0f});
    device->clear(d3dClear::Target | d3dClear::ZBuffer, 0xFF000000, 1.0f, 0);
    device->setVertexShader(0x142);
    headless->stopRecording();
    device->setRenderState(d3dRenderState::ZEnable, d3dZBuffer::On);

    // A texture is written as its serial number. The number depends on what was created earlier,
    // so it is asked for here and not written out.
    const std::string texture = "#" + std::to_string(d3dHeadlessResource::serialOf(tex.get()));
    // States and indices appear in decimal, flags, colours and the shader handle in hexadecimal.
    // Target and ZBuffer together give 0x3, and whole floats print without a decimal point.
    const std::vector<std::string> expected = {
        "SetRenderState(7, 0)",
        "SetTexture(0, " + texture + ")",
        "SetTexture(1, null)",
        "SetViewport(0, 0, 640, 480, 0, 1)",
        "Clear(0x3, 0xff000000, 1, 0)",
        "SetVertexShader(0x142)",
    };
    EXPECT_EQ(headless->callTexts(), expected);
    // Clearing a stage with null counts as a SetTexture call too.
    EXPECT_EQ(headless->countCalls(d3dCallOp::SetTexture), 2u);

    // A new recording begins empty; the six calls of the first one are dropped.
    headless->startRecording();
    EXPECT_TRUE(headless->calls().empty());
}

TEST_F(HeadlessDevice, DrawsOnlyInsideAScene)
{
    d3dRef<d3dVertexBuffer> vb = vertexBuffer(0, d3dPool::Managed);
    d3dRef<d3dIndexBuffer> ib;
    ASSERT_EQ(device->createIndexBuffer(64, 0, d3dFormat::Index16, d3dPool::Managed, ib), d3dError::Ok);

    // Refused because no scene has begun, before any stream is set.
    EXPECT_EQ(device->drawPrimitive(d3dPrimitive::TriangleList, 0, 1), d3dError::InvalidCall);
    EXPECT_EQ(device->endScene(), d3dError::InvalidCall);
    ASSERT_EQ(device->beginScene(), d3dError::Ok);
    EXPECT_EQ(device->beginScene(), d3dError::InvalidCall);
    EXPECT_EQ(device->drawPrimitive(d3dPrimitive::TriangleList, 0, 1), d3dError::InvalidCall); // no stream
    device->setStreamSource(0, vb.get(), 24);
    // The stream is set by now but the indices are not, which an indexed draw needs as well.
    EXPECT_EQ(device->drawIndexedPrimitive(d3dPrimitive::TriangleList, 0, 3, 0, 1), d3dError::InvalidCall);

    std::vector<std::uint32_t> blendAtDraw;
    // The hook captures a local vector by reference, so it must be removed before the vector goes.
    // It expects only a plain draw, and for that reason also has to be gone before the indexed
    // draw below.
    headless->setDrawHook([&](const d3dHeadlessDevice& d, const d3dCall& call) {
        EXPECT_EQ(call.op, d3dCallOp::DrawPrimitive);
        // 99 stands for a state that was never set and would show up in the comparison at the end.
        blendAtDraw.push_back(d.renderState(d3dRenderState::AlphaBlendEnable).value_or(99));
    });
    // Set before the draw, so the hook must find it in place while the draw is being made.
    device->setRenderState(d3dRenderState::AlphaBlendEnable, d3dValue::True);
    EXPECT_EQ(device->drawPrimitive(d3dPrimitive::TriangleList, 0, 1), d3dError::Ok);
    device->setIndices(ib.get(), 0);
    headless->setDrawHook(nullptr);
    EXPECT_EQ(device->drawIndexedPrimitive(d3dPrimitive::TriangleList, 0, 3, 0, 1), d3dError::Ok);
    EXPECT_EQ(device->present(), d3dError::InvalidCall); // still in the scene
    ASSERT_EQ(device->endScene(), d3dError::Ok);
    EXPECT_EQ(device->present(), d3dError::Ok);

    EXPECT_EQ(blendAtDraw, std::vector<std::uint32_t>{d3dValue::True});
    // Three draws were refused and two accepted; only the accepted ones count. The present refused
    // inside the scene is left out of its count in the same way.
    EXPECT_EQ(headless->drawCount(), 2u);
    EXPECT_EQ(headless->presentCount(), 1u);
}

TEST_F(HeadlessDevice, LostDeviceResetsOnlyOnceDefaultPoolResourcesAreReleased)
{
    // One buffer in each pool: the default-pool one must hold up a reset, the managed one must
    // come through it with its bytes.
    d3dRef<d3dVertexBuffer> dynamic = vertexBuffer(d3dUsage::Dynamic | d3dUsage::WriteOnly, d3dPool::Default);
    d3dRef<d3dVertexBuffer> managed = vertexBuffer(0, d3dPool::Managed);
    fill(*managed, 0x5A);
    device->setStreamSource(0, dynamic.get(), 24);
    device->setRenderState(d3dRenderState::Lighting, d3dValue::False);

    EXPECT_EQ(device->testCooperativeLevel(), d3dError::Ok);
    headless->loseDevice();
    EXPECT_EQ(device->testCooperativeLevel(), d3dError::DeviceLost);
    EXPECT_EQ(device->present(), d3dError::DeviceLost);
    // While the device is lost a reset fails for that reason alone, whatever resources are held.
    EXPECT_EQ(device->reset(parameters), d3dError::DeviceLost);

    headless->allowReset();
    EXPECT_EQ(device->testCooperativeLevel(), d3dError::DeviceNotReset);
    // Only the dynamic buffer counts here; the managed buffer is counted under its own pool and
    // does not stand in the way.
    EXPECT_EQ(headless->liveResources(d3dPool::Default), 1u);
    EXPECT_EQ(device->reset(parameters), d3dError::InvalidCall);

    // Still bound, but released by the program: a reset no longer waits for it.
    dynamic.reset();
    EXPECT_EQ(headless->liveResources(d3dPool::Default), 0u);
    // Makes the next resets fail although nothing blocks them any more. The device must then stay
    // in the not-reset state, so that the program can try again.
    headless->refuseResets(d3dError::OutOfVideoMemory);
    EXPECT_EQ(device->reset(parameters), d3dError::OutOfVideoMemory);
    EXPECT_EQ(device->testCooperativeLevel(), d3dError::DeviceNotReset);
    // Setting Ok lifts the refusal.
    headless->refuseResets(d3dError::Ok);
    ASSERT_EQ(device->reset(parameters), d3dError::Ok);

    EXPECT_EQ(device->testCooperativeLevel(), d3dError::Ok);
    // The three failed attempts are not counted.
    EXPECT_EQ(headless->resetCount(), 1u);
    // A reset forgets the states and bindings, so the program has to set them again. The lighting
    // state is empty, not False as it was set before.
    EXPECT_FALSE(headless->renderState(d3dRenderState::Lighting));
    EXPECT_EQ(headless->streamSource(0).buffer, nullptr);
    auto* kept = dynamic_cast<d3dHeadlessVertexBuffer*>(managed.get());
    ASSERT_NE(kept, nullptr);
    // The contents of the managed buffer survive both the loss and the reset.
    EXPECT_EQ(kept->bytes(), std::vector<std::uint8_t>(96, 0x5A));
    EXPECT_EQ(headless->liveResources(d3dPool::Managed), 1u);
}

// Resets a device that was never lost, so only the presentation parameters decide the outcome.
TEST_F(HeadlessDevice, ResetChecksTheNewPresentation)
{
    d3dPresentParameters full = parameters;
    full.windowed = false;
    // Allowed although the desktop is X8R8G8B8: full screen needs a listed mode, not the desktop's
    // format.
    full.backBufferFormat = d3dFormat::R5G6B5;
    // 1600x1200 is not among the four standard sizes, while 800x600 below is listed in R5G6B5.
    full.backBufferWidth = 1600;
    full.backBufferHeight = 1200;
    EXPECT_EQ(device->reset(full), d3dError::InvalidCall);
    full.backBufferWidth = 800;
    full.backBufferHeight = 600;
    ASSERT_EQ(device->reset(full), d3dError::Ok);
    EXPECT_FALSE(headless->presentParameters().windowed);
    EXPECT_EQ(headless->presentParameters().backBufferWidth, 800u);
}

TEST_F(HeadlessDevice, BoundResourceOutlivesTheProgramsReference)
{
    d3dRef<d3dTexture> tex = texture(d3dPool::Managed);
    // A plain pointer adds no reference, so after the reset below the device is the only holder.
    d3dTexture* raw = tex.get();
    device->setTexture(0, raw);
    tex.reset();
    // The live count follows the program's references and not the object's lifetime: it drops to 0
    // while the bound texture still exists.
    EXPECT_EQ(headless->liveResources(d3dPool::Managed), 0u);
    // The device still holds it: it answers (AddressSanitizer would see a freed object).
    EXPECT_EQ(headless->texture(0)->levelCount(), 1u);
    device->setTexture(0, nullptr); // the last holder lets go: freed here
    EXPECT_EQ(headless->texture(0), nullptr);

    // A device released with resources bound frees them (LeakSanitizer checks).
    d3dRef<d3dVertexBuffer> vb = vertexBuffer(0, d3dPool::Managed);
    device->setStreamSource(0, vb.get(), 12);
    vb.reset();
    // The headless pointer dangles from here on, so nothing may be asked of it after this line.
    device.reset();
}

TEST_F(HeadlessDevice, ResourcesOfAnotherDeviceAreRefused)
{
    d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
    d3dRef<d3dDevice> other;
    // A second device on a system of its own, of the reference type and with software processing,
    // which needs no hardware cap.
    ASSERT_EQ(system->createDevice(0, d3dDeviceType::Reference, d3dWindow::None, d3dCreate::SoftwareVertexProcessing,
                                   parameters, other),
              d3dError::Ok);
    d3dRef<d3dTexture> foreign;
    ASSERT_EQ(other->createTexture(4, 4, 1, 0, d3dFormat::A8R8G8B8, d3dPool::Managed, foreign), d3dError::Ok);
    EXPECT_EQ(device->setTexture(0, foreign.get()), d3dError::InvalidCall);
    // The refused call leaves the stage as it was, which here means empty.
    EXPECT_EQ(headless->texture(0), nullptr);
}

TEST_F(HeadlessDevice, ValidationAnswersAsTheMachineSays)
{
    // Starts at 0, so the 1 expected below must have been written by the call.
    std::uint32_t passes = 0;
    EXPECT_EQ(device->validateDevice(passes), d3dError::Ok);
    EXPECT_EQ(passes, 1u);

    // Set after the device was made and still obeyed, because the hook is read at each validation.
    // Restoring the machine in TearDown removes it again.
    d3dHeadlessMachine::current().validator = [](const d3dHeadlessDevice& d, std::uint32_t& p) {
        p = 0;
        // Stage 1 has no colour operation at first. An empty optional never equals a value, so the
        // first validation passes; once Add is set, the same hook refuses.
        return d.stageState(1, d3dStageState::ColourOp) == d3dTextureOp::Add ? d3dError::UnsupportedColourOperation
                                                                            : d3dError::Ok;
    };
    EXPECT_EQ(device->validateDevice(passes), d3dError::Ok);
    device->setTextureStageState(1, d3dStageState::ColourOp, d3dTextureOp::Add);
    EXPECT_EQ(device->validateDevice(passes), d3dError::UnsupportedColourOperation);
    EXPECT_EQ(passes, 0u);
}

TEST_F(HeadlessDevice, BufferLocksFollowTheInterfaceRules)
{
    d3dRef<d3dVertexBuffer> dynamic = vertexBuffer(d3dUsage::Dynamic | d3dUsage::WriteOnly, d3dPool::Default);
    d3dRef<d3dVertexBuffer> fixed = vertexBuffer(d3dUsage::WriteOnly, d3dPool::Managed);
    std::uint8_t* data = nullptr;
    struct Case
    {
        const char* name;
        d3dBuffer* buffer;
        std::uint32_t offset;
        std::uint32_t size;
        std::uint32_t flags;
        d3dResult expected;
    };
    // Both buffers hold 96 bytes: 48 + 48 ends exactly at the end and passes, 48 + 49 = 97 is one
    // byte too many. Offset 97 fails even with size 0, so the whole-buffer meaning does not get
    // round the range check.
    const Case cases[] = {
        {"whole buffer by size 0", fixed.get(), 0, 0, 0, d3dError::Ok},
        {"exactly to the end", fixed.get(), 48, 48, 0, d3dError::Ok},
        {"past the end", fixed.get(), 48, 49, 0, d3dError::InvalidCall},
        {"offset past the end", fixed.get(), 97, 0, 0, d3dError::InvalidCall},
        {"discard on a static buffer", fixed.get(), 0, 24, d3dLock::Discard, d3dError::InvalidCall},
        {"no-overwrite on a static buffer", fixed.get(), 0, 24, d3dLock::NoOverwrite, d3dError::InvalidCall},
        {"discard on a dynamic buffer", dynamic.get(), 0, 24, d3dLock::Discard, d3dError::Ok},
        {"no-overwrite on a dynamic buffer", dynamic.get(), 24, 24, d3dLock::NoOverwrite, d3dError::Ok},
        {"both at once", dynamic.get(), 0, 24, d3dLock::Discard | d3dLock::NoOverwrite, d3dError::InvalidCall},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.buffer->lock(c.offset, c.size, data, c.flags), c.expected);
        // The pointer is shared by all rows, so a refused lock must clear what an earlier row left
        // in it.
        EXPECT_EQ(data != nullptr, c.expected == d3dError::Ok);
        // Unlocking after a refused lock must fail too. After a good one it frees the buffer, so
        // the next row starts unlocked.
        EXPECT_EQ(c.buffer->unlock(), c.expected == d3dError::Ok ? d3dError::Ok : d3dError::InvalidCall);
    }

    ASSERT_EQ(fixed->lock(0, 24, data, 0), d3dError::Ok);
    // A buffer takes one lock at a time. The refused second lock must not disturb the first, which
    // still unlocks normally.
    EXPECT_EQ(fixed->lock(0, 24, data, 0), d3dError::InvalidCall);
    EXPECT_EQ(fixed->unlock(), d3dError::Ok);

    // Dynamic usage and the managed pool exclude each other, so creation itself fails.
    d3dRef<d3dVertexBuffer> managedDynamic;
    EXPECT_EQ(device->createVertexBuffer(96, d3dUsage::Dynamic, 0, d3dPool::Managed, managedDynamic),
              d3dError::InvalidCall);
}

TEST_F(HeadlessDevice, DiscardGivesFreshBytesAndNoOverwriteKeepsThem)
{
    d3dRef<d3dVertexBuffer> vb = vertexBuffer(d3dUsage::Dynamic | d3dUsage::WriteOnly, d3dPool::Default);
    auto* buffer = dynamic_cast<d3dHeadlessVertexBuffer*>(vb.get());
    ASSERT_NE(buffer, nullptr);
    std::uint8_t* data = nullptr;

    // Writes the first half after a discard; the second half follows under no-overwrite, which
    // promises to leave earlier bytes alone.
    ASSERT_EQ(vb->lock(0, 48, data, d3dLock::Discard), d3dError::Ok);
    std::memset(data, 1, 48);
    vb->unlock();
    ASSERT_EQ(vb->lock(48, 48, data, d3dLock::NoOverwrite), d3dError::Ok);
    std::memset(data, 2, 48);
    vb->unlock();
    // The first and last byte show that both halves are present after the second lock.
    EXPECT_EQ(buffer->bytes()[0], 1);
    EXPECT_EQ(buffer->bytes()[95], 2);
    EXPECT_EQ(buffer->lastLockOffset(), 48u);
    EXPECT_EQ(buffer->lastLockFlags(), d3dLock::NoOverwrite);

    // Only 24 bytes are locked, yet the discard covers all 96. Nothing is written here, so the
    // whole buffer must read as the fill byte, and code that relied on old contents after a
    // discard would be found out.
    ASSERT_EQ(vb->lock(0, 24, data, d3dLock::Discard), d3dError::Ok);
    vb->unlock();
    EXPECT_EQ(buffer->bytes(), std::vector<std::uint8_t>(96, d3dHeadlessVertexBuffer::kDiscardedByte));
    // The first and third locks discarded, the second did not.
    EXPECT_EQ(buffer->discardCount(), 2u);
    EXPECT_EQ(buffer->lockCount(), 3u);
}

TEST_F(HeadlessDevice, TexturesHoldEveryMipLevel)
{
    d3dRef<d3dTexture> tex;
    // Level count 0 asks for the full chain: 256, 128, 64, 32, 16, 8, 4, 2, 1.
    ASSERT_EQ(device->createTexture(256, 64, 0, 0, d3dFormat::R5G6B5, d3dPool::Managed, tex), d3dError::Ok);
    ASSERT_EQ(tex->levelCount(), 9u); // 256 down to 1
    d3dSurfaceDesc desc;
    // Level 2 halves each side twice: 256 becomes 64 and 64 becomes 16.
    ASSERT_EQ(tex->levelDesc(2, desc), d3dError::Ok);
    EXPECT_EQ(desc.width, 64u);
    EXPECT_EQ(desc.height, 16u);
    // The height reached 1 at level 6 and stays there while the width goes on halving.
    ASSERT_EQ(tex->levelDesc(8, desc), d3dError::Ok);
    EXPECT_EQ(desc.width, 1u);
    EXPECT_EQ(desc.height, 1u);
    EXPECT_EQ(tex->levelDesc(9, desc), d3dError::InvalidCall);

    d3dLockedRect rect;
    ASSERT_EQ(tex->lockRect(1, rect, 0), d3dError::Ok);
    // Level 1 is 128 pixels wide at 2 bytes each.
    EXPECT_EQ(rect.pitch, 256);
    // Row 31 begins at byte 7936, and 255 more gives 8191, the last of the 8192 bytes.
    rect.bits[rect.pitch * 31 + 255] = 0x7E; // last byte of a 128x32 level
    // The refused lock clears rect, so its pointer cannot be used after this line, although the
    // level is still locked.
    EXPECT_EQ(tex->lockRect(1, rect, 0), d3dError::InvalidCall);
    EXPECT_EQ(tex->unlockRect(1), d3dError::Ok);
    EXPECT_EQ(tex->unlockRect(1), d3dError::InvalidCall);
    auto* headlessTex = dynamic_cast<d3dHeadlessTexture*>(tex.get());
    // Reads the stored bytes directly, without a lock.
    EXPECT_EQ(headlessTex->levelBytes(1).back(), 0x7E);
}

TEST_F(HeadlessDevice, TextureCreationAndLockingRefuseWhatADeviceRefuses)
{
    d3dRef<d3dTexture> tex;
    // R8G8B8 is not among the texture formats of the standard model.
    EXPECT_EQ(device->createTexture(8, 8, 1, 0, d3dFormat::R8G8B8, d3dPool::Managed, tex), d3dError::InvalidCall);
    // Twice the standard maximum width of 2048.
    EXPECT_EQ(device->createTexture(4096, 8, 1, 0, d3dFormat::A8R8G8B8, d3dPool::Managed, tex),
              d3dError::InvalidCall);
    // An 8x8 texture has four levels (8, 4, 2, 1), so a fifth cannot exist.
    EXPECT_EQ(device->createTexture(8, 8, 5, 0, d3dFormat::A8R8G8B8, d3dPool::Managed, tex), d3dError::InvalidCall);
    EXPECT_EQ(device->createTexture(0, 8, 1, 0, d3dFormat::A8R8G8B8, d3dPool::Managed, tex), d3dError::InvalidCall);

    d3dLockedRect rect;
    // In the default pool without dynamic usage: it can be created but not locked.
    d3dRef<d3dTexture> deviceOnly = texture(d3dPool::Default);
    EXPECT_EQ(deviceOnly->lockRect(0, rect, 0), d3dError::InvalidCall);
    d3dRef<d3dTexture> dynamic = texture(d3dPool::Default, d3dUsage::Dynamic);
    EXPECT_EQ(dynamic->lockRect(0, rect, d3dLock::Discard), d3dError::Ok);
    EXPECT_EQ(dynamic->unlockRect(0), d3dError::Ok);
}

TEST_F(HeadlessDevice, AnotherThreadMayFillATextureWhileTheDeviceIsUsed)
{
    d3dRef<d3dTexture> tex = texture(d3dPool::Managed);
    // The thread uses the texture through a reference to the local variable, so it must be joined
    // before the test ends.
    std::thread video([&] {
        for (int frame = 0; frame < 200; ++frame)
        {
            d3dLockedRect rect;
            // The lock result guards the write: a refused lock leaves the pointer null.
            if (tex->lockRect(0, rect, 0) == d3dError::Ok)
            {
                rect.bits[0] = static_cast<std::uint8_t>(frame);
                tex->unlockRect(0);
            }
        }
    });
    headless->startRecording();
    for (int i = 0; i < 200; ++i)
    {
        // Alternates between null for even and the texture for odd numbers, so the binding changes
        // on each pass while the other thread is locking.
        device->setTexture(0, (i & 1) ? tex.get() : nullptr);
    }
    // Joined before recording stops and the record is read, because the thread's lock calls go
    // into the same record.
    video.join();
    headless->stopRecording();
    // Only this thread sets textures, so the count is exact however the two threads interleave.
    EXPECT_EQ(headless->countCalls(d3dCallOp::SetTexture), 200u);
    EXPECT_EQ(headless->countCalls(d3dCallOp::LockRect), headless->countCalls(d3dCallOp::UnlockRect));
}
} // namespace

namespace
{
// The device made while KORLAN_D3D_TRACE names a file.
class HeadlessTrace : public HeadlessDevice
{
protected:
    void SetUp() override
    {
        // The trace is appended to its file, so one left by an earlier run would spoil the exact
        // comparison.
        std::remove(path.c_str());
        // Has to be set before the base SetUp, which makes the device.
        ASSERT_EQ(setenv(d3dHeadlessCore::kTraceVariable, path.c_str(), 1), 0);
        HeadlessDevice::SetUp();
        // Removed straight away, so the environment is back to normal for the test body. This runs
        // even if the base SetUp fails, since its assertions return only from that function.
        unsetenv(d3dHeadlessCore::kTraceVariable);
    }
    void TearDown() override
    {
        std::remove(path.c_str());
        HeadlessDevice::TearDown();
    }

    std::string path = ::testing::TempDir() + "d3d_trace_test.txt";
};

TEST_F(HeadlessTrace, CallsAreAppendedToTheNamedFile)
{
    device->clear(d3dClear::Target, 0xFF000000u, 1.0f, 0);
    device->beginScene();
    device->endScene();
    device->present(); // flushes
    // Opened while the device is still alive, which works only because present has flushed the
    // lines.
    std::FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    // One byte less than the array is read, so the text stays zero-terminated.
    char text[256] = {};
    const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    // The whole file must match: creating the device leaves no line, and the calls are traced
    // although startRecording was never called.
    EXPECT_EQ(std::string(text, length), "Clear(0x1, 0xff000000, 1, 0)\nBeginScene()\nEndScene()\nPresent()\n");
}
} // namespace
