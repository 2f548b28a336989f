// This machine's host name, host-name lookup and the IPv4 addresses of its
// interfaces. By default the system answers (the resolver may ask a name
// server and block); a test installs its own service, which may count the
// questions and answer what it likes. Install before any thread asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace winsock {

class NameService {
public:
    virtual ~NameService() = default;

    // Empty when the system knows none.
    virtual std::string hostName() = 0;
    // The name's first IPv4 address in host order, or 0 when it has none.
    virtual std::uint32_t resolve(const char* name) = 0;
    // The IPv4 addresses of the interfaces that are up, in the system's order.
    virtual std::vector<std::uint32_t> interfaceAddresses() = 0;
};

NameService& nameService();
// Makes the service current and returns the one it replaces (nullptr for the
// system's); nullptr brings the system's back.
NameService* setNameService(NameService* service);

}  // namespace winsock
