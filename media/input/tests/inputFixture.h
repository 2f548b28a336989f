// Test helpers for the input layer: a scripted machine, an empty broker and
// holder, and a manager of the test's own that is started on the headless
// backend and stepped explicitly.
#pragma once

#include "core/broker/enBroker.h"
#include "core/services/enInputDevices.h"
#include "core/tests/enLogCapture.h"
#include "media/input/wsInputManager.h"
#include "platform/dinput/headless/diHeadlessMachine.h"

#include <gtest/gtest.h>

namespace inputTest
{

class InputFixture : public ::testing::Test
{
protected:
    InputFixture() { resetWorld(); }
    ~InputFixture() override
    {
        manager.shutdown();
        resetWorld();
    }

    static void resetWorld()
    {
        diHeadlessMachine::current().reset();
        enInputDevices::instance().reset();
        enBroker::instance().clear();
        // The store's first entry logs its memory; no test's log wants that.
        enBroker::instance().getBool(enName("Controller/ForceFeedback/Enabled"));
    }

    // Starts the manager on the scripted machine.
    void start() { ASSERT_TRUE(manager.init(win32::WindowHandle::None)); }
    void step() { manager.update(); }
    void key(int code, bool down) { machine.setKey(code, down); }

    static void setInt(const char* path, int value) { enBroker::instance().setInt(enName(path), value); }
    static void setFloat(const char* path, float value) { enBroker::instance().setFloat(enName(path), value); }
    static void setBool(const char* path, bool value) { enBroker::instance().setBool(enName(path), value); }
    static int getInt(const char* path) { return enBroker::instance().getInt(enName(path)); }

    diHeadlessMachine& machine = diHeadlessMachine::current();
    wsInputManager manager;
};

// Raw axis value of a position in [-1, 1].
inline std::int32_t rawAxis(float position)
{
    return static_cast<std::int32_t>(32768.0f + position * 32768.0f);
}

} // namespace inputTest
