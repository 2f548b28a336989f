/*
 * Maps lower-cased member names to their places in the zip directory, so that opening a member
 * needs no directory walk. Lookups compare exactly, so a game path has to pass through memberName
 * first. Seeking moves the archive's single current entry, which everyone using the same handle
 * shares, while contains leaves it alone.
 */
#include "core/files/enArchiveIndex.h"

#include "core/files/enFilePath.h"

#include <algorithm>
#include <array>

namespace
{
// Searched in this order; the first that occurs anywhere decides.
constexpr std::array<std::string_view, 5> kDataRoots = {
    "datagx/", "datascene/", "datagame/", "dataaudio/", "datavideo/",
};

}

enArchiveIndex::enArchiveIndex(unzFile archive)
    : m_archive(archive)
{
    build();
}

void enArchiveIndex::build()
{
    m_members.clear();
    if (m_archive == nullptr || unzGoToFirstFile(m_archive) != UNZ_OK)
        return;
    do
    {
        unz_file_pos position{};
        // An error ends the walk but keeps the members found so far.
        if (unzGetFilePos(m_archive, &position) != UNZ_OK)
            return;
        unz_file_info info{};
        char name[kNameBufferSize];
        if (unzGetCurrentFileInfo(m_archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return;
        // A name cut to the buffer would find the wrong member.
        if (info.size_filename >= sizeof name)
            continue;
        name[info.size_filename] = '\0';
        std::string key(name);
        std::transform(key.begin(), key.end(), key.begin(), enFilePath::lowerAscii);
        m_members.emplace(std::move(key), position);
    } while (unzGoToNextFile(m_archive) == UNZ_OK);
}

bool enArchiveIndex::seek(std::string_view lowerName)
{
    const auto found = m_members.find(lowerName);
    if (found == m_members.end())
        return false;
    // minizip takes a non-const pointer, so it gets a copy and the stored position stays
    // unchanged.
    unz_file_pos position = found->second;
    return unzGoToFilePos(m_archive, &position) == UNZ_OK;
}

bool enArchiveIndex::contains(std::string_view lowerName) const
{
    return m_members.find(lowerName) != m_members.end();
}

std::string enArchiveIndex::memberName(std::string_view path)
{
    std::string lower(path);
    for (char& c : lower)
        c = c == '\\' ? '/' : enFilePath::lowerAscii(c);
    // For example, "D:\Game\DataGx\Car.tga" becomes "d:/game/datagx/car.tga"; the root is found at
    // offset 8 and the result is "datagx/car.tga".
    const int offset = dataRootOffset(lower);
    return offset < 0 ? std::string() : lower.substr(std::size_t(offset));
}

int dataRootOffset(std::string_view lowerPath)
{
    for (std::string_view root : kDataRoots)
    {
        // The order of the roots outranks their place in the path: "datagame/datagx/a" gives 9,
        // because "datagx/" is tried first.
        const std::size_t at = lowerPath.rfind(root);
        if (at != std::string_view::npos)
            return static_cast<int>(at);
    }
    return -1;
}
