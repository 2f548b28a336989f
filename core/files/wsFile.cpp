#include "core/files/wsFile.h"

#include "core/files/enArchiveIndex.h"
#include "core/files/enFilePath.h"
#include "core/files/wsArchiveStream.h"
#include "platform/files/wsStdioFile.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr const char* kArchiveName = "data.vlt";
// unzReadCurrentFile counts in int; larger reads go in pieces.
constexpr std::uint32_t kMemberReadPiece = 1u << 30;
// A loose file's stream buffer, given to stdio so that it need not ask the
// file system for the best size on the first read.
constexpr std::size_t kStreamBufferBytes = 16 * 1024;
// Deflate packs at most about 1032 bytes into one: a member that claims more
// than its packed bytes could hold is damaged, and its size is never allocated.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kDeflateSlack = 1024;
// Past this many names the working folder's known absences are gathered anew.
constexpr std::size_t kMaxAbsentNames = 64;

// Shared by every wsFile; never destroyed, so that files in static objects
// can still close their members at exit. Files are made on any thread, so
// opening and closing the archive hold the mutex; its members are read on the
// main thread only.
struct Archive
{
    std::mutex openMutex;
    std::atomic<unzFile> handle = nullptr;
    std::uint64_t bytes = 0; // the archive file's size
    std::unique_ptr<enArchiveIndex> index;
    wsFile* memberOwner = nullptr;
};

// The thread that ran the program's static initialisation: the main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();

// One member reader serves the whole archive, so a member opened on another
// thread would close or read beside the main thread's. In builds with
// assertions that is a fault of the program and stops it with its reason;
// otherwise the member is refused, as if absent.
bool onMainThread(const char* path)
{
    if (std::this_thread::get_id() == g_mainThread)
        return true;
#ifndef NDEBUG
    std::fprintf(stderr, "wsFile: archive member %s opened off the main thread\n", path);
    std::abort();
#else
    (void)path;
    return false;
#endif
}

// Whether the archive's bytes can hold what the member's record claims: its
// packed bytes inside the archive, and no more unpacked bytes than they
// could give (stored members give exactly as many).
bool sizesHold(const unz_file_info& info, std::uint64_t archiveBytes)
{
    if (info.compressed_size > archiveBytes)
        return false;
    if (info.compression_method == 0)
        return info.uncompressed_size == info.compressed_size;
    return info.uncompressed_size <= info.compressed_size * kMaxDeflateRatio + kDeflateSlack;
}

Archive& archive()
{
    static Archive& shared = *new Archive;
    return shared;
}

