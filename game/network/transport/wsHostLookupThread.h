#pragma once

#include "framework/app/wsThread.h"

#include <optional>
#include <string>

class enNetListener;

// Looks up a host name on its own thread and tells the listener the first
// IPv4 address through onResolved (0 when the name has none), or onFailure
// when it was given no name. A dotted address is taken as it stands, and a
// name under the reserved ".invalid" resolves to 0, without asking the
// resolver. Keeps its normal priority. A lookup cannot be cut short: its
// destructor waits for the resolver.
class wsHostLookupThread : public wsThread
{
public:
    // Keeps its own copy of the name; null gives none.
    wsHostLookupThread(const char* name, enNetListener* listener);
    ~wsHostLookupThread() override { join(); }

    static bool isReservedInvalid(const std::string& name);

protected:
    void run() override;

private:
    enNetListener* m_listener;
    std::optional<std::string> m_name;
};
