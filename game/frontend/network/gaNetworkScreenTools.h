#pragma once

#include <cstdint>
#include <vector>

class gaFrontendStandardButtonAI;
class gaNetworkPeer;

// What the network screens share: the network manager's live peer records
// (a dropped machine's record is skipped), the peers of one game, the
// game's host, the lobby's car and race texts, and the buttons of the
// screens' scenes. Main thread only.
namespace gaNetworkScreenTools
{
// Sync states as the network screens read them.
constexpr std::int32_t kNotInGame = -1;
constexpr std::int32_t kHosting = 1;
constexpr std::int32_t kInLobby = 2;
constexpr std::int32_t kReady = 3;
constexpr std::int32_t kStarting = 6;
constexpr std::int32_t kStartingLate = 7;

// The live peer records, in the order the machines were first heard.
std::vector<const gaNetworkPeer*> livePeers();
// The live peers whose game token is the given one.
std::vector<const gaNetworkPeer*> peersOfGame(std::int32_t token);
// The game's host: the live peer whose address is the token and that says it
// belongs to its own game; null when it is not heard (gone or never there).
const gaNetworkPeer* hostOfGame(std::int32_t token);
// The host of the game has begun the race (sync state 6 or 7). Only the host
// can start a waiting client, whatever another peer of the game says.
bool hostIsStarting(std::int32_t token);
// At least one peer is in the game and every one of them is ready.
bool everyPeerReady(std::int32_t token);

// The broker keys under which a screen shows the lobby's car and race.
struct CarAndRaceKeys
{
    const char* maker;
    const char* vehicle;
    const char* race;
    const char* logo;
    const char* flag;
};
// The maker and model of the lobby's selected car, the name of its course
// and the course's logo and flag.
void writeCarAndRace(const CarAndRaceKeys& keys);

// The standard button in the third slot of the named entity; null when the
// entity or the button is missing.
gaFrontendStandardButtonAI* button(const char* entity);
// Sets the button's enabled flag; nothing when it is missing.
void enable(const char* entity, bool enabled);
} // namespace gaNetworkScreenTools
