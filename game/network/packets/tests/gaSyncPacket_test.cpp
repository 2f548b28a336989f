// The sync packet: round trips of its forms, its bytes at their offsets, what
// the sender cuts, and hostile packets that are dropped.

#include "game/network/packets/gaSyncPacket.h"

#include "game/network/packets/gaPacketHeader.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// A write that returns 0 gives an empty vector, which the round trip test checks for before it
// reads.
Bytes written(const gaSyncPacket& sync)
{
    std::array<std::uint8_t, gaPacketHeader::kMaxPacket> buffer{};
    const int length = sync.write(buffer);
    return Bytes(buffer.begin(), buffer.begin() + length);
}

// The smallest form, with no hosts and no player table. The other packets here are built from it,
// so a change shows up in the offsets expected below.
gaSyncPacket browsing()
{
    gaSyncPacket sync;
    sync.syncState = 255; // -1
    sync.chosenCar = 4;
    sync.chosenCourse = 9;
    sync.raceType = 2;
    sync.raceParam = 3;
    sync.gameToken = 0xC0A8010Au;
    sync.name = "Ilse";
    return sync;
}

// The largest counts, three hosts and eight players. With the name Ilse it takes 67 bytes.
gaSyncPacket hostingWithTable()
{
    gaSyncPacket sync = browsing();
    sync.answerWanted = true;
    sync.syncState = 6;
    sync.hostCount = 3;
    sync.hosts = {0x0A000001u, 0x0A000002u, 0x0A000003u};
    sync.hasPlayerTable = true;
    sync.playerCount = 8;
    sync.tableRaceType = 1;
    sync.tableRaceParam = 7;
    sync.cloudNumber = 5;
    for (int i = 0; i < 8; ++i)
        sync.players[static_cast<std::size_t>(i)] = 0xC0A80100u + static_cast<std::uint32_t>(i);
    return sync;
}

// Compares whole packets. Host and player entries beyond the count keep their defaults in every
// case, so the comparison does not depend on entries that the count leaves out.
TEST(gaSyncPacket, EveryFormComesBackAsItWent)
{
    struct Case
    {
        const char* edge;
        gaSyncPacket sync;
    };
    std::vector<Case> cases = {{"browsing, no hosts, no table", browsing()},
                               {"three hosts and a full table", hostingWithTable()}};
    gaSyncPacket oneHost = browsing();
    oneHost.hostCount = 1;
    oneHost.hosts[0] = 0x0A000009u;
    cases.push_back({"one host", oneHost});
    gaSyncPacket emptyTable = browsing();
    emptyTable.name.clear();
    emptyTable.hasPlayerTable = true;
    cases.push_back({"an empty name and a table of no players", emptyTable});
    gaSyncPacket longName = hostingWithTable();
    longName.name = std::string(gaSyncPacket::kMaxNameLength, 'n');
    cases.push_back({"a name of 62 characters", longName});
    gaSyncPacket oddName = browsing();
    // Control, high and path characters, but no zero byte, which would end the name early.
    oddName.name = "\x01\xFF ./\\%s";
    cases.push_back({"a name of odd bytes", oddName});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        const Bytes bytes = written(c.sync);
        ASSERT_FALSE(bytes.empty());
        const std::optional<gaSyncPacket> read = gaSyncPacket::read(bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(c.sync, *read);
    }
}

// Numbers lie with their low byte first: the token 0xC0A8010A fills offsets 9 to 12 as 0A 01 A8
// C0. The host count at 13 moves everything after it, so the name starts at 14 + 4h: at 14 without
// hosts, at 26 with three. The table follows the name's zero byte.
TEST(gaSyncPacket, BytesLieAtTheirOffsets)
{
    gaSyncPacket sync = browsing();
    sync.answerWanted = true;
    sync.carIndex = 2;
    const Bytes plain = written(sync);
    const Bytes expected = {2, 0, 1, 2, 255, 4, 9, 2, 3, 0x0A, 0x01, 0xA8, 0xC0, 0, 'I', 'l', 's', 'e', 0};
    EXPECT_EQ(expected, plain) << "h = 0 puts the name at offset 14";

    const Bytes table = written(hostingWithTable());
    ASSERT_EQ(14u + 12u + 5u + 4u + 32u, table.size());
    EXPECT_EQ(3, table[13]);
    EXPECT_EQ(Bytes({0x01, 0x00, 0x00, 0x0A}), Bytes(table.begin() + 14, table.begin() + 18));
    const std::size_t t = 14 + 12 + 5; // after the name's zero byte
    // Player count, race type, race parameter and cloud number, one byte each, then the first
    // player's address.
    EXPECT_EQ(Bytes({8, 1, 7, 5, 0x00, 0x01, 0xA8, 0xC0}), Bytes(table.begin() + t, table.begin() + t + 8));
}

