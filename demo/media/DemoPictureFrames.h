#pragma once
// Picture banks as the game reads them: a grid picture of frames sliced by
// the grid's lines, and the ways the demo fills a bank's frames.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

class enImage;

// Pictures hold 0xAABBGGRR.
constexpr std::uint32_t kDemoClear = 0x00000000u;
// A picture's pixel of an RGB colour: red in its low byte.
constexpr std::uint32_t demoPictureColour(std::uint32_t rgb)
{
    return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}

// Writes the picture; says on the standard error which file failed.
bool writeDemoGxi(const std::filesystem::path& path, const enImage& image);
// The frames in rows of the columns, each drawn at its top left; the bank's
// picture is the base name's ".gxb".
bool writeDemoFrames(const std::filesystem::path& base, int frames, int columns, int width, int height,
                     const std::function<void(enImage&, int frame, int left, int top)>& drawFrame);
// Flat frames of the bank (a name under "DataGX/"), one a colour.
bool writeFlatBank(const std::string& root, const char* bank, int width, int height,
                   const std::vector<std::uint32_t>& colours);
// Square frames in a row, each pixel the colour its frame's picture gives it.
bool writeDrawnBank(const std::string& root, const char* bank, int frames, int side,
                    const std::function<std::uint32_t(int frame, int x, int y)>& colourAt);
// Square frames of dots inked in the colour, the rest clear.
bool writePatternBank(const std::string& root, const char* bank, int frames, int side, std::uint32_t colour,
                      const std::function<bool(int frame, int x, int y)>& inked);

// A bank drawn by a writer of its own.
struct DemoDrawnBank
{
    const char* bank;
    bool (*write)(const std::string& root);
};
// Writes the banks in order (a folder takes the spelling of the first bank
// written in it), and adds each (lower case) to the written set.
bool writeDemoDrawnBanks(const std::string& root, std::span<const DemoDrawnBank> banks,
                         std::set<std::string>& written);
