/*
 * Reading by path loads the file and hands its bytes to the reader overload, which checks the
 * header, then the size, and only then allocates the image.
 */
#include "resources/images/wsGxiReader.h"

#include "core/files/enByteReader.h"
#include "core/graphics/enImage.h"

std::unique_ptr<enImage> wsGxiReader::read(const char* path) const
{
    if (!path)
        return nullptr;
    const enByteFile file = enByteFile::readDataFile(path);
    if (!file.loaded())
        return nullptr;
    enByteReader reader = file.reader();
    return read(reader);
}

std::unique_ptr<enImage> wsGxiReader::read(enByteReader& reader)
{
    const std::uint16_t magic = reader.u16();
    const std::uint16_t version = reader.u16();
    const std::int16_t width = reader.i16();
    const std::int16_t height = reader.i16();
    // One check after the four reads covers a header that ends early.
    if (reader.failed() || magic != kMagic || version != kVersion || width < 0 || height < 0)
        return nullptr;
    const std::int64_t count = std::int64_t(width) * std::int64_t(height);
    if (!reader.canHold(count, sizeof(std::uint32_t)))
        return nullptr;
    auto image = std::make_unique<enImage>(width, height);
    // An image without pixels skips the copy and is returned with its width and height.
    if (count > 0 && !reader.bytes(image->pixels(), static_cast<std::size_t>(image->byteCount())))
        return nullptr;
    return image;
}
