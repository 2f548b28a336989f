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
        result = fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool wsTruncateFile(std::FILE* file, std::uint64_t length)
{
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
