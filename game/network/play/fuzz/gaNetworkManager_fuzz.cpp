// libFuzzer target: datagrams from other machines through the receive path
// and the game thread's handlers. Byte 0 picks the sender and whether the
// manager believes it races; the rest is the datagram.
#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "game/network/play/gaNetworkManager.h"
#include "physics/vehicle/gaVehicle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t kFuzzOwnAddress = 0x7f000401;
constexpr std::uint32_t kFuzzHost = 0x7f000402;

class gaFuzzTransport : public enNetTransport
{
public:
    int sendDatagram(const char*, int length, std::uint32_t, std::uint16_t) override { return length; }
    int broadcastDatagram(const char*, int length, std::uint16_t) override { return length; }
    int openDatagramPort(std::uint16_t, enNetListener* l) override
    {
        listener = l;
        return 0;
    }
    std::uint32_t localAddress() override { return kFuzzOwnAddress; }

    enNetListener* listener = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static gaFuzzTransport transport;
    enNetTransportService::instance().installTransport(&transport);
    enBroker::instance().setInt(enName("Network/GameToken"), static_cast<std::int32_t>(kFuzzHost));
    enBroker::instance().setInt(enName("Network/SyncState"), (data[0] & 0x80) != 0 ? 8 : 2);
    auto manager = std::make_unique<gaNetworkManager>();
    manager->setActive(true);
    manager->update();
    const std::uint32_t sender = kFuzzHost + (data[0] & 0x0f);
    if (transport.listener != nullptr)
    {
        transport.listener->onData(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1), sender);
        transport.listener->onData(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1), sender);
    }
    manager->update();
    const std::vector<std::unique_ptr<gaVehicle>> noCars;
    manager->driveRemoteCars(noCars);
    manager.reset();
    enNetTransportService::instance().installTransport(nullptr);
    return 0;
}