bool isReadOnly(const fs::file_status& status)
{
    return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// A loose file that opens for reading: a readable regular file.
bool looseFileOpens(const std::string& hostPath)
{
    std::error_code error;
    if (!fs::is_regular_file(fs::status(hostPath, error)))
        return false;
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

// The names the working folder holds no entry of, in any case, found while
// it stays the same folder, unchanged and settled: the path layer would give
// the same answers, each after finding the folder's path and its stat.
struct AbsentNames
{
    wsFolderStamp folder;
    std::vector<std::string> names;
};

bool isSettled(const wsFolderStamp& folder)
{
    using namespace std::chrono;
    const auto changed = seconds(folder.changedSeconds) + nanoseconds(folder.changedNanoseconds);
    return system_clock::now().time_since_epoch() - changed > enFilePath::kSettleTime;
}

// The folder is stamped before it is listed, so that a change between the two
// leaves the answer kept under a stamp that no longer matches.
bool workingFolderMayHold(std::string_view name)
{
    static AbsentNames& absent = *new AbsentNames;
    static std::mutex& absentMutex = *new std::mutex; // loose files open on any thread
    const std::lock_guard lock(absentMutex);
    wsFolderStamp folder;
    const bool unchanging = wsStampFolder(".", folder) && isSettled(folder);
    if (!unchanging || folder != absent.folder || absent.names.size() >= kMaxAbsentNames)
    {
        absent.names.clear();
        absent.folder = folder;
    }
    if (unchanging && std::find(absent.names.begin(), absent.names.end(), name) != absent.names.end())
        return false;
    if (enFilePath::workingFolderMayHold(name))
        return true;
    if (unchanging)
        absent.names.emplace_back(name);
    return false;
}

// The first entry a relative host path names in the working folder; empty
// when the path does not start there.
std::string_view workingFolderEntry(std::string_view hostPath)
{
    if (hostPath.empty() || hostPath.front() == '/')
        return {};
    const std::string_view first = hostPath.substr(0, hostPath.find('/'));
    return first == "." || first == ".." ? std::string_view() : first;
}

}

std::unique_ptr<wsFile> wsFile::create()
{
    return std::make_unique<wsFile>();
}

wsFile::wsFile()
{
    openArchive();
}

wsFile::~wsFile()
{
    close();
}

bool wsFile::archiveIsOpen()
{
    return archive().handle != nullptr;
}

bool wsFile::openArchive()
{
    Archive& shared = archive();
    if (shared.handle != nullptr)
        return true;
    const std::lock_guard lock(shared.openMutex);
    if (shared.handle != nullptr)
        return true;
    // Asked at every file's creation: an archive the folder listing lacks is
    // not there, and needs no stat.
    if (!workingFolderMayHold(kArchiveName))
        return false;
    const std::string path = enFilePath::toHost(kArchiveName);
    if (!looseFileOpens(path))
        return false;
    zlib_filefunc64_def functions = wsArchiveStream::functions();
    unzFile opened = unzOpen2_64(path.c_str(), &functions);
    if (opened == nullptr)
        return false;
    std::error_code error;
    shared.bytes = fs::file_size(path, error);
    shared.index = std::make_unique<enArchiveIndex>(opened);
    shared.handle = opened; // last: a file that sees the handle finds the index
    return true;
}

void wsFile::closeArchive()
{
    Archive& shared = archive();
    if (shared.memberOwner != nullptr)
        shared.memberOwner->close();
    const std::lock_guard lock(shared.openMutex);
    unzFile open = shared.handle.exchange(nullptr);
    shared.index.reset();
    if (open != nullptr)
        unzClose(open);
}

bool wsFile::archiveHasMember(const char* path)
{
    const Archive& shared = archive();
    if (path == nullptr || shared.handle == nullptr)
        return false;
    const std::string name = enArchiveIndex::memberName(path);
    return !name.empty() && shared.index->contains(name);
}

void wsFile::close()
{
    if (m_member)
    {
        Archive& shared = archive();
        if (!m_memberEnded)
            unzCloseCurrentFile(shared.handle);
        shared.memberOwner = nullptr;
        m_member = false;
    }
    if (m_file != nullptr)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_lastAccess = LastAccess::none;
    m_atStart = false;
}

bool wsFile::exists(const char* path)
{
    return existsOnDisk(path) || archiveHasMember(path);
}

bool wsFile::stampOf(const char* path, wsFileStamp& stamp)
{
    return stampThrough(path, nullptr, stamp);
}

wsFile::HostFolder wsFile::hostFolderOf(std::string_view gameFolder)
{
    HostFolder folder;
    folder.path = enFilePath::toHost(gameFolder, folder.mayExist);
    return folder;
}

bool wsFile::stampOf(const char* path, const HostFolder& folder, wsFileStamp& stamp)
{
    return stampThrough(path, &folder, stamp);
}

bool wsFile::stampThrough(const char* path, const HostFolder* folder, wsFileStamp& stamp)
{
    if (path == nullptr || *path == '\0')
        return false;
    std::string exact(path);
    std::replace(exact.begin(), exact.end(), '\\', '/');
    if (wsStampFile(exact.c_str(), stamp))
        return true;
    // toHost resolves a path a component at a time, and keeps a name that is
    // there as given: a file found in the folder as named is what it finds.
    const std::size_t nameAt = exact.rfind('/');
    if (folder != nullptr && folder->mayExist && nameAt != std::string::npos && nameAt != 0)
    {
        std::string inFolder = folder->path;
        inFolder.append(exact, nameAt);
        if (wsStampFile(inFolder.c_str(), stamp))
            return true;
    }
    bool mayExist = true;
    const std::string host = enFilePath::toHost(path, mayExist);
    if (mayExist && wsStampFile(host.c_str(), stamp))
        return true;
    openArchive();
    if (!archiveHasMember(path))
        return false;
    stamp = wsFileStamp{};
    return true;
}

bool wsFile::existsOnDisk(const char* path)
{
    return path != nullptr && looseFileOpens(enFilePath::toHost(path));
}

bool wsFile::isOpen()
{
    return m_file != nullptr || m_member;
}

bool wsFile::open(const char* path, bool create, bool readOnly)
{
    close();
    if (path == nullptr)
        return false;
    const bool opened = openLoose(path, create, readOnly) || (readOnly && archiveIsOpen() && openMember(path));
    if (opened)
    {
        m_indent = 0;
        m_chunkDataStart = 0;
        m_atStart = m_file != nullptr;
        m_readOnly = readOnly;
        if (m_file != nullptr)
            bufferStream();
    }
    return opened;
}

bool wsFile::openLoose(const char* path, bool create, bool readOnly)
{
    // Most reads name the file exactly: the path layer would find the same
    // file with a stat, so open it at once and check what it is afterwards.
    if (readOnly && !create)
    {
        std::string exact(path);
        std::replace(exact.begin(), exact.end(), '\\', '/');
        m_file = exact.empty() ? nullptr : std::fopen(exact.c_str(), "rb");
        if (m_file != nullptr && wsIsRegularFile(m_file))
            return true;
        if (m_file != nullptr)
            std::fclose(m_file);
        m_file = nullptr;
        // An archive member, mostly: the working folder's kept listing tells
        // that nothing by that name lies there in any case, without a stat.
        const std::string_view first = workingFolderEntry(exact);
        if (!first.empty() && !workingFolderMayHold(first))
            return false;
    }

    bool mayExist = true;
    const std::string host = enFilePath::toHost(path, mayExist);
    // A path the case-insensitive walk could not follow is absent: an archive
    // member, mostly, which is looked up next.
    if (!mayExist && !create)
        return false;
    std::error_code error;
    const fs::file_status status = fs::status(host, error);
    const bool present = fs::exists(status);
    // Only regular files: a folder or a pipe is not a file to read or write.
    if (present && !fs::is_regular_file(status))
        return false;
    // A read-only file is never opened for writing, even by a privileged user.
    if (present && !readOnly && isReadOnly(status))
        return false;
    if (!present && !create)
        return false;

    const char* mode = readOnly ? "rb" : (create ? "w+b" : "r+b");
    if (readOnly && create)
    {
        enFilePath::OwnChange change(host);
        std::FILE* emptied = std::fopen(host.c_str(), "wb");
        if (emptied == nullptr)
            return false;
        std::fclose(emptied);
        if (!present)
            change.created();
    }
    enFilePath::OwnChange change(host);
    m_file = std::fopen(host.c_str(), mode);
    if (m_file != nullptr && !present)
        change.created();
    return m_file != nullptr;
}

bool wsFile::openMember(const char* path)
{
    if (!onMainThread(path))
        return false;
    Archive& shared = archive();
    const std::string name = enArchiveIndex::memberName(path);
    if (name.empty() || !shared.index->contains(name))
        return false;
    // One member reader for the whole archive: the previous holder loses it.
    if (shared.memberOwner != nullptr)
        shared.memberOwner->close();
    if (!shared.index->seek(name) || unzOpenCurrentFile(shared.handle) != UNZ_OK)
        return false;

    unz_file_info info{};
    if (unzGetCurrentFileInfo(shared.handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > UINT32_MAX)
    {
        unzCloseCurrentFile(shared.handle);
        return false;
    }
    shared.memberOwner = this;
    m_member = true;
    m_memberSize = static_cast<std::uint32_t>(info.uncompressed_size);
    m_memberSizeHolds = sizesHold(info, shared.bytes);
    m_memberRead = 0;
    m_memberEnded = false;
    return true;
}

bool wsFile::flush()
{
    return m_file != nullptr && std::fflush(m_file) == 0;
}

namespace
{
std::atomic<std::uint64_t> g_syncs{0};
} // namespace

bool wsFile::sync()
{
    if (m_file == nullptr)
        return false;
    ++g_syncs;
    return wsSyncFile(m_file);
}

std::uint64_t wsFile::syncCount()
{
    return g_syncs;
}

std::uint32_t wsFile::tell()
{
    if (m_member && m_memberEnded)
        return m_memberRead;
    if (m_member)
    {
        const z_off_t position = unztell(archive().handle);
        return position < 0 ? 0 : static_cast<std::uint32_t>(position);
    }
    if (m_file == nullptr)
        return 0;
    const long position = std::ftell(m_file);
    return position < 0 ? 0 : static_cast<std::uint32_t>(position);
}

std::uint32_t wsFile::size()
{
    if (m_member)
        return m_memberSize;
    if (m_file == nullptr)
        return 0;
    // Nothing of a read-only stream waits in its buffer to be written.
    if (std::uint64_t length = 0; m_readOnly && wsFileLength(m_file, length))
        return static_cast<std::uint32_t>(length);
    const long position = m_atStart ? 0 : std::ftell(m_file);
    if (position < 0 || std::fseek(m_file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(m_file);
    std::fseek(m_file, position, SEEK_SET);
    m_lastAccess = LastAccess::none;
    return end < 0 ? 0 : static_cast<std::uint32_t>(end);
}

void wsFile::bufferStream()
{
    if (!m_streamBuffer)
        m_streamBuffer = std::make_unique_for_overwrite<char[]>(kStreamBufferBytes);
    std::setvbuf(m_file, m_streamBuffer.get(), _IOFBF, kStreamBufferBytes);
}

void wsFile::switchAccess(LastAccess next)
{
    if (m_lastAccess != LastAccess::none && m_lastAccess != next)
        std::fseek(m_file, 0, SEEK_CUR);
    m_lastAccess = next;
    m_atStart = false;
}

bool wsFile::read(void* buffer, std::uint32_t count)
{
    if (m_member)
        return readMember(buffer, count);
    if (m_file == nullptr)
        return false;
    if (count == 0)
        return true;
    switchAccess(LastAccess::read);
    return std::fread(buffer, 1, count, m_file) == count;
}

bool wsFile::readMember(void* buffer, std::uint32_t count)
{
    if (m_memberEnded)
        return count == 0;
    unzFile handle = archive().handle;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::uint32_t done = 0;
    while (done < count)
    {
        const std::uint32_t piece = std::min(count - done, kMemberReadPiece);
        const int got = unzReadCurrentFile(handle, bytes + done, piece);
        if (got > 0)
            m_memberRead += static_cast<std::uint32_t>(got);
        if (got != static_cast<int>(piece))
            return false;
        done += piece;
    }
    // A damaged member must not pass for the data it should have held: the
    // archive reader checks the CRC it kept while reading as the member
    // closes, read to its end.
    if (m_memberRead != m_memberSize)
        return true;
    m_memberEnded = true;
    return unzCloseCurrentFile(handle) == UNZ_OK;
}

bool wsFile::seek(std::uint32_t position)
{
    if (m_file == nullptr)
        return false;
    m_lastAccess = LastAccess::none;
    m_atStart = false;
    return std::fseek(m_file, long(position), SEEK_SET) == 0 && std::ftell(m_file) == long(position);
}

bool wsFile::truncate(std::uint32_t position)
{
    return seek(position) && wsTruncateFile(m_file, position);
}

namespace
{
// Bytes that may still be written before writes fail; negative for no limit.
std::int64_t g_writeAllowance = -1;
} // namespace

void wsFile::failWritesAfter(std::int64_t bytes)
{
    g_writeAllowance = bytes < 0 ? -1 : bytes;
}

bool wsFile::write(const void* buffer, std::uint32_t count)
{
    if (m_file == nullptr)
        return false;
    if (count == 0)
        return true;
    switchAccess(LastAccess::write);
    if (g_writeAllowance >= 0 && g_writeAllowance < count)
    {
        // The disk takes what fits, then fails, as a full one does.
        const auto fits = static_cast<std::uint32_t>(g_writeAllowance);
        g_writeAllowance -= static_cast<std::int64_t>(std::fwrite(buffer, 1, fits, m_file));
        return false;
    }
    const std::size_t written = std::fwrite(buffer, 1, count, m_file);
    if (g_writeAllowance >= 0)
        g_writeAllowance -= static_cast<std::int64_t>(written);
    return written == count;
}

bool wsFile::writeFloat(float value)
{
    return writeU32(std::bit_cast<std::uint32_t>(value));
}

bool wsFile::readFloat(float& value)
{
    std::uint32_t bits;
    if (!readU32(bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool wsFile::writeInt(std::int32_t value)
{
    return writeU32(static_cast<std::uint32_t>(value));
}

bool wsFile::readInt(std::int32_t& value)
{
    std::uint32_t bits;
    if (!readU32(bits))
        return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool wsFile::writeByte(std::uint8_t value)
{
    return write(&value, 1);
}

bool wsFile::readByte(std::uint8_t& value)
{
    return read(&value, 1);
}

bool wsFile::writeVector3(float x, float y, float z)
{
    return writeFloat(x) && writeFloat(y) && writeFloat(z);
}

bool wsFile::readLine(char* buffer, std::int32_t bufferSize)
{
    constexpr char kCarriageReturn = 13;
    constexpr char kLineFeed = 10;
    if (bufferSize < 1)
        return false;
    std::int32_t stored = 0;
    while (stored < bufferSize)
    {
        std::uint8_t byte;
        if (!readByte(byte))
        {
            buffer[stored] = '\0';
            return false;
        }
        const char c = static_cast<char>(byte);
        if (c == kLineFeed)
        {
            buffer[stored] = '\0';
            return true;
        }
        buffer[stored] = c;
        if (c != kCarriageReturn)
            ++stored;
    }
    return false;
}

bool wsFile::folderExists(const char* path)
{
    if (path == nullptr)
        return false;
    const fs::path folder = fs::path(enFilePath::toHost(path)).parent_path();
    std::error_code error;
    return folder.empty() || fs::is_directory(folder, error);
}

bool wsFile::canWrite(const char* path)
{
    if (path == nullptr)
        return false;
    wsFile probe;
    if (!probe.exists(path))
        return true;
    std::error_code error;
    const fs::file_status status = fs::status(enFilePath::toHost(path), error);
    return fs::is_regular_file(status) && !isReadOnly(status);
}
