/*
 * Splits a frame into texture-sized regions and copies each into a page of its own. partition
 * works on sizes alone and leaves its result in m_chosen, which pack then walks to cut the pixels.
 * The size limits and the square setting must be set before either call, and each partition
 * replaces the regions of the one before.
 */
#include "resources/images/enImagePacker.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "framework/debug/wsLogForwarder.h"

namespace
{
constexpr int kReportLength = 256;
constexpr std::int64_t kPercent = 100;
} // namespace

enImagePacker::enImagePacker(enWriter* reports) : m_reports(reports)
{
    if (!m_reports)
    {
        // A forwarder without a debug window writes to the debugger output alone.
        m_debugger = std::make_unique<wsLogForwarder>(nullptr);
        m_reports = m_debugger.get();
    }
}

// Defined here because the header only declares enWriter, and deleting m_debugger needs the
// complete type.
enImagePacker::~enImagePacker() = default;

// Both sides must be above zero: partition ends only because each chosen texture makes the rest
// smaller.
void enImagePacker::setMaxSize(std::int32_t width, std::int32_t height)
{
    m_maxWidth = width;
    m_maxHeight = height;
}

void enImagePacker::setMinRegion(std::int32_t width, std::int32_t height)
{
    m_minRegionWidth = width;
    m_minRegionHeight = height;
}

void enImagePacker::setMinTexture(std::int32_t width, std::int32_t height)
{
    m_minTextureWidth = width;
    m_minTextureHeight = height;
}

void enImagePacker::report(const char* format, ...)
{
    // Longer reports are cut to 255 characters and the terminator.
    char text[kReportLength];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_reports->write(text);
}

std::int32_t enImagePacker::sideFor(std::int32_t largest, std::int32_t region, std::int32_t smallest)
{
    std::int32_t side = largest;
    // Halves while the side exceeds the region by at least the smallest side. With 256 and 64, a
    // region of 100 gives 128, as 256 reaches 164 but 128 does not; a region of 300 keeps 256. The
    // 64-bit sum cannot overflow.
    while (static_cast<std::int64_t>(side) >= static_cast<std::int64_t>(region) + smallest)
    {
        const std::int32_t half = side / 2;
        if (half < smallest)
            break;
        side = half;
    }
    return side;
}

void enImagePacker::partition(std::int32_t width, std::int32_t height)
{
    const std::int32_t regionWidth = std::max(width, m_minRegionWidth);
    const std::int32_t regionHeight = std::max(height, m_minRegionHeight);
    // A frame smaller than the smallest texture lowers that limit to its own size: 20 pixels give
    // 32, where a limit of 64 would stop at 64.
    const std::int32_t smallestWidth = std::min(m_minTextureWidth, regionWidth);
    const std::int32_t smallestHeight = std::min(m_minTextureHeight, regionHeight);

    report("\n\n");
    m_free.assign(1, Region{0, 0, regionWidth, regionHeight});
    m_chosen.clear();
    std::int64_t used = 0;
    while (!m_free.empty())
    {
        // The list works as a stack, so the strip to the right, pushed last, is split before the
        // one below.
        const Region r = m_free.back();
        m_free.pop_back();
        std::int32_t t = sideFor(m_maxWidth, r.width, smallestWidth);
        std::int32_t th = sideFor(m_maxHeight, r.height, smallestHeight);
        if (m_square)
            t = th = std::min(t, th);
        m_chosen.push_back({r.x, r.y, t, th});
        used += static_cast<std::int64_t>(t) * th;
        report("Region: %d,%d,%d,%d\n", r.x, r.y, t, th);
        // The rest below spans the full width and the rest to the right only the texture's height,
        // so the two never overlap.
        if (r.height - th > 0)
            m_free.push_back({r.x, r.y + th, r.width, r.height - th});
        if (r.width - t > 0)
            m_free.push_back({r.x + t, r.y, r.width - t, th});
    }

    const std::int64_t image = static_cast<std::int64_t>(width) * height;
    report("Image pixels: %lld\n", static_cast<long long>(image));
    report("Used pixels: %lld\n", static_cast<long long>(used));
    // A frame without pixels has no share to give.
    if (image > 0)
        report("Wasted pixels: %lld (%lld%%)\n", static_cast<long long>(used - image),
               static_cast<long long>(used * kPercent / image));
    else
        report("Wasted pixels: %lld\n", static_cast<long long>(used - image));
    report("\n\n");
}

void enImagePacker::pack(const enImagePage& frame, std::vector<std::unique_ptr<enImagePage>>& pieces)
{
    partition(frame.width(), frame.height());
    for (const Region& region : m_chosen)
    {
        auto piece = std::make_unique<enImagePage>(region.width, region.height);
        // Regions may reach past the frame. In a 300 by 100 frame, a 64 by 64 region at 256,64
        // copies 44 by 36 pixels and leaves 28 rows to fill.
        const std::int32_t copiedWidth = std::min(region.width, frame.width() - region.x);
        const std::int32_t copiedHeight = std::min(region.height, frame.height() - region.y);
        const std::int32_t fillRows = region.height - copiedHeight; // above the picture part
        piece->frameIndex = frame.frameIndex;
        // The corners enclose the picture part alone, in the frame's coordinates, so the padding
        // is not drawn.
        piece->setCorners({frame.minX() + region.x, frame.minY() + region.y},
                          {frame.minX() + region.x + copiedWidth, frame.minY() + region.y + copiedHeight});
        if (!frame.copyRect(region.x, region.y, copiedWidth, copiedHeight, piece.get(), 0, fillRows))
            continue;
        // Row fillRows is the first copied row, so the copy has to be done before this.
        for (std::int32_t row = 0; row < fillRows; ++row)
            for (std::int32_t x = 0; x < region.width; ++x)
                piece->setPixel(x, row, piece->pixel(x, fillRows));
        pieces.push_back(std::move(piece));
    }
}
