#pragma once

#include "game/race/player/gaRaceTableEntry.h"

#include <cstdint>
#include <map>
#include <memory>

class enBroker;
class enXmlElement;
class gaPlayerState;

// The game file "RaceTable": the race table's records as broker values in a
// game document, "RaceTable/Race<n>/<field>" for race number n, so the
// editors' broker tools read and change it like any game file. Read at start
// over the built-in records, each field over the entry as it stands.
//
// The file is data: a record numbered outside 0 to 38, naming a car outside
// the roster (or -1 for none), an image or a name number beyond a 16-bit
// code, a scene that is empty or reaches outside the scene folder, or holding
// a field of another name or type, is skipped whole
// with a log line; the records before and after it still load.
class gaRaceTableFile
{
public:
    static constexpr const char* kGroup = "RaceTable";
    static constexpr const char* kPrefix = "RaceTable/Race";
    // A race table is a few kilobytes: anything far larger is no race table.
    static constexpr std::uint32_t kMaxFileSize = 1u << 20;

    // Reads "DataGame/RaceTable.xml" (loose or in the archive) into the
    // player state; the number of records loaded. An absent or unreadable
    // file is logged and leaves the table as it was.
    static int load(gaPlayerState& state);
    // The records of a document's broker, each checked, into the state; the
    // number loaded.
    static int apply(const enXmlElement& document, gaPlayerState& state);

    // The game document holding the records, every field of each written.
    static std::unique_ptr<enXmlElement> write(const std::map<std::int32_t, gaRaceTableEntry>& records);
};
