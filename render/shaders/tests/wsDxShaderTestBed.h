#pragma once
// A headless device with the state cache, a buffer pool and a shader
// library of the built-ins: what surface building and mesh drawing need.
#include <memory>

#include "core/broker/enBroker.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/state/wsDxDeviceState.h"
#include "render/shaders/wsDxShaderLibrary.h"
#include "render/tests/wsDxTestDevice.h"

struct wsDxShaderTestBed
{
    wsDxShaderTestBed()
    {
        enBroker::instance().clear();
        state = std::make_unique<wsDxDeviceState>(test.device.get());
        pool = std::make_unique<wsDxBufferPool>(test.device.get(), true);
        library = std::make_unique<wsDxShaderLibrary>(state->stateCache(), nullptr);
        library->registerBuiltIns();
    }
    ~wsDxShaderTestBed() { enBroker::instance().clear(); }

    wsDxTestDevice test;
    std::unique_ptr<wsDxDeviceState> state;
    std::unique_ptr<wsDxBufferPool> pool;
    std::unique_ptr<wsDxShaderLibrary> library;
};
