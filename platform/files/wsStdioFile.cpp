/*
 * Carries out file operations that need the POSIX descriptor or path behind a C stream: syncing,
 * cutting, measuring, stamping and reading at an offset. Calls that depend on written data flush
 * the stream first, because the kernel does not see bytes still in its buffer. The functions keep
 * no state between calls and report failure through their result.
 */
#include "platform/files/wsStdioFile.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

bool wsSyncFile(std::FILE* file)
{
    if (file == nullptr || std::fflush(file) != 0)
        return false;
    const int fd = fileno(file);
    int result;
    do
    {
        // A signal can interrupt fsync before it is done; that is no failure of the disk, so it is
        // called again.
        result = fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool wsTruncateFile(std::FILE* file, std::uint64_t length)
{
    // off_t is signed, so a greater length would turn negative in the cast below.
    if (file == nullptr || length > std::uint64_t(std::numeric_limits<off_t>::max()))
        return false;
    if (std::fflush(file) != 0)
        return false;
    return ftruncate(fileno(file), static_cast<off_t>(length)) == 0;
}

bool wsIsRegularFile(std::FILE* file)
{
    struct stat status;
    return file != nullptr && fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

bool wsFileLength(std::FILE* file, std::uint64_t& length)
{
    struct stat status;
    if (file == nullptr || fstat(fileno(file), &status) != 0 || status.st_size < 0)
        return false;
    length = static_cast<std::uint64_t>(status.st_size);
    return true;
}

namespace
{
// The path's status when it names an entry of that kind (S_IFDIR, S_IFREG).
bool statOfKind(const char* path, mode_t kind, struct stat& status)
{
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return path != nullptr && stat(path, &status) == 0 && (status.st_mode & S_IFMT) == kind;
}

void takeEntry(const struct stat& status, wsFolderStamp& stamp)
{
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.changedSeconds = status.st_mtim.tv_sec;
    stamp.changedNanoseconds = status.st_mtim.tv_nsec;
}
} // namespace

bool wsStampFolder(const char* path, wsFolderStamp& stamp)
{
    struct stat status;
    if (!statOfKind(path, S_IFDIR, status))
        return false;
    takeEntry(status, stamp);
    return true;
}

bool wsStampFile(const char* path, wsFileStamp& stamp)
{
    struct stat status;
    if (!statOfKind(path, S_IFREG, status))
        return false;
    takeEntry(status, stamp.entry);
    stamp.bytes = static_cast<std::uint64_t>(status.st_size);
    // The status time also moves when a file's write time is set back by hand, which the write
    // time alone would hide.
    stamp.statusChangedSeconds = status.st_ctim.tv_sec;
    stamp.statusChangedNanoseconds = status.st_ctim.tv_nsec;
    return true;
}

std::size_t wsReadFileAt(std::FILE* file, std::uint64_t offset, void* buffer, std::size_t count)
{
    if (file == nullptr || offset > std::uint64_t(std::numeric_limits<off_t>::max()))
        return 0;
    const int fd = fileno(file);
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count)
    {
        // pread may give fewer bytes than asked, so each turn asks for the rest: after 300 of
        // 1000, 700 more from offset + 300.
        const ssize_t got = pread(fd, bytes + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and a negative number an error; either way the bytes read so
        // far are still reported.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}
