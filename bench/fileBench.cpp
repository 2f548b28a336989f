// Opening and reading 2,000 files of 4 KB through the file layer: loose files
// against fopen and fread, archive members against minizip with a hash index.

#include "benchSupport.h"

#include "core/files/wsFile.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <unordered_map>

namespace
{
namespace fs = std::filesystem;

// The same 2,000 contents are written twice, as loose files and as deflated members of one
// archive, and each pair of runs reads one of the two sets. folders makes them on first use and
// removes them at program exit. The engine finds its files through the current folder, so its run
// moves there and back, while the peers use full paths. Every read goes into one reused buffer of
// kFileSize bytes, which relies on no file being larger.
constexpr int kFiles = 2000;
constexpr std::size_t kFileSize = 4096;

struct Folders
{
    fs::path loose;   // the files on disk, no archive
    fs::path archive; // only data.vlt
    std::vector<std::string> gamePaths;   // "DataGame\Bench\File0001.dat"
    std::vector<std::string> memberNames; // "datagame/bench/file0001.dat"
    std::vector<std::string> hostPaths;   // relative to the loose folder
};

// The seed depends on the index alone, so files differ from each other. Drawing from only eight
// letters leaves about 3 bits of information in each byte, which gives deflate something to
// compress.
std::string fileBytes(int index)
{
    benchRandom random(std::uint32_t(index) + 1);
    std::string bytes(kFileSize, '\0');
    for (char& c : bytes)
        c = static_cast<char>('a' + random.below(8));
    return bytes;
}

const Folders& folders()
{
    static const Folders made = [] {
        Folders f;
        // The process id keeps two benchmark programs running at once out of each other's files.
        const fs::path root = fs::temp_directory_path() / ("korlan-bench-" + std::to_string(::getpid()));
        f.loose = root / "loose";
        f.archive = root / "archive";
        fs::create_directories(f.loose / "DataGame" / "Bench");
        fs::create_directories(f.archive);
        zipFile zip = zipOpen((f.archive / "data.vlt").c_str(), APPEND_STATUS_CREATE);
        for (int i = 0; i < kFiles; ++i)
        {
            char name[64];
            std::snprintf(name, sizeof name, "File%04d.dat", i);
            f.gamePaths.push_back(std::string("DataGame\\Bench\\") + name);
            f.hostPaths.push_back(std::string("DataGame/Bench/") + name);
            std::string member = "datagame/bench/" + std::string(name);
            // Member names are stored in lower case, and memberNames keeps the same spelling
            // because the peer's index matches exactly. The cast matters because tolower is
            // undefined for negative char values.
            for (char& c : member)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            f.memberNames.push_back(member);

            const std::string bytes = fileBytes(i);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before any run opens it.
            std::ofstream(f.loose / f.hostPaths.back(), std::ios::binary).write(bytes.data(), kFileSize);
            zip_fileinfo info{};
            zipOpenNewFileInZip(zip, member.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION);
            zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size()));
            zipCloseFileInZip(zip);
        }
        // Closing writes the archive's central directory, without which no reader could list the
        // members.
        zipClose(zip, nullptr);
        // The exit handler captures nothing, as atexit takes a plain function, so it needs a
        // static path. Made before the handler is registered, the path is destroyed after the
        // handler has run.
        static const fs::path madeRoot = root;
        std::atexit([] {
            std::error_code error;
            fs::remove_all(madeRoot, error);
        });
        return f;
    }();
    return made;
}

// closeArchive is a static call, so an open archive belongs to the program and not to one file; it
// is closed before the folder it came from is left.
void enter(const fs::path& folder)
{
    wsFile::closeArchive();
    fs::current_path(folder);
}

void engineRun(benchmark::State& state, bool archive)
{
    const Folders& f = folders();
    // Remembered so that the runs that follow start from the folder this one found.
    const fs::path previous = fs::current_path();
    enter(archive ? f.archive : f.loose);
    std::vector<char> buffer(kFileSize);
    for (auto _ : state)
    {
        for (const std::string& path : f.gamePaths)
        {
            wsFile file;
            if (!file.open(path.c_str(), false, true) || !file.read(buffer.data(), file.size()))
                state.SkipWithError("a file did not read");
        }
    }
    enter(previous);
}

void peerLooseRun(benchmark::State& state)
{
    const Folders& f = folders();
    std::vector<char> buffer(kFileSize);
    // Full paths are joined before the loop, which leaves string building out of the timing and
    // the current folder untouched.
    std::vector<std::string> paths;
    for (const std::string& path : f.hostPaths)
        paths.push_back((f.loose / path).string());
    for (auto _ : state)
    {
        for (const std::string& path : paths)
        {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr)
            {
                state.SkipWithError("a file did not open");
                // This leaves only the loop over the paths; the calls below need an open file.
                break;
            }
            std::fseek(file, 0, SEEK_END);
            const long size = std::ftell(file);
            std::fseek(file, 0, SEEK_SET);
            if (std::fread(buffer.data(), 1, std::size_t(size), file) != std::size_t(size))
                state.SkipWithError("a file did not read");
            std::fclose(file);
        }
    }
}

void peerArchiveRun(benchmark::State& state)
{
    const Folders& f = folders();
    unzFile zip = unzOpen((f.archive / "data.vlt").c_str());
    // Filled before timing starts, the index spares the peer a walk through the directory for each
    // member. If the archive did not open it stays empty, and every lookup below fails before zip
    // is used.
    std::unordered_map<std::string, unz_file_pos> index;
    if (zip != nullptr && unzGoToFirstFile(zip) == UNZ_OK)
    {
        // The first member is already current, so it is recorded before advancing; the loop ends
        // when there is no next one.
        do
        {
            char name[260];
            unz_file_pos position{};
            unz_file_info info{};
            unzGetFilePos(zip, &position);
            unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
            index.emplace(name, position);
        } while (unzGoToNextFile(zip) == UNZ_OK);
    }
    std::vector<char> buffer(kFileSize);
    for (auto _ : state)
    {
        for (const std::string& member : f.memberNames)
        {
            auto found = index.find(member);
            unz_file_info info{};
            // The order is fixed: position, open, ask the size, read, close, and the first failure
            // skips the rest. Closing is checked too, since that is where minizip reports a CRC
            // mismatch after a full read.
            if (found == index.end() || unzGoToFilePos(zip, &found->second) != UNZ_OK ||
                unzOpenCurrentFile(zip) != UNZ_OK ||
                unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
                unzReadCurrentFile(zip, buffer.data(), unsigned(info.uncompressed_size)) !=
                    int(info.uncompressed_size) ||
                unzCloseCurrentFile(zip) != UNZ_OK)
                state.SkipWithError("a member did not read");
        }
    }
    unzClose(zip);
}

// Initialising this constant registers the runs before main starts. One engineRun serves both
// sets, told apart by its flag.
const bool registered = [] {
    benchAdd("files_2000x4KB_loose/korlan", engineRun, false);
    benchAdd("files_2000x4KB_loose/peer:fopen+fread", peerLooseRun);
    benchAdd("files_2000x4KB_archive/korlan", engineRun, true);
    benchAdd("files_2000x4KB_archive/peer:minizip+hash_index", peerArchiveRun);
    return true;
}();
}
