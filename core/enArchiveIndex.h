#pragma once

#include <minizip/unzip.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// The directory of the data archive as an ordered map from lower-cased member
// name to the member's directory position, built by one walk of the zip
// directory; finding a member then costs one lookup and one record read.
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
    unzFile m_archive;
    std::map<std::string, unz_file_pos, std::less<>> m_members;
};

// Where the member name of an already lower-cased, '/'-separated path begins:
// the last occurrence of the first data root folder ("datagx/", "datascene/",
// "datagame/", "dataaudio/", "datavideo/", in that order) that occurs in it at
// all; -1 when none does.
int dataRootOffset(std::string_view lowerPath);
