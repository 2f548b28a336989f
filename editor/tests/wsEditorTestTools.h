// For the editor's tests: a headless display and message-box recorder while a
// test runs, and the thread's queue emptied after it.
#pragma once

#include "platform/win32/Dialog.h"
#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

class wsEditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = win32::setDisplayBackend(&display);
        win32::setCursorPos({0, 0});
    }
    void TearDown() override
    {
        win32::pumpPending();
        win32::setFocus(win32::WindowHandle::None);
        win32::setDisplayBackend(m_previous);
    }

    win32::HeadlessDisplay display;
    win32::MessageBoxRecorder boxes;

private:
    win32::DisplayBackend* m_previous = nullptr;
};
