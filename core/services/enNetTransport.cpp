#include "core/services/enNetTransport.h"

#include "core/services/enNetTransportService.h"

enNetTransport::~enNetTransport()
{
    // The holder must never answer with a deleted transport.
    enNetTransportService::forget(this);
}
