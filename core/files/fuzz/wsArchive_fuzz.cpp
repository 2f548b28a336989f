// The data archive "data.vlt" from any bytes, as the file layer reads it:
// its directory becomes the member index, then every member it names is read
// whole through the file layer, as the game's readers read their files. An
// archive or none, members read or refused, never a crash, a hang or an
// allocation the archive's bytes do not pay for.
#include "core/files/enArchiveIndex.h"
#include "core/files/enByteReader.h"
#include "core/files/wsFile.h"
#include "core/tests/enFuzzSeeds.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
constexpr std::size_t kMaxMembersRead = 64;

struct Member
{
    const char* name;
    std::string bytes;
    bool compressed;
};

// A folder of the process's own, the working folder from the first input on.
const fs::path& workingFolder()
{
    // Never destroyed: the clean-up at exit still needs it.
    static const fs::path& folder = *new fs::path([] {
        fs::path made = fs::temp_directory_path() / ("korlan-archive-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        fs::current_path(made);
        std::atexit([] {
            std::error_code error;
            fs::remove_all(workingFolder(), error);
        });
        return made;
    }());
    return folder;
}

// An archive as the data is packed: the data folders' files, compressed or stored.
std::vector<std::uint8_t> archiveOf(const std::vector<Member>& members)
{
    const fs::path path = fs::temp_directory_path() / ("korlan-archive-seed-" + std::to_string(::getpid()));
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return {};
    for (const Member& member : members)
    {
        zip_fileinfo info{};
        zipOpenNewFileInZip(zip, member.name, &info, nullptr, 0, nullptr, 0, nullptr,
                            member.compressed ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zip, member.bytes.data(), unsigned(member.bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::error_code error;
    fs::remove(path, error);
    return bytes;
}

// The names of the archive's members, as its directory gives them.
std::vector<std::string> memberNames(const char* archive)
{
    std::vector<std::string> names;
    unzFile zip = unzOpen(archive);
    if (zip == nullptr)
        return names;
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK && names.size() < kMaxMembersRead; at = unzGoToNextFile(zip))
    {
        char name[enArchiveIndex::kNameBufferSize] = {};
        unz_file_info info{};
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
            names.emplace_back(name);
    }
    unzClose(zip);
    return names;
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    const std::string scene = "<Scene>\r\n  <EggLists/>\r\n</Scene>\r\n";
    return {archiveOf({{"datascene/frontend.xml", scene, true},
                       {"DataGame/Options.XML", std::string(300, 'o'), true},
                       {"datagx/picture.gxi", std::string(64, '\x7F'), false}}),
            archiveOf({{"dataaudio/theme.wav", std::string(2000, '\0'), false}}), archiveOf({})};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    workingFolder();
    wsFile::closeArchive();
    {
        std::ofstream out("data.vlt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    if (!wsFile::openArchive())
        return 0;
    for (const std::string& name : memberNames("data.vlt"))
    {
        const enByteFile file = enByteFile::readDataFile(name.c_str());
        if (file.loaded() && file.data().size() > size * 1100 + 4096)
            __builtin_trap(); // more than deflate could have packed into the archive
        wsFile member;
        std::uint8_t byte = 0;
        if (member.open(name.c_str(), false, true))
            member.read(&byte, 1); // a member left open when the next one opens
    }
    wsFile::closeArchive();
    return 0;
}
