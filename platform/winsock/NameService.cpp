/*
 * Answers host-name and interface questions from the system, behind a service that can be
 * exchanged. Callers go through nameService(), which loads an atomic pointer that setNameService()
 * swaps. The pointer is never null, because the system's service takes the place of a null
 * argument. It does not own its target, so an installed service must live until it is replaced and
 * no caller uses it.
 */
#include "platform/winsock/NameService.h"

#include <arpa/inet.h>
#include <atomic>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

namespace winsock {

namespace {

constexpr std::size_t hostNameCapacity = 256;

class SystemNameService final : public NameService {
public:
    std::string hostName() override
    {
        char name[hostNameCapacity] = {};
        // The last byte is held back from the call and stays zero, so a name cut to fit still ends
        // properly.
        if (::gethostname(name, sizeof name - 1) != 0)
            return {};
        return name;
    }

    std::uint32_t resolve(const char* name) override
    {
        if (name == nullptr || name[0] == '\0')
            return 0;
        addrinfo hints{};
        hints.ai_family = AF_INET;
        // Naming one socket type keeps the resolver from listing the same address once for each
        // type.
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
            return 0;
        std::uint32_t address = 0;
        for (const addrinfo* entry = found; entry != nullptr && address == 0; entry = entry->ai_next) {
            if (entry->ai_family == AF_INET && entry->ai_addr != nullptr)
                address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
        }
        ::freeaddrinfo(found);
        return address;
    }

    std::vector<std::uint32_t> interfaceAddresses() override
    {
        std::vector<std::uint32_t> addresses;
        ifaddrs* interfaces = nullptr;
        if (::getifaddrs(&interfaces) != 0)
            return addresses;
        for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
            // An interface can come without an address, so the null check must stand before the
            // family is read.
            if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
                continue;
            addresses.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr));
        }
        ::freeifaddrs(interfaces);
        return addresses;
    }
};

SystemNameService systemService;
std::atomic<NameService*> currentService{&systemService};

}  // namespace

NameService& nameService()
{
    return *currentService.load();
}

NameService* setNameService(NameService* service)
{
    NameService* previous = currentService.exchange(service ? service : &systemService);
    // The system's service is reported as null, so the result can be passed straight back to
    // restore what was there.
    return previous == &systemService ? nullptr : previous;
}

}  // namespace winsock
