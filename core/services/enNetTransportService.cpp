/*
 * Keeps the current transport pointer non-null: installing null, removing the current transport or
 * destroying it falls back to the holder's own do-nothing member.
 */
#include "core/services/enNetTransportService.h"

enNetTransportService& enNetTransportService::instance()
{
    // Never destroyed: a transport may be deleted during program exit.
    if (!s_instance)
        s_instance = new enNetTransportService;
    return *s_instance;
}

void enNetTransportService::installTransport(enNetTransport* transport)
{
    m_current = transport ? transport : &m_null;
}

void enNetTransportService::removeTransport(enNetTransport* transport)
{
    if (m_current == transport)
        m_current = &m_null;
}

void enNetTransportService::forget(enNetTransport* transport)
{
    // Without a holder nothing can be installed, so there is nothing to forget.
    if (s_instance)
        s_instance->removeTransport(transport);
}
