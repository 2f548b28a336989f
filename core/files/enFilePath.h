#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The one path layer between the game's Windows-style file names (any case,
// '\' or '/', often absolute under the working folder) and the host's file
// system. Lookups cost one stat when the name matches exactly, else one
// directory scan per component that differs in case; a folder's listing is
// kept until its modification time changes, or updated when the program
// itself creates or removes an entry through the file layer (a change by
// another program within the same tick of the folder's clock as one of ours
// then goes unseen until the folder changes again). Names are ASCII-folded.
class enFilePath
{
public:
    // A folder changed this recently may change again within the same tick of
    // the file system's clock, unseen by its modification time: what was read
    // of it is not relied on the next time.
    static constexpr std::chrono::seconds kSettleTime{2};

    // The host path for a game file name: separators become '/', and each
    // component takes the case of the entry that exists in its folder (an exact
    // match first). Components that match nothing keep the case given, so a
    // new file is created as the game names it.
    static std::string toHost(std::string_view gamePath);
    // The same; mayExist turns false when some component matched nothing, so
    // the path names no entry and a stat of it would be wasted.
    static std::string toHost(std::string_view gamePath, bool& mayExist);
    // False when the working folder holds no entry of that name in any case,
    // told by its kept listing without a stat of the name; true when the
    // folder cannot be listed.
    static bool workingFolderMayHold(std::string_view name);

    // True when a name that comes from data, the command line or a peer stays
    // inside the folder it is appended to: no "..", no leading separator and
    // no drive letter. The file layer itself opens any path; the callers that
    // build paths from such names check them here and log their refusal.
    static bool isSafeDataName(const char* name);
    static bool isSafeDataName(std::string_view name);
    // The game file name of a data name in its folder: folder + name +
    // extension with every '\' turned into '/' ("DataScene/Hud/Hud0.xml").
    // False, leaving the result alone, when the name is not a safe data name.
    static bool dataFileName(std::string_view folder, const char* name, std::string_view extension,
                             std::string& fileName);

    // How many folders were listed for case-insensitive lookups so far.
    static std::uint64_t getListingCount();
    // Forgets every kept listing (the next lookups list again).
    static void forgetListings();
    // The file layer's own creation or removal of the entry at the host path
    // (as toHost gave it), made before the change and told after it: its
    // folder's kept listing is updated rather than listed again, unless
    // something else changed the folder since it was listed.
    class OwnChange
    {
    public:
        explicit OwnChange(const std::string& hostPath);
        void created();
        void removed();

    private:
        std::filesystem::path m_entry; // absolute
        std::filesystem::file_time_type m_before{};
        bool m_known = false; // a kept listing and the folder's time before
    };

    // ASCII case-insensitive equality (bytes above 127 must match exactly).
    static bool equalsIgnoringCase(std::string_view a, std::string_view b);
    static char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
};
