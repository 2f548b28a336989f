#include "core/enNetTransport.h"

#include "core/enNetTransportService.h"

enNetTransport::~enNetTransport()
{
    // The holder must never answer with a deleted transport.
    enNetTransportService::forget(this);
}
