/*
 * Both overloads refuse an image that does not fit before writing anything. The path overload then
 * lets writeFileSafely supply the open file and calls the other one to write the header and
 * pixels.
 */
#include "resources/images/wsGxiWriter.h"

#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "core/graphics/enImage.h"
#include "resources/images/wsGxiReader.h"

#include <limits>

namespace
{
// The 16-bit header holds the sides; one write holds the pixels.
bool fits(const enImage& image)
{
    // At the largest size, 32767 x 32767 pixels of 4 bytes are 4294705156 bytes, just under the
    // 32-bit limit of 4294967295.
    return image.width() >= 0 && image.height() >= 0 && image.width() <= wsGxiWriter::kMaxSide &&
           image.height() <= wsGxiWriter::kMaxSide && image.byteCount() <= std::numeric_limits<std::uint32_t>::max();
}
} // namespace

bool wsGxiWriter::write(const char* path, const enImage& image) const
{
    if (!path || !fits(image))
        return false;
    return writeFileSafely(path, nullptr, [this, &image](enFile& file) { return write(file, image); });
}

bool wsGxiWriter::write(enFile& file, const enImage& image) const
{
    if (!fits(image))
        return false;
    // The casts lose nothing, because fits has limited both sides to 0 to 32767.
    const std::uint16_t header[4] = {wsGxiReader::kMagic, wsGxiReader::kVersion,
                                     static_cast<std::uint16_t>(image.width()),
                                     static_cast<std::uint16_t>(image.height())};
    static_assert(sizeof(header) == wsGxiReader::kHeaderBytes);
    if (!file.write(header, sizeof(header)))
        return false;
    return image.byteCount() == 0 || file.write(image.pixels(), static_cast<std::uint32_t>(image.byteCount()));
}
