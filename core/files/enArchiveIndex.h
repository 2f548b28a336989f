#pragma once

#include <minizip/unzip.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// The directory of the data archive as a hash map from lower-cased member
// name to the member's directory position, built by one walk of the zip
// directory; finding a member then costs one hash probe and one record read.
// Nothing walks the map, so its order never shows.
// Also the rule that turns a game path into the member name looked up.
class enArchiveIndex
{
public:
    static constexpr std::size_t kNameBufferSize = 260;

    // Keeps the archive (not owned) and builds the map at once.
    explicit enArchiveIndex(unzFile archive);

    // Walks the directory. Names that do not fit the name buffer are left out;
    // of several names that differ only in case, the first keeps the place.
    void build();
    // Makes the member of that lower-case name the archive's current entry.
    bool seek(std::string_view lowerName);
    bool contains(std::string_view lowerName) const;
    std::size_t count() const { return m_members.size(); }

    // The member name for a game path: lower-cased, '\' turned into '/', and
    // cut so that it begins with a data root folder; empty when there is none.
    static std::string memberName(std::string_view path);

private:
    // Lets a string_view look up a std::string key without a copy.
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    unzFile m_archive;
    std::unordered_map<std::string, unz_file_pos, NameHash, std::equal_to<>> m_members;
};

// Where the member name of an already lower-cased, '/'-separated path begins:
// the last occurrence of the first data root folder ("datagx/", "datascene/",
// "datagame/", "dataaudio/", "datavideo/", in that order) that occurs in it at
// all; -1 when none does.
int dataRootOffset(std::string_view lowerPath);
