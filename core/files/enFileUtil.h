#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Small whole-file utilities over the path layer: existence-aware modification
// times (archive members count as newer than any file), copies, deletes, whole
// text files, and the safe save that never loses the previous good file.
// Nothing here logs; every failure is the result.

class enFile;

// Seconds since 1970 (UTC) of a loose file's last change; kMemberModificationTime
// for a path that exists only in the data archive; 0 for a path found nowhere.
inline constexpr std::uint32_t kMemberModificationTime = 0x7FFFFFFF;
std::uint32_t fileModificationTime(const char* path);

// The whole loose file as text, CR LF read as LF; nothing when it cannot be read.
std::optional<std::string> readTextFile(const char* path);

// One entry of a loose folder.
struct enFolderEntry
{
    std::string name;
    bool isFolder = false;
};
// The entries of a game folder (found through the path layer), "." and ".."
// left out, ordered by name without regard to case (then byte by byte), so the
// order does not depend on the file system; empty when it cannot be read.
std::vector<enFolderEntry> listFolder(const char* path);

// Copies a loose source file over the target; a read-only target is refused.
bool copyFile(const char* target, const char* source);
// Clears the file's read-only state.
bool makeFileWritable(const char* path);
// Puts the source in the target's place in one step: the target is replaced,
// never deleted first.
bool replaceFile(const char* target, const char* source);
bool deleteFile(const char* path);

// Saves a file so that a failure at any point leaves the previous content:
// writeContents fills a temporary file beside the target, which is flushed to
// the disk; then, when the target exists (also as an archive member) and a
// backup path is given, the target is copied to the backup through the
// backup's own temporary file (backup path + ".tmp"), flushed and renamed
// over it, so the backup is always the old one or a whole new one; only then
// does the temporary file replace the target. False, with the target untouched and
// the temporary file gone, when any step fails or the target is read-only.
bool writeFileSafely(const char* path, const char* backupPath, const std::function<bool(enFile&)>& writeContents);
// The temporary files that a save of path (and its backup) killed half-way
// leaves beside them, removed; their names as given, with ".tmp".
std::vector<std::string> removeSaveTemporaries(const char* path, const char* backupPath);
// For a cache that is made again from its source: saved as writeFileSafely
// saves it (a temporary file renamed into place, so a failure or a crash of
// the program leaves the old content or the new one whole), but without the
// flush to the disk, which costs far more than the write of a small file.
// After a crash of the machine the file may be empty or short: its reader
// must refuse it and the cache be made again.
bool writeCacheFile(const char* path, const std::function<bool(enFile&)>& writeContents);
