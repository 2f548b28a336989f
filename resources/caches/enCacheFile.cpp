/*
 * Hands a finished block of bytes to the file layer in one write, after checking that its size
 * fits a 32-bit length.
 */
#include "resources/caches/enCacheFile.h"

#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "core/text/enLog.h"

bool enCacheFile::save(const char* path, const std::uint8_t* bytes, std::size_t size)
{
    // Must come before the narrowing cast below, which would turn 4294967296 bytes into 0.
    if (size > kMostBytes)
    {
        logPrintf("enCacheFile: [%s] would hold %llu bytes, more than a file can - not saved\n", path ? path : "",
                  static_cast<unsigned long long>(size));
        return false;
    }
    return writeFileSafely(path, nullptr, [bytes, size](enFile& file) {
        return file.write(bytes, static_cast<std::uint32_t>(size));
    });
}
