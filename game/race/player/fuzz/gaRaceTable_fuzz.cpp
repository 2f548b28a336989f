// libFuzzer target: the race table's game file as the game reads it at start
// (its XML, then each record checked into the player state), and what the
// race select and the quick race work out from every record it kept. The
// seeds are the file the game's writer makes of the built-in records and of
// a table with a challenge.
#include "core/tests/enFuzzSeeds.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "core/xml/enXmlWriter.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/player/gaRaceTableFile.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace
{
std::vector<std::uint8_t> raceTableFile(const std::map<std::int32_t, gaRaceTableEntry>& records)
{
    const std::unique_ptr<enXmlElement> document = gaRaceTableFile::write(records);
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    if (!document || !xmlToText(*document, text, length))
        return {};
    return std::vector<std::uint8_t>(text.get(), text.get() + length);
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    gaPlayerState& state = gaPlayerState::instance();
    state.resetForTests();
    std::map<std::int32_t, gaRaceTableEntry> builtIn;
    for (std::int32_t race = 0; race < gaPlayerState::kRaceCount; ++race)
        builtIn[race] = state.getRaceEntry(race);
    gaRaceTableEntry challenge;
    challenge.scene = "RaceTest/France1";
    challenge.image = 12;
    challenge.nameNumber = 3;
    challenge.rating = 2;
    challenge.distance = 4.5f;
    challenge.playerCar = 4;
    challenge.opponentCar = 23;
    return {raceTableFile(builtIn), raceTableFile({{27, challenge}, {38, challenge}})};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > gaRaceTableFile::kMaxFileSize)
        return 0;
    gaPlayerState& state = gaPlayerState::instance();
    state.resetForTests();
    enXmlParser parser;
    const std::unique_ptr<enXmlElement> document = parser.parse(reinterpret_cast<const char*>(data), size);
    if (document)
        gaRaceTableFile::apply(*document, state);
    // What the screens compute from a record, in the record's own int type.
    std::int64_t sum = 0;
    for (std::int32_t race = 0; race < gaPlayerState::kRaceCount; ++race)
    {
        const gaRaceTableEntry& entry = state.getRaceEntry(race);
        if (entry.image < -1 || entry.image > gaRaceTableEntry::kMostImage || entry.nameNumber < 0 ||
            entry.nameNumber > gaRaceTableEntry::kMostNameNumber)
            std::abort(); // a record the check should have refused
        sum += 2 * entry.image + 1 + entry.nameNumber + 10 + entry.rating;
        if (entry.playerCar >= 0)
            sum += state.getCar(entry.playerCar).id;
        if (entry.opponentCar >= 0)
            sum += state.getCar(entry.opponentCar).id;
    }
    state.resetForTests();
    static volatile std::int64_t sink = 0; // so the sums are worked out
    sink = sink + sum;
    return 0;
}
