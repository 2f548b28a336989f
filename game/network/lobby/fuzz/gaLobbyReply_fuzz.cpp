// libFuzzer target: a lobby server's reply as stream pieces. Each piece is a
// length byte and that many bytes (cut at the end); the connection takes the
// pieces through its worker callback and looks at them in its update, and
// a public address it learns must be the one the bytes it kept begin with.
#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "game/network/lobby/gaLobbyConnection.h"
#include "game/network/play/gaNetworkManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
constexpr std::uint32_t kLobbyFuzzOwnAddress = 0x7f000701;
constexpr std::uint32_t kLobbyFuzzServer = 0x7f000702;
constexpr int kLobbyFuzzSocket = 5;

class gaLobbyFuzzTransport : public enNetTransport
{
public:
    int sendStream(const char*, int length, int) override { return length; }
    bool connectStream(std::uint32_t, std::uint16_t, enNetListener* l) override
    {
        listener = l;
        return true;
    }
    bool resolveHost(const char*, enNetListener* l) override
    {
        listener = l;
        return true;
    }
    std::uint32_t localAddress() override { return kLobbyFuzzOwnAddress; }

    enNetListener* listener = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static gaLobbyFuzzTransport transport;
    enNetTransportService::instance().installTransport(&transport);
    {
        gaNetworkManager manager;
        auto connection = gaLobbyConnection::make(&manager);
        connection->start();
        transport.listener->onResolved(kLobbyFuzzServer);
        transport.listener->onConnected(kLobbyFuzzSocket);
        connection->update(); // the registration
        std::vector<std::uint8_t> kept;
        std::size_t at = 0;
        while (at < size && !connection->isReplyTaken())
        {
            const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
            const auto* piece = data + at + 1;
            if (kept.size() + length < gaLobbyConnection::kBufferSize)
                kept.insert(kept.end(), piece, piece + length);
            transport.listener->onData(reinterpret_cast<const char*>(piece), static_cast<int>(length), kLobbyFuzzServer);
            connection->update();
            at += 1 + length;
        }
        const auto expected = gaLobbyConnection::readReply(kept);
        const std::uint32_t learnt = manager.publicAddress();
        if (connection->isReplyTaken() != expected.has_value() || (expected && learnt != *expected))
            std::abort();
    }
    enNetTransportService::instance().installTransport(nullptr);
    enBroker::instance().clear();
    return 0;
}
