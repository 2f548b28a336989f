/*
 * Reads, lists, copies, replaces and deletes files given by game path, which enFilePath::toHost
 * turns into a host path first. Failures come back as false, 0, no value or a shorter list, not as
 * a logged error. Safe saves write a temporary file beside the target, optionally back the target
 * up, then rename the temporary over it. Deletions and the renames of those saves are told to
 * enFilePath::OwnChange, so that kept folder listings can follow them.
 */
#include "core/files/enFileUtil.h"

#include "core/files/enFilePath.h"
#include "core/files/wsFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// Shared by the save code and removeSaveTemporaries, which finds leftovers by this suffix alone.
// Being only a suffix, it keeps the temporary in the target's folder, where a rename needs no
// copying.
constexpr const char* kTemporarySuffix = ".tmp";

// Follows symbolic links. The error is dropped because a path that cannot be examined then counts
// as neither existing nor a regular file.
fs::file_status statusOf(const std::string& hostPath)
{
    std::error_code error;
    return fs::status(hostPath, error);
}

bool isWritableFile(const fs::file_status& status)
{
    return fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) != fs::perms::none;
}

void removeQuietly(const std::string& hostPath)
{
    std::error_code error;
    // Made before the removal, since it records the folder's modification time as it was until
    // then.
    enFilePath::OwnChange change(hostPath);
    if (fs::remove(hostPath, error))
        change.removed();
}

std::uint32_t secondsSince1970(fs::file_time_type time)
{
    using namespace std::chrono;
    // Times before 1970 become 0 and times past 4294967295 seconds stay at that value, where a
    // plain cast would wrap round.
    const auto seconds = duration_cast<std::chrono::seconds>(file_clock::to_sys(time).time_since_epoch()).count();
    if (seconds <= 0)
        return 0;
    return seconds > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                               : static_cast<std::uint32_t>(seconds);
}

}

std::uint32_t fileModificationTime(const char* path)
{
    if (path == nullptr)
        return 0;
    wsFile::openArchive();
    // A loose file wins over an archive member of the same name; a member has one fixed time. If
    // the loose file's time cannot be read the result is 0, without a look in the archive.
    if (wsFile::existsOnDisk(path))
    {
        std::error_code error;
        const fs::file_time_type time = fs::last_write_time(enFilePath::toHost(path), error);
        return error ? 0 : secondsSince1970(time);
    }
    return wsFile::archiveHasMember(path) ? kMemberModificationTime : 0;
}

std::optional<std::string> readTextFile(const char* path)
{
    if (path == nullptr)
        return std::nullopt;
    const std::string host = enFilePath::toHost(path);
    if (!fs::is_regular_file(statusOf(host)))
        return std::nullopt;
    std::FILE* file = std::fopen(host.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    std::string text;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    // An empty file skips the read and gives an empty text, while a failed size query gives no
    // value.
    if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0)
    {
        text.resize(std::size_t(size));
        text.resize(std::fread(text.data(), 1, text.size(), file));
    }
    std::fclose(file);
    if (size < 0)
        return std::nullopt;

    // Text mode: each CR LF reads as LF.
    std::size_t out = 0;
    // Compacts in place, as out never passes in. Only a CR directly before an LF is dropped: CR CR
    // LF becomes CR LF, and a lone CR stays.
    for (std::size_t in = 0; in < text.size(); ++in)
    {
        if (text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n')
            continue;
        text[out++] = text[in];
    }
    text.resize(out);
    return text;
}

std::vector<enFolderEntry> listFolder(const char* path)
{
    std::vector<enFolderEntry> entries;
    if (!path)
        return entries;
    std::error_code error;
    fs::directory_iterator it(enFilePath::toHost(path), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
    {
        // Kept apart from the loop's error, so one entry whose type cannot be read counts as no
        // folder and does not end the listing.
        std::error_code typeError;
        entries.push_back({it->path().filename().string(), it->is_directory(typeError)});
    }
    // Names equal but for case are ordered by their bytes, so the result does not depend on the
    // file system's order: "b", "a", "A" become "A", "a", "b".
    std::sort(entries.begin(), entries.end(), [](const enFolderEntry& a, const enFolderEntry& b) {
        const auto lowerLess = [](char x, char y) { return enFilePath::lowerAscii(x) < enFilePath::lowerAscii(y); };
        if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), lowerLess))
            return true;
        if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(), lowerLess))
            return false;
        return a.name < b.name;
    });
    return entries;
}

bool copyFile(const char* target, const char* source)
{
    if (target == nullptr || source == nullptr)
        return false;
    const std::string from = enFilePath::toHost(source);
    const std::string to = enFilePath::toHost(target);
    if (!fs::is_regular_file(statusOf(from)))
        return false;
    const fs::file_status targetStatus = statusOf(to);
    // A missing target is fine; an existing one must be a regular file with the owner's write bit,
    // even if the host would let the process write anyway.
    if (fs::exists(targetStatus) && !isWritableFile(targetStatus))
        return false;
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return !error;
}

bool makeFileWritable(const char* path)
{
    if (path == nullptr)
        return false;
    std::error_code error;
    // Adds the one bit and keeps the others, so mode 0444 becomes 0644 and isWritableFile accepts
    // the file.
    fs::permissions(enFilePath::toHost(path), fs::perms::owner_write, fs::perm_options::add, error);
    return !error;
}

