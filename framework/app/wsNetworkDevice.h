#pragma once

#include "framework/app/wsAbsentNotice.h"

// What the application asks of the socket layer: start it (which installs
// the transport in the network holder) and stop it (which stops and joins
// its worker threads and deletes the transport). This base is the absent
// socket layer: it starts, and the holder keeps the do-nothing transport;
// the network subsystem overrides it.
class wsNetworkDevice
{
public:
    virtual ~wsNetworkDevice() = default;

    // False ends start-up.
    virtual bool startup();
    virtual void shutdown() {}

private:
    wsAbsentNotice m_absent;
};
