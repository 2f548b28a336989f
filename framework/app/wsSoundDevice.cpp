/*
 * Reports the missing sound manager and succeeds, leaving the window unused.
 */
#include "framework/app/wsSoundDevice.h"

bool wsSoundDevice::init(wsWindow&)
{
    m_absent.report("wsDsSoundManager: absent - the game is silent\n");
    return true;
}
