#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The sync packet (type 2): what a machine tells the others about itself and
// the game it is in, and, from a hosting machine in sync states 6 and 7, the
// player table that gives every machine its car index.
//   0 type, 1 sum, 2 answer wanted, 3 car index, 4 sync state, 5 chosen car,
//   6 chosen course, 7 race type, 8 race parameter, 9 game token (i32 LE),
//   13 h, 14 h host addresses (i32 LE), then the name and its zero byte;
//   the table: n, race type, race parameter, CloudNumber, n addresses.
// The byte fields hold the low byte of the sender's values (a sync state of
// -1 goes as 255). Addresses are host-order values.
struct gaSyncPacket
{
    static constexpr int kMaxHosts = 3;
    static constexpr int kMaxPlayers = 8;
    static constexpr std::size_t kMaxNameLength = 62; // characters before the zero byte
    static constexpr int kNameOffset = 14;            // with no host addresses

    bool answerWanted = false; // byte 2 is 1: the receiver sends its own sync packet back
    std::uint8_t carIndex = 0;
    std::uint8_t syncState = 0;
    std::uint8_t chosenCar = 0;
    std::uint8_t chosenCourse = 0;
    std::uint8_t raceType = 0;
    std::uint8_t raceParam = 0;
    std::uint32_t gameToken = 0; // the address of the host of the sender's game
    int hostCount = 0;           // [0, kMaxHosts]: the sender's set host slots 1 to 3, in order
    std::array<std::uint32_t, kMaxHosts> hosts{};
    std::string name; // the sender cuts it to kMaxNameLength; it holds no zero byte

    // Written when set; read when bytes follow the name. The receiver uses it
    // only from the host of its game in sync state 6 or 7.
    bool hasPlayerTable = false;
    int playerCount = 0; // [0, kMaxPlayers]
    std::uint8_t tableRaceType = 0;
    std::uint8_t tableRaceParam = 0;
    std::uint8_t cloudNumber = 0;
    std::array<std::uint32_t, kMaxPlayers> players{}; // car 0 first

    // The unscrambled packet into the buffer: its length, or 0 when it does
    // not fit. Counts beyond their caps are cut to them, and so is the name.
    int write(std::span<std::uint8_t> buffer) const;
    // None for a packet that is not type 2, is cut short, has more than 3 host
    // addresses, a name without its zero byte in 63 bytes, or a player table
    // that is cut short or holds more than 8 players.
    static std::optional<gaSyncPacket> read(std::span<const std::uint8_t> packet);

    bool operator==(const gaSyncPacket&) const = default;
};
