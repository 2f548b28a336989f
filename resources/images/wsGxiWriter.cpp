#include "resources/images/wsGxiWriter.h"

#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "core/graphics/enImage.h"
#include "resources/images/wsGxiReader.h"

#include <limits>

bool wsGxiWriter::write(const char* path, const enImage& image) const
{
    if (!path || image.width() < 0 || image.height() < 0 || image.width() > kMaxSide || image.height() > kMaxSide)
        return false;
    if (image.byteCount() > std::numeric_limits<std::uint32_t>::max())
        return false;
    return writeFileSafely(path, nullptr, [&image](enFile& file) {
        const std::uint16_t header[4] = {wsGxiReader::kMagic, wsGxiReader::kVersion,
                                         static_cast<std::uint16_t>(image.width()),
                                         static_cast<std::uint16_t>(image.height())};
        static_assert(sizeof(header) == wsGxiReader::kHeaderBytes);
        if (!file.write(header, sizeof(header)))
            return false;
        return image.byteCount() == 0 ||
               file.write(image.pixels(), static_cast<std::uint32_t>(image.byteCount()));
    });
}
