#pragma once

#include "game/network/packets/gaScrambleKeys.h"

#include <cstdint>

// The network's own settings, kept in the registry store that the game and
// the launcher share, under "SOFTWARE\Tamsor\Korlan\Network":
//   "BindAddress"   dotted IPv4 address; empty or missing: every interface
//   "ScrambleKeyA"  22 hexadecimal digits (11 bytes); missing: the built-in key
//   "ScrambleKeyB"  26 hexadecimal digits (13 bytes); missing: the built-in key
// A value that cannot be used keeps the default, with one log line.
struct wsNetworkSettings
{
    static constexpr const char* kKeyPath = "SOFTWARE\\Tamsor\\Korlan\\Network";
    static constexpr const char* kBindAddressValue = "BindAddress";
    static constexpr const char* kScrambleKeyAValue = "ScrambleKeyA";
    static constexpr const char* kScrambleKeyBValue = "ScrambleKeyB";

    std::uint32_t bindAddress = 0; // 0: every interface
    gaScrambleKeys keys = gaScrambleKeys::builtIn();

    static wsNetworkSettings read();
};
