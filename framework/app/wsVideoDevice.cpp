/*
 * Accepts the window without using it and reports the absent player.
 */
#include "framework/app/wsVideoDevice.h"

bool wsVideoDevice::setWindow(wsWindow&)
{
    m_absent.report("wsDsVideo: absent - no video plays\n");
    return true;
}