// Oversized fields are cut on writing: 100 characters to 62, 5 hosts to 3 and 12 players to 8. The
// packet then stays readable instead of being dropped whole by the receiver.
TEST(gaSyncPacket, SenderCutsWhatTheReceiverWouldRefuse)
{
    gaSyncPacket sync = hostingWithTable();
    sync.name = std::string(100, 'x');
    sync.hostCount = 5;
    sync.playerCount = 12;
    const std::optional<gaSyncPacket> read = gaSyncPacket::read(written(sync));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(62, 'x'), read->name);
    EXPECT_EQ(3, read->hostCount);
    EXPECT_EQ(8, read->playerCount);

    // This packet has a table, which the reader expects right after the first zero byte. If hn
    // were sent as well, it would be read as the start of that table.
    sync.name = std::string("Jo\0hn", 5); // a zero byte ends a name
    EXPECT_EQ("Jo", gaSyncPacket::read(written(sync))->name);
}

// Each case breaks one rule and keeps the rest well formed, so a refusal can be traced to that
// rule.
TEST(gaSyncPacket, HostilePacketsAreDropped)
{
    const Bytes plain = written(browsing());
    const Bytes table = written(hostingWithTable());
    struct Case
    {
        const char* edge;
        Bytes bytes;
    };
    std::vector<Case> cases;
    Bytes fourHosts = plain;
    fourHosts[13] = 4;
    // Sixteen bytes for four addresses, so the packet is long enough and only the count can refuse
    // it.
    fourHosts.insert(fourHosts.begin() + 14, 16, 0x0A);
    cases.push_back({"four host addresses", fourHosts});
    Bytes ninePlayers = table;
    const std::size_t t = 14 + 12 + 5;
    ninePlayers[t] = 9;
    // Room for the ninth address, again so that only the count is wrong.
    ninePlayers.insert(ninePlayers.end(), 4, 0x0A);
    cases.push_back({"nine players", ninePlayers});
    Bytes name63(plain.begin(), plain.begin() + 14);
    name63.insert(name63.end(), 63, 'x');
    name63.push_back(0);
    cases.push_back({"a name of 63 characters", name63});
    cases.push_back({"a name without its zero byte", Bytes(plain.begin(), plain.end() - 1)});
    // Leaves two of the token's four bytes.
    cases.push_back({"cut inside the game token", Bytes(plain.begin(), plain.begin() + 11)});
    // Leaves the first host address and half of the second.
    cases.push_back({"cut inside the host list", Bytes(table.begin(), table.begin() + 20)});
    cases.push_back({"a table cut inside its addresses", Bytes(table.begin(), table.end() - 1)});
    // The count says eight players, but the other three bytes of the table's head are gone.
    cases.push_back({"a table cut after its count", Bytes(table.begin(), table.begin() + t + 1)});
    Bytes probe = plain;
    probe[0] = 1;
    cases.push_back({"another type", probe});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        EXPECT_FALSE(gaSyncPacket::read(c.bytes).has_value());
    }

    // The counterpart of the 63-character case, one character shorter. Nothing follows the zero
    // byte, and that is read as a packet without a table.
    Bytes name62(plain.begin(), plain.begin() + 14);
    name62.insert(name62.end(), 62, 'x');
    name62.push_back(0);
    const std::optional<gaSyncPacket> read = gaSyncPacket::read(name62);
    ASSERT_TRUE(read.has_value()) << "62 characters and the zero byte pass";
    EXPECT_EQ(std::string(62, 'x'), read->name);
    EXPECT_FALSE(read->hasPlayerTable);
}

} // namespace
