/*
 * Builds picture banks as one grid picture and writes them as files. The fillers for flat, drawn
 * and patterned banks differ only in how they choose a pixel's colour: a patterned bank goes
 * through the drawn one, and the drawn and flat ones end in writeDemoFrames, which lays out the
 * grid and calls back once a frame.
 */
#include "demo/media/DemoPictureFrames.h"

#include "core/graphics/enImage.h"
#include "demo/media/DemoMediaPaths.h"
#include "resources/images/wsGxiWriter.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace
{
// Frames must not use this colour themselves, as the lines in it mark where a frame ends.
constexpr std::uint32_t kGridColour = 0xFFFF00FFu;
} // namespace

bool writeDemoGxi(const fs::path& path, const enImage& image)
{
    if (wsGxiWriter().write(path.string().c_str(), image))
        return true;
    std::fprintf(stderr, "KorlanDemoData: cannot write %s\n", path.string().c_str());
    return false;
}

bool writeDemoFrames(const fs::path& base, int frames, int columns, int width, int height,
                     const std::function<void(enImage&, int frame, int left, int top)>& drawFrame)
{
    // Rounded up, so a last row that is only partly filled still gets its place.
    const int rows = (frames + columns - 1) / columns;
    // One line stands before each frame and one after the last: 128 frames of 16 by 16 in 16
    // columns make 8 rows and a picture of 273 by 137.
    enImage picture(columns * (width + 1) + 1, rows * (height + 1) + 1);
    // The lines are simply what the frames leave uncovered, so a drawer must set every pixel of
    // its frame, the clear ones too.
    picture.fill(kGridColour);
    for (int frame = 0; frame < frames; ++frame)
        drawFrame(picture, frame, 1 + (frame % columns) * (width + 1), 1 + (frame / columns) * (height + 1));
    return writeDemoGxi(fs::path(base.string() + ".gxb"), picture);
}

bool writeFlatBank(const std::string& root, const char* bank, int width, int height,
                   const std::vector<std::uint32_t>& colours)
{
    // Also the number of columns, which divides in writeDemoFrames, so at least one colour is
    // needed.
    const int count = static_cast<int>(colours.size());
    return writeDemoFrames(demoFoldedPath(root, std::string("DataGX/") + bank), count, count, width, height,
                           [&](enImage& picture, int frame, int left, int top) {
                               for (int y = 0; y < height; ++y)
                                   for (int x = 0; x < width; ++x)
                                       picture.setPixel(left + x, top + y, colours[static_cast<std::size_t>(frame)]);
                           });
}

bool writeDrawnBank(const std::string& root, const char* bank, int frames, int side,
                    const std::function<std::uint32_t(int frame, int x, int y)>& colourAt)
{
    return writeDemoFrames(demoFoldedPath(root, std::string("DataGX/") + bank), frames, frames, side, side,
                           [&](enImage& picture, int frame, int left, int top) {
                               for (int y = 0; y < side; ++y)
                                   for (int x = 0; x < side; ++x)
                                       picture.setPixel(left + x, top + y, colourAt(frame, x, y));
                           });
}

bool writePatternBank(const std::string& root, const char* bank, int frames, int side, std::uint32_t colour,
                      const std::function<bool(int frame, int x, int y)>& inked)
{
    return writeDrawnBank(root, bank, frames, side,
                          [&](int frame, int x, int y) { return inked(frame, x, y) ? colour : kDemoClear; });
}

bool writeDemoDrawnBanks(const std::string& root, std::span<const DemoDrawnBank> banks,
                         std::set<std::string>& written)
{
    for (const DemoDrawnBank& bank : banks)
    {
        if (!bank.write(root))
            return false;
        // Lower case, as writeDemoPictureBanks looks names up that way and passes over those
        // already here.
        written.insert(demoLowered(bank.bank));
    }
    return true;
}
