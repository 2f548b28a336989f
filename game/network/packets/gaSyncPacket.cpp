/*
 * Turns a sync packet into bytes and back, field by field in one fixed order that `write` and
 * `read` must share. Two counts and the name make the length vary, so each count is limited before
 * it drives a loop over a fixed array. The player table has no flag of its own: the reader takes
 * bytes left after the name as its presence. The largest packet is 14 + 12 + 63 + 4 + 32 = 125
 * bytes.
 */
#include "game/network/packets/gaSyncPacket.h"

#include "game/network/packets/gaPacketHeader.h"
#include "game/network/packets/gaPacketReader.h"
#include "game/network/packets/gaPacketWriter.h"

#include <algorithm>
#include <cstring>

namespace
{

// The name's characters and its zero byte.
constexpr std::size_t kNameField = gaSyncPacket::kMaxNameLength + 1;

// The name up to its zero byte, which must lie within the name field; none otherwise.
std::optional<std::string> readName(gaPacketReader& reader)
{
    // Looking ahead leaves the reader in place until the name's end is known. After an earlier
    // failure this is empty, so the search finds no zero byte and the name is refused too.
    const std::span<const std::uint8_t> ahead = reader.rest();
    const std::span<const std::uint8_t> field = ahead.first(std::min(ahead.size(), kNameField));
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    if (end == field.end())
    {
        reader.fail();
        return std::nullopt;
    }
    const std::size_t length = static_cast<std::size_t>(end - field.begin());
    // Steps over the name and its zero byte: "Ann" moves the reader 4 bytes.
    reader.view(length + 1);
    return std::string(reinterpret_cast<const char*>(field.data()), length);
}

} // namespace

int gaSyncPacket::write(std::span<std::uint8_t> buffer) const
{
    gaPacketWriter writer(buffer);
    writer.u8(static_cast<std::uint8_t>(gaPacketType::Sync));
    // The sum's place, which scrambling fills in later.
    writer.u8(0);
    writer.u8(answerWanted ? 1 : 0);
    writer.u8(carIndex);
    writer.u8(syncState);
    writer.u8(chosenCar);
    writer.u8(chosenCourse);
    writer.u8(raceType);
    writer.u8(raceParam);
    writer.u32le(gameToken);
    // The count byte and the loop use the same limited number, so the count always matches the
    // addresses that follow.
    const int hostsSent = std::clamp(hostCount, 0, kMaxHosts);
    writer.u8(static_cast<std::uint8_t>(hostsSent));
    for (int i = 0; i < hostsSent; ++i)
        writer.u32le(hosts[static_cast<std::size_t>(i)]);
    // A zero byte inside the name would end it there for the receiver.
    const std::size_t nameLength = std::min(std::strlen(name.c_str()), kMaxNameLength);
    writer.bytes(name.data(), nameLength);
    writer.u8(0);
    // Even with no players the table takes 4 bytes, enough for the reader to see that it is there.
    if (hasPlayerTable)
    {
        const int playersSent = std::clamp(playerCount, 0, kMaxPlayers);
        writer.u8(static_cast<std::uint8_t>(playersSent));
        writer.u8(tableRaceType);
        writer.u8(tableRaceParam);
        writer.u8(cloudNumber);
        for (int i = 0; i < playersSent; ++i)
            writer.u32le(players[static_cast<std::size_t>(i)]);
    }
    return writer.length();
}

std::optional<gaSyncPacket> gaSyncPacket::read(std::span<const std::uint8_t> packet)
{
    gaPacketReader reader(packet);
    if (gaPacketHeader::typeOf(reader.u8()) != static_cast<int>(gaPacketType::Sync))
        return std::nullopt;
    reader.u8(); // the sum, checked when unscrambled
    gaSyncPacket sync;
    sync.answerWanted = reader.u8() == 1;
    sync.carIndex = reader.u8();
    sync.syncState = reader.u8();
    sync.chosenCar = reader.u8();
    sync.chosenCourse = reader.u8();
    sync.raceType = reader.u8();
    sync.raceParam = reader.u8();
    sync.gameToken = reader.u32le();
    sync.hostCount = reader.u8();
    // The count byte can say up to 255, so it must be checked before the loop indexes the 3 host
    // slots.
    if (!reader.ok() || sync.hostCount > kMaxHosts)
        return std::nullopt;
    for (int i = 0; i < sync.hostCount; ++i)
        sync.hosts[static_cast<std::size_t>(i)] = reader.u32le();
    std::optional<std::string> name = readName(reader);
    if (!name)
        return std::nullopt;
    sync.name = std::move(*name);
    if (reader.remaining() > 0)
    {
        sync.hasPlayerTable = true;
        sync.playerCount = reader.u8();
        sync.tableRaceType = reader.u8();
        sync.tableRaceParam = reader.u8();
        sync.cloudNumber = reader.u8();
        // Checked before the loop for the same reason; a table cut short is caught by the last
        // `ok` check instead.
        if (sync.playerCount > kMaxPlayers)
            return std::nullopt;
        for (int i = 0; i < sync.playerCount; ++i)
            sync.players[static_cast<std::size_t>(i)] = reader.u32le();
    }
    if (!reader.ok())
        return std::nullopt;
    return sync;
}
