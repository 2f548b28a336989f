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

// Reads up to count bytes at the offset without moving the stream or using
// its buffer; gives the number read (fewer at the end or on an error).
std::size_t wsReadFileAt(std::FILE* file, std::uint64_t offset, void* buffer, std::size_t count);
