#pragma once

#include <minizip/ioapi.h>

// The read-only file functions the archive reader opens "data.vlt" with: a
// small buffer of our own in front of positioned reads, so that the archive
// reader's many byte-sized reads and seeks between a member's directory
// record and its data cost neither a locked stdio call each nor a system call.
class wsArchiveStream
{
public:
    // Functions for unzOpen2_64; they open files for reading only.
    static zlib_filefunc64_def functions();
};
