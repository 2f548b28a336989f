#pragma once

#include "game/network/lobby/gaLobbySettings.h"
#include "game/network/packets/gaScrambleKeys.h"

#include <cstdint>

// The network's own settings, kept in the registry store that the game and
// the launcher share, under "SOFTWARE\Tamsor\Korlan\Network":
//   "BindAddress"   dotted IPv4 address; empty or missing: every interface
//   "ScrambleKeyA"  22 hexadecimal digits (11 bytes); missing: the built-in key
//   "ScrambleKeyB"  26 hexadecimal digits (13 bytes); missing: the built-in key
//   "LobbyHost"     the lobby server's host name or dotted address; missing:
//                   the built-in name under ".invalid" (no lobby)
//   "LobbyMarker"   8 hexadecimal digits (the registration's 4-byte marker);
//                   missing: the built-in marker
// A value that cannot be used keeps the default, with one log line.
struct wsNetworkSettings
{
    static constexpr const char* kKeyPath = "SOFTWARE\\Tamsor\\Korlan\\Network";
    static constexpr const char* kBindAddressValue = "BindAddress";
    static constexpr const char* kScrambleKeyAValue = "ScrambleKeyA";
    static constexpr const char* kScrambleKeyBValue = "ScrambleKeyB";
    static constexpr const char* kLobbyHostValue = "LobbyHost";
    static constexpr const char* kLobbyMarkerValue = "LobbyMarker";

    std::uint32_t bindAddress = 0; // 0: every interface
    gaScrambleKeys keys = gaScrambleKeys::builtIn();
    gaLobbySettings lobby;

    static wsNetworkSettings read();
};
