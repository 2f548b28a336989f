/*
 * Construction puts the headless machine back to its standard state, creates a 640 by 480 device
 * on it and keeps both the owning reference and the headless view of that device; destruction
 * restores the machine again.
 */
#pragma once
// A windowed hardware device of the standard headless machine, for tests of
// renderer parts that need only a device.
#include <gtest/gtest.h>

#include "platform/d3d8/d3dSystem.h"
#include "platform/d3d8/headless/d3dHeadlessDevice.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"

struct wsDxTestDevice
{
    wsDxTestDevice()
    {
        d3dHeadlessMachine::restoreStandard();
        d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
        d3dPresentParameters parameters;
        parameters.backBufferWidth = 640;
        parameters.backBufferHeight = 480;
        parameters.backBufferFormat = d3dFormat::X8R8G8B8;
        parameters.backBufferCount = 1;
        parameters.windowed = true;
        parameters.enableAutoDepthStencil = true;
        parameters.autoDepthStencilFormat = d3dFormat::D16;
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_EQ(system->createDevice(0, d3dDeviceType::Hardware, d3dWindow::None,
                                       d3dCreate::HardwareVertexProcessing, parameters, device),
                  d3dError::Ok);
        headless = d3dHeadlessDevice::from(device.get());
    }
    // The body runs before the members are destroyed, so the machine is restored while device
    // still holds its reference.
    ~wsDxTestDevice() { d3dHeadlessMachine::restoreStandard(); }

    d3dRef<d3dDevice> device;
    d3dHeadlessDevice* headless = nullptr;
};
