/*
 * Opens a path as a loose file or, for reading only, as a member of one shared archive, and offers
 * the same read, tell and size calls for both. All objects share one archive handle with a single
 * open member, so opening another member closes the wsFile that held the last one. Writing,
 * seeking, flushing and truncating need a loose file and return false on a member. Since open()
 * starts with close(), a failed open leaves the object closed.
 */
#include "core/wsFile.h"

#include "core/enArchiveIndex.h"
#include "core/enCrc32.h"
#include "core/enFilePath.h"
#include "platform/files/wsStdioFile.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kArchiveName = "data.vlt";
// unzReadCurrentFile counts in int; larger reads go in pieces.
constexpr std::uint32_t kMemberReadPiece = 1u << 30;

// Shared by every wsFile; never destroyed, so that files in static objects
// can still close their members at exit.
struct Archive {
    unzFile handle = nullptr;
    // Made from handle, so closeArchive drops it before closing the handle.
    std::unique_ptr<enArchiveIndex> index;
    // The object whose member is open on handle, or null. It is not owned; close() clears it, and
    // the destructor goes through close().
    wsFile* memberOwner = nullptr;
};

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
    // The file type does not tell whether this process may read the file, so opening it is the
    // test.
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

std::unique_ptr<wsFile> wsFile::create()
{
    return std::make_unique<wsFile>();
}

wsFile::wsFile()
{
    // The result is not needed: loose files work without an archive, and each new object tries
    // again until one is open.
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
    const std::string path = enFilePath::toHost(kArchiveName);
    if (!looseFileOpens(path))
        return false;
    shared.handle = unzOpen(path.c_str());
    if (shared.handle == nullptr)
        return false;
    shared.index = std::make_unique<enArchiveIndex>(shared.handle);
    return true;
}

void wsFile::closeArchive()
{
    Archive& shared = archive();
    // The owner goes first, because its close() still uses the handle; it reports isOpen() as
    // false from then on.
    if (shared.memberOwner != nullptr)
        shared.memberOwner->close();
    shared.index.reset();
    if (shared.handle != nullptr)
        unzClose(shared.handle);
    shared.handle = nullptr;
}

bool wsFile::archiveHasMember(const char* path)
{
    const Archive& shared = archive();
    if (path == nullptr || shared.index == nullptr)
        return false;
    const std::string name = enArchiveIndex::memberName(path);
    return !name.empty() && shared.index->contains(name);
}

void wsFile::close()
{
    // member_ is true only while this object is the memberOwner, so clearing the owner cannot take
    // the member from another object.
    if (member_) {
        Archive& shared = archive();
        unzCloseCurrentFile(shared.handle);
        shared.memberOwner = nullptr;
        member_ = false;
    }
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    lastAccess_ = LastAccess::none;
}

bool wsFile::exists(const char* path)
{
    return existsOnDisk(path) || archiveHasMember(path);
}

bool wsFile::existsOnDisk(const char* path)
{
    return path != nullptr && looseFileOpens(enFilePath::toHost(path));
}

bool wsFile::isOpen()
{
    return file_ != nullptr || member_;
}

bool wsFile::open(const char* path, bool create, bool readOnly)
{
    close();
    if (path == nullptr)
        return false;
    // The disk comes first, so a loose file hides an archive member of the same name.
    const bool opened = openLoose(path, create, readOnly)
        || (readOnly && archiveIsOpen() && openMember(path));
    if (opened) {
        indent_ = 0;
        chunkDataStart_ = 0;
    }
    return opened;
}

bool wsFile::openLoose(const char* path, bool create, bool readOnly)
{
    const std::string host = enFilePath::toHost(path);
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

    // create means starting afresh: w+b empties a file that exists, while r+b keeps its contents
    // and needs it to be there.
    const char* mode = readOnly ? "rb" : (create ? "w+b" : "r+b");
    // Mode rb can neither create nor empty a file, so a separate wb open does that first.
    if (readOnly && create) {
        std::FILE* emptied = std::fopen(host.c_str(), "wb");
        if (emptied == nullptr)
            return false;
        std::fclose(emptied);
    }
    file_ = std::fopen(host.c_str(), mode);
    return file_ != nullptr;
}