bool replaceFile(const char* target, const char* source)
{
    if (target == nullptr || source == nullptr)
        return false;
    std::error_code error;
    fs::rename(enFilePath::toHost(source), enFilePath::toHost(target), error);
    return !error;
}

bool deleteFile(const char* path)
{
    if (path == nullptr)
        return false;
    const std::string host = enFilePath::toHost(path);
    std::error_code error;
    // Refused here because fs::remove would also delete an empty folder. The link itself is
    // examined, so a link to a folder can be deleted without touching that folder.
    if (fs::is_directory(fs::symlink_status(host, error)))
        return false;
    enFilePath::OwnChange change(host);
    if (!fs::remove(host, error) || error)
        return false;
    change.removed();
    return true;
}

namespace
{
// The target's bytes, whole; none when it cannot be read.
std::optional<std::string> readWhole(const std::string& hostPath)
{
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    std::size_t got = 0;
    // A count of 0 means either the end or an error; ferror tells them apart, so a partly read
    // target is not taken for a whole one.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return bytes;
}

// The target copied to the backup through the backup's own temporary file,
// flushed, then renamed over it: a kill or a full disk during the copy
// leaves the old backup, never an empty or short one. False when the target
// is only an archive member (nothing loose to keep) or a step fails.
bool backUp(const std::string& target, bool onDisk, const std::string& backup)
{
    if (!onDisk)
        return false;
    const std::optional<std::string> bytes = readWhole(target);
    if (!bytes)
        return false;
    const std::string temporary = backup + kTemporarySuffix;
    removeQuietly(temporary);
    {
        wsFile file;
        // The sync comes before the rename, so the backup's name does not pass to bytes still
        // waiting to reach the disk.
        const bool written = file.open(temporary.c_str(), true, false) &&
                             file.write(bytes->data(), static_cast<std::uint32_t>(bytes->size())) && file.sync();
        file.close();
        if (!written)
        {
            removeQuietly(temporary);
            return false;
        }
    }
    enFilePath::OwnChange gone(temporary);
    std::error_code error;
    fs::rename(temporary, backup, error);
    if (error)
    {
        removeQuietly(temporary);
        return false;
    }
    // The order matters. If the listing has time T1 and the rename sets T2, removed() matches T1
    // and stores T2; the second object then starts from T2 and matches too. Reversed, it would
    // compare T2 with T1 and drop the listing.
    gone.removed();
    enFilePath::OwnChange(backup).created();
    return true;
}

// The target keeps its old contents until the final rename, so a failure in any earlier step
// leaves it as it was. A false result from writeContents abandons the save.
bool replaceThroughTemporary(const char* path, const char* backupPath, bool flush,
                             const std::function<bool(enFile&)>& writeContents)
{
    if (path == nullptr)
        return false;
    const std::string target = enFilePath::toHost(path);
    const fs::file_status targetStatus = statusOf(target);
    const bool onDisk = fs::exists(targetStatus);
    // Checked explicitly because a rename depends on the folder's permissions and could replace a
    // read-only file.
    if (onDisk && !isWritableFile(targetStatus))
        return false;
    const bool existed = onDisk || wsFile::archiveHasMember(path);

    // A stale temporary file (from a crash) is removed, not written through.
    const std::string temporary = target + kTemporarySuffix;
    removeQuietly(temporary);
    {
        wsFile file;
        const bool written =
            file.open(temporary.c_str(), true, false) && writeContents(file) && (!flush || file.sync());
        file.close();
        if (!written)
        {
            removeQuietly(temporary);
            return false;
        }
    }

    // Runs only once the new contents are complete, so a failed write leaves the old backup alone.
    // A new file has nothing to back up and skips this.
    if (existed && backupPath != nullptr && !backUp(target, onDisk, enFilePath::toHost(backupPath)))
    {
        removeQuietly(temporary);
        return false;
    }

    std::error_code error;
    // The rename brings the temporary's mode along, so the target's is copied first. A failure
    // here does not stop the save: the rename overwrites error.
    if (onDisk)
        fs::permissions(temporary, targetStatus.permissions(), error);
    enFilePath::OwnChange gone(temporary);
    fs::rename(temporary, target, error);
    if (error)
    {
        removeQuietly(temporary);
        return false;
    }
    gone.removed();
    enFilePath::OwnChange(target).created(); // the same folder: its time is already the new one
    return true;
}
} // namespace

// Takes the same two paths as writeFileSafely and returns the game names of what it deleted. It
// must not run during a save of either path, whose temporary it would remove.
std::vector<std::string> removeSaveTemporaries(const char* path, const char* backupPath)
{
    std::vector<std::string> removed;
    for (const char* saved : {path, backupPath})
    {
        if (saved == nullptr)
            continue;
        const std::string temporary = std::string(saved) + kTemporarySuffix;
        const std::string host = enFilePath::toHost(temporary.c_str());
        if (fs::is_regular_file(statusOf(host)) && deleteFile(temporary.c_str()))
            removed.push_back(temporary);
    }
    return removed;
}

bool writeFileSafely(const char* path, const char* backupPath, const std::function<bool(enFile&)>& writeContents)
{
    return replaceThroughTemporary(path, backupPath, true, writeContents);
}

// Without the flush, a power cut soon afterwards may lose the new contents, so this suits only
// data that can be made again.
bool writeCacheFile(const char* path, const std::function<bool(enFile&)>& writeContents)
{
    return replaceThroughTemporary(path, nullptr, false, writeContents);
}
