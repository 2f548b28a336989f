/*
 * Returns true, so start-up goes on without an input manager.
 */
#include "framework/app/wsInputDevice.h"

bool wsInputDevice::init(wsWindow&)
{
    m_absent.report("wsInputManager: absent - no keyboard or controller is read\n");
    return true;
}
