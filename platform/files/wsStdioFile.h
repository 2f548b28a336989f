#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The operations on an open C stdio file that standard C++ lacks: forcing
// its data to the disk and cutting it at a length. Both flush the stream's
// buffer first; both give false on any failure (errno is left as set).

// Flushes the stream and waits until the disk holds its data.
bool wsSyncFile(std::FILE* file);

// Flushes the stream and sets the file's length (the position is unchanged).
bool wsTruncateFile(std::FILE* file, std::uint64_t length);

// Whether the open stream is a regular file (not a folder, pipe or device).
bool wsIsRegularFile(std::FILE* file);

// The length of the stream's file as the file system has it: bytes still in
// the stream's buffer of writes are not counted. False on an error.
bool wsFileLength(std::FILE* file, std::uint64_t& length);

// Which folder a path names and when its entries last changed, from one stat.
struct wsFolderStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changedSeconds = 0; // since 1 January 1970 (UTC)
    std::int64_t changedNanoseconds = 0;

    bool operator==(const wsFolderStamp&) const = default;
};

// False when the path names no folder that can be examined.
bool wsStampFolder(const char* path, wsFolderStamp& stamp);

// Which file a path names, its size and when its content or state last
// changed, from one stat: a file written again or replaced stamps otherwise.
struct wsFileStamp
{
    wsFolderStamp entry; // device, inode and last write, as a folder's
    std::uint64_t bytes = 0;
    std::int64_t statusChangedSeconds = 0;
    std::int64_t statusChangedNanoseconds = 0;

    bool operator==(const wsFileStamp&) const = default;
};

// False when the path names no regular file that can be examined.
bool wsStampFile(const char* path, wsFileStamp& stamp);

// Reads up to count bytes at the offset without moving the stream or using
// its buffer; gives the number read (fewer at the end or on an error).
std::size_t wsReadFileAt(std::FILE* file, std::uint64_t offset, void* buffer, std::size_t count);
