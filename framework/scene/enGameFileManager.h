#pragma once

#include "core/text/enName.h"

#include <cstdint>
#include <string>
#include <vector>

// Loads and saves the game files of the save groups: "Game" (the game's
// data, loaded with a full world reset), "options" and "PlayerState"
// (merged into the broker). A loaded file may name further groups in its
// XmlFilename values; those load in the same processing of the file queue,
// each merged. Requests go through enGameASyncFile jobs; a load asked to
// run now is read inside the request. Main thread only.
class enGameFileManager
{
public:
    static constexpr const char* kDefaultGame = "Default";

    // Made on first use with the current game "Default"; never destroyed.
    static enGameFileManager& instance();

    // Declares the group a save file of the broker and requests an urgent
    // read of its file: with fullLoad the world is reset and the broker
    // replaced; runNow processes the file queue at once.
    void addSaveGroup(enName group, bool fullLoad, bool runNow);
    // Requests a write of the group's values that the save filter selects,
    // with the particle records for filter 4. False, with a log line and the
    // file left as it was, when no write could be requested; a write that
    // fails later logs its own line and keeps the previous file too.
    bool saveGame(enName group, int filter);
    // Requests a write of a game document holding only the particle records.
    void saveParticles(enName file);

    // After a game file was read: on success the current game follows a
    // full load, then the groups that the loaded group's XmlFilename values
    // name are requested, each merged. On failure the current game is "Default".
    void onLoaded(bool success);
    // The same for a file read in a chain of references: a group already in
    // the chain, or already loaded since the last addSaveGroup, is not
    // requested again. Groups compare by their file, however it is spelt.
    void onLoaded(bool success, const std::vector<enName>& chain);

    // The game hook's operations that set-up and shut-down call.
    void declareSaveGroups();
    void startScene();
    void shutdownHook();

    enName getCurrentGame() const { return m_current; }
    // The game a save as names: later saves of the current game go to it.
    void setCurrentGame(enName game) { m_current = game; }
    enName getRequestedGame() const { return m_requested; }
    enName getLastLoaded() const { return m_lastLoaded; }
    void setLastLoaded(enName group) { m_lastLoaded = group; }
    bool getFullLoad() const { return m_fullLoad != 0; }

private:
    enGameFileManager() = default;

    void requestLoad(enName group, bool fullLoad, bool runNow, std::vector<enName> chain);
    void loadReferences(const std::vector<enName>& chain);

    enName m_current{kDefaultGame};
    enName m_requested;
    enName m_lastLoaded;
    std::uint8_t m_fullLoad = 0;
    std::vector<std::string> m_passLoads; // group keys loaded since the last addSaveGroup
};
