#pragma once
// Where the lobby server lives and the marker its registrations carry. The
// built-in host lies under the reserved ".invalid" domain, so a game whose
// settings name no lobby asks no resolver: its exchange ends at once, as
// with an unreachable server, and it plays on a local network or through
// host slots. The socket layer replaces both from the network settings at
// start-up, before any exchange runs; game thread only after that.

#include <array>
#include <cstdint>
#include <string>

struct gaLobbySettings
{
    static constexpr const char* kBuiltInHost = "lobby.korlan.invalid";
    static constexpr std::size_t kMarkerLength = 4;
    static constexpr std::size_t kMaxHostLength = 253; // characters of a DNS name

    std::string host = kBuiltInHost;
    std::array<std::uint8_t, kMarkerLength> marker{'K', 'R', 'L', 'N'};

    // The settings every lobby connection reads when it starts.
    static gaLobbySettings& current();
};
