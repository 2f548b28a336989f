#pragma once

#include "core/files/enFile.h"
#include "platform/files/wsStdioFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// The file layer's one implementation: a loose file found through the path
// layer, or, for reading, a member of the data archive "data.vlt" in the
// working folder when no loose file opens. Members are read-only and cannot
// seek. One archive member is open at a time, program-wide: opening another
// one closes the first file's member. Loose files open on any thread (the
// music's starter reads on its own); members on the main thread only.
// Nothing is logged.
class wsFile : public enFile
{
public:
    // The factory the readers of other subsystems use: nothing is open yet.
    static std::unique_ptr<wsFile> create();

    // Opens the data archive when it is not open yet (tried again by every
    // construction until it opens).
    wsFile();
    ~wsFile() override;

    void close() override;
    // True when the path opens for reading, as a loose file or a member.
    bool exists(const char* path) override;
    bool flush() override;
    std::uint32_t tell() override;
    std::uint32_t size() override;
    bool isOpen() override;
    // A loose file first; when that fails and readOnly is set, the archive.
    bool open(const char* path, bool create, bool readOnly) override;
    bool read(void* buffer, std::uint32_t count) override;
    bool seek(std::uint32_t position) override;
    bool truncate(std::uint32_t position) override;
    bool write(const void* buffer, std::uint32_t count) override;
    bool writeFloat(float value) override;
    bool readFloat(float& value) override;
    bool writeInt(std::int32_t value) override;
    bool readInt(std::int32_t& value) override;

    bool writeByte(std::uint8_t value);
    bool readByte(std::uint8_t& value);
    bool writeVector3(float x, float y, float z);
    // One line up to LF into buffer, CRs dropped; false at the end of the file,
    // on an unended last line and on a line that does not fit with its zero.
    bool readLine(char* buffer, std::int32_t bufferSize);

    // A fault for tests of cut saves: once the given number of bytes more has
    // been written (by any file), every write fails after writing what still
    // fits, as on a full disk. A negative number lifts the limit.
    static void failWritesAfter(std::int64_t bytes);

    // Waits until the disk holds what was written (loose files only).
    bool sync();
    // How many such waits this process has made (for tests of save paths).
    static std::uint64_t syncCount();
    bool isArchiveMember() const { return m_member; }
    // False for a member whose record claims more unpacked bytes than its
    // packed ones could give, or packed bytes beyond the archive: a damaged
    // member, whose size must not be allocated. True for loose files.
    bool sizeHolds() const { return !m_member || m_memberSizeHolds; }

    // True when the path does not exist, or exists as a loose file that is not
    // read-only. A path that exists only in the archive cannot be written.
    static bool canWrite(const char* path);
    // True when the folder a file of the path would lie in exists on disk
    // (the working folder for a bare name): a file cannot be made elsewhere.
    static bool folderExists(const char* path);

    // True when the path opens for reading as a loose file.
    static bool existsOnDisk(const char* path);

    // The stamp of the file a read of the path opens: the loose file, found
    // as open finds it; all zero for a member of the data archive, whose
    // members do not change while it is open. False when neither is there.
    static bool stampOf(const char* path, wsFileStamp& stamp);
    // A folder of game paths as the host names it (enFilePath::toHost's
    // answer), found once for the stamps of many files in it.
    struct HostFolder
    {
        std::string path;
        bool mayExist = true; // false: some component matched nothing
    };
    static HostFolder hostFolderOf(std::string_view gameFolder);
    // The same stamp as stampOf(path) for a path whose folder (all before its
    // last separator) was found as folder: one stat when the file is there
    // as named, rather than the folder's components looked up again (a
    // name in another case is looked up whole).
    static bool stampOf(const char* path, const HostFolder& folder, wsFileStamp& stamp);

    // The process-wide data archive.
    static bool archiveIsOpen();
    // Tries to open "data.vlt" when it is not open yet.
    static bool openArchive();
    // True when the archive is open and holds the member for that game path.
    static bool archiveHasMember(const char* path);
    // Forgets the archive (any open member is closed), so that the next file
    // made tries again: for tests and a clean shut-down.
    static void closeArchive();

private:
    enum class LastAccess
    {
        none,
        read,
        write
    };

    bool openLoose(const char* path, bool create, bool readOnly);
    // Both stampOf; folder, when given, is the path's folder as found.
    static bool stampThrough(const char* path, const HostFolder* folder, wsFileStamp& stamp);
    bool openMember(const char* path);
    bool readMember(void* buffer, std::uint32_t count);
    // Gives the freshly opened stream this file's buffer, kept for the next.
    void bufferStream();
    // stdio needs a seek between a write and a read on the same stream.
    void switchAccess(LastAccess next);

    std::FILE* m_file = nullptr;
    std::unique_ptr<char[]> m_streamBuffer; // outlives m_file: stdio uses it until the stream closes
    LastAccess m_lastAccess = LastAccess::none;
    bool m_readOnly = false;
    bool m_atStart = false; // freshly opened, not yet moved: tell is 0 without asking

    bool m_member = false;
    std::uint32_t m_memberSize = 0; // bytes, uncompressed
    std::uint32_t m_memberRead = 0; // bytes read so far
    bool m_memberEnded = false;     // read to its end, checked and closed
    bool m_memberSizeHolds = true;  // see sizeHolds
};
