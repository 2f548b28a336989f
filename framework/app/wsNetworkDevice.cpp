/*
 * Start-up without a socket layer succeeds after reporting its absence.
 */
#include "framework/app/wsNetworkDevice.h"

bool wsNetworkDevice::startup()
{
    m_absent.report("wsWinsock: absent - no network play\n");
    return true;
}
