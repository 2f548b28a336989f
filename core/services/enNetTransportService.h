#pragma once

#include "core/services/enNetTransport.h"

// Where engine code finds the network transport: the installed one, or the
// do-nothing transport before installation and after removal. The holder
// owns only its do-nothing transport. Read from the main thread; the
// transport's workers use the transport itself, not the holder.
class enNetTransportService
{
public:
    static enNetTransportService& instance();

    enNetTransport& getTransport() { return *m_current; }

    // Makes the transport current; null puts the do-nothing transport back.
    void installTransport(enNetTransport* transport);
    // Puts the do-nothing transport back when this transport is current;
    // the socket layer calls it before it deletes its transport.
    void removeTransport(enNetTransport* transport);

private:
    friend class enNetTransport;

    enNetTransportService() = default;

    // Called by every transport's destructor; does not make the holder.
    static void forget(enNetTransport* transport);

    static inline enNetTransportService* s_instance = nullptr;

    enNetTransport m_null;
    enNetTransport* m_current = &m_null;
};