bool wsFile::openMember(const char* path)
{
    Archive& shared = archive();
    const std::string name = enArchiveIndex::memberName(path);
    if (name.empty())
        return false;
    // One member reader for the whole archive: the previous holder loses it.
    if (shared.memberOwner != nullptr)
        shared.memberOwner->close();
    // seek selects the member that unzOpenCurrentFile then opens, so the order matters.
    if (!shared.index->seek(name) || unzOpenCurrentFile(shared.handle) != UNZ_OK)
        return false;

    // Sizes and positions are kept in 32 bits, so a larger member is refused instead of having its
    // size cut.
    unz_file_info info{};
    if (unzGetCurrentFileInfo(shared.handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.uncompressed_size > UINT32_MAX) {
        // The member is open but member_ is still false, so a later close() would not release it.
        unzCloseCurrentFile(shared.handle);
        return false;
    }
    shared.memberOwner = this;
    member_ = true;
    memberSize_ = static_cast<std::uint32_t>(info.uncompressed_size);
    memberRead_ = 0;
    memberCrc_ = 0;
    memberCrcWanted_ = static_cast<std::uint32_t>(info.crc);
    return true;
}

bool wsFile::flush()
{
    return file_ != nullptr && std::fflush(file_) == 0;
}

bool wsFile::sync()
{
    return file_ != nullptr && wsSyncFile(file_);
}

std::uint32_t wsFile::tell()
{
    if (member_) {
        const z_off_t position = unztell(archive().handle);
        return position < 0 ? 0 : static_cast<std::uint32_t>(position);
    }
    if (file_ == nullptr)
        return 0;
    const long position = std::ftell(file_);
    return position < 0 ? 0 : static_cast<std::uint32_t>(position);
}

std::uint32_t wsFile::size()
{
    if (member_)
        return memberSize_;
    if (file_ == nullptr)
        return 0;
    const long position = std::ftell(file_);
    if (position < 0 || std::fseek(file_, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file_);
    std::fseek(file_, position, SEEK_SET);
    // The seek back already separates a read from a write, so switchAccess need not add another.
    lastAccess_ = LastAccess::none;
    return end < 0 ? 0 : static_cast<std::uint32_t>(end);
}

void wsFile::switchAccess(LastAccess next)
{
    // C requires a repositioning between reading and writing on one stream; seeking by 0 meets
    // that without moving.
    if (lastAccess_ != LastAccess::none && lastAccess_ != next)
        std::fseek(file_, 0, SEEK_CUR);
    lastAccess_ = next;
}

bool wsFile::read(void* buffer, std::uint32_t count)
{
    if (member_)
        return readMember(buffer, count);
    if (file_ == nullptr)
        return false;
    if (count == 0)
        return true;
    switchAccess(LastAccess::read);
    return std::fread(buffer, 1, count, file_) == count;
}

bool wsFile::readMember(void* buffer, std::uint32_t count)
{
    unzFile handle = archive().handle;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::uint32_t done = 0;
    while (done < count) {
        const std::uint32_t piece = std::min(count - done, kMemberReadPiece);
        const int got = unzReadCurrentFile(handle, bytes + done, piece);
        if (got > 0) {
            // The checksum runs on across calls, which works because members cannot seek and so
            // are read in order. It is compared once the last byte is in: a 100-byte member read
            // as 60 and 40 is checked on the second call.
            memberCrc_ = crc32(bytes + done, std::size_t(got), memberCrc_);
            memberRead_ += static_cast<std::uint32_t>(got);
        }
        // A smaller count means the member ended early and a negative one an error; bytes that did
        // arrive are already in the buffer.
        if (got != static_cast<int>(piece))
            return false;
        done += piece;
    }
    // A damaged member must not pass for the data it should have held.
    return memberRead_ != memberSize_ || memberCrc_ == memberCrcWanted_;
}

bool wsFile::seek(std::uint32_t position)
{
    if (file_ == nullptr)
        return false;
    lastAccess_ = LastAccess::none;
    // Where long has 32 bits, a position of 2^31 or more turns negative and fseek refuses it.
    return std::fseek(file_, long(position), SEEK_SET) == 0 && std::ftell(file_) == long(position);
}

bool wsFile::truncate(std::uint32_t position)
{
    // The seek writes out buffered data first, so none of it reaches the file after the cut.
    return seek(position) && wsTruncateFile(file_, position);
}

bool wsFile::write(const void* buffer, std::uint32_t count)
{
    if (file_ == nullptr)
        return false;
    if (count == 0)
        return true;
    switchAccess(LastAccess::write);
    return std::fwrite(buffer, 1, count, file_) == count;
}

bool wsFile::writeFloat(float value)
{
    return writeU32(std::bit_cast<std::uint32_t>(value));
}

bool wsFile::readFloat(float& value)
{
    std::uint32_t bits;
    // On failure value keeps what it held before.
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
    // Stops at the first failure, so x or x and y may already be written.
    return writeFloat(x) && writeFloat(y) && writeFloat(z);
}

bool wsFile::readLine(char* buffer, std::int32_t bufferSize)
{
    constexpr char kCarriageReturn = 13;
    constexpr char kLineFeed = 10;
    if (bufferSize < 1)
        return false;
    std::int32_t stored = 0;
    while (stored < bufferSize) {
        std::uint8_t byte;
        // A last line without a line feed ends here: its text is in the buffer although the result
        // is false.
        if (!readByte(byte)) {
            buffer[stored] = '\0';
            return false;
        }
        const char c = static_cast<char>(byte);
        if (c == kLineFeed) {
            buffer[stored] = '\0';
            return true;
        }
        // A carriage return is stored but not counted, so the next byte overwrites it: "ab", 13,
        // 10 puts 13 at index 2, then the closing zero replaces it and "ab" remains.
        buffer[stored] = c;
        if (c != kCarriageReturn)
            ++stored;
    }
    return false;
}

bool wsFile::canWrite(const char* path)
{
    if (path == nullptr)
        return false;
    // Its constructor tries to open the archive, so members are found even if no wsFile existed
    // before.
    wsFile probe;
    if (!probe.exists(path))
        return true;
    std::error_code error;
    const fs::file_status status = fs::status(enFilePath::toHost(path), error);
    // A path found only in the archive has no regular file on disk and so gives false.
    return fs::is_regular_file(status) && !isReadOnly(status);
}
