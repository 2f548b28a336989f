// libFuzzer target: the network settings as the socket layer reads them at
// its start, from a settings store whose whole text is the input; then what
// the game does with them: the scramble keys round-trip a packet, the lobby
// settings make a registration. The seeds are stores the store's own writer
// makes with every value set.
#include "core/tests/enFuzzSeeds.h"
#include "game/network/lobby/gaLobbyConnection.h"
#include "game/network/packets/gaPacketHeader.h"
#include "game/network/packets/gaPacketScrambler.h"
#include "game/network/transport/wsNetworkSettings.h"
#include "game/network/transport/wsWinsock.h"
#include "platform/win32/Registry.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::filesystem::path storePath()
{
    return std::filesystem::temp_directory_path() /
           ("korlan-fuzz-network-settings-" + std::to_string(::getpid()) + ".txt");
}

void useStore(const std::filesystem::path& path)
{
    ::setenv("KORLAN_REGISTRY", path.c_str(), 1);
}

std::vector<std::uint8_t> storeOf(const std::vector<std::pair<const char*, const char*>>& values)
{
    const std::filesystem::path path = storePath();
    std::error_code error;
    std::filesystem::remove(path, error);
    useStore(path);
    for (const auto& [name, text] : values)
        win32::registryWriteText(wsNetworkSettings::kKeyPath, name, text);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path, error);
    return bytes;
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    return {
        storeOf({{wsNetworkSettings::kBindAddressValue, "127.0.4.2"},
            {wsNetworkSettings::kScrambleKeyAValue, "00112233445566778899aa"},
            {wsNetworkSettings::kScrambleKeyBValue, "0102030405060708090a0b0c0d"},
            {wsNetworkSettings::kLobbyHostValue, "lobby.example.invalid"},
            {wsNetworkSettings::kLobbyMarkerValue, "DEAD007F"}}),
        storeOf({{wsNetworkSettings::kBindAddressValue, ""}, {wsNetworkSettings::kLobbyHostValue, "10.0.0.1"}}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kLargestStore = 4096; // the store holds a few short values
    if (size > kLargestStore)
        return 0;
    const std::filesystem::path path = storePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    useStore(path);
    if (!wsWinsock::instance().startup())
        std::abort();
    const wsNetworkSettings settings = wsNetworkSettings::read();

    std::vector<std::uint8_t> packet{static_cast<std::uint8_t>(gaPacketType::Probe), 7, 1, 2, 3};
    const std::vector<std::uint8_t> plain = packet;
    gaPacketScrambler::instance().scramble(packet);
    std::array<std::uint8_t, gaPacketHeader::kMaxPacket> back{};
    const int length = gaPacketScrambler::instance().unscramble(packet, back);
    // The header keeps its scrambled marks and sum; the body comes back whole.
    const auto body = static_cast<std::ptrdiff_t>(gaPacketHeader::kSize);
    if (length != static_cast<int>(plain.size()) || !std::equal(plain.begin() + body, plain.end(), back.begin() + body))
        std::abort(); // the keys read must still round-trip a packet
    const auto registration = gaLobbyConnection::registration(settings.bindAddress, settings.lobby.marker, 0);
    if (registration[0] != 1)
        std::abort();
    wsWinsock::instance().shutdown();
    gaPacketScrambler::instance().setKeys(gaScrambleKeys::builtIn());
    std::error_code error;
    std::filesystem::remove(path, error);
    return 0;
}
