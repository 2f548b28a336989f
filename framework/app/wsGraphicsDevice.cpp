/*
 * Returns true, so start-up goes on without a renderer.
 */
#include "framework/app/wsGraphicsDevice.h"

bool wsGraphicsDevice::init(wsWindow&)
{
    m_absent.report("wsDxGraphics: absent - nothing is drawn\n");
    return true;
}
