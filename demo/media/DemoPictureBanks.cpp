#include "demo/media/DemoPictureBanks.h"

#include "core/graphics/enImage.h"
#include "demo/emblems/KorlanDemoEmblems.h"
#include "demo/media/DemoMediaPaths.h"
#include "demo/media/DemoPictureFrames.h"
#include "demo/media/DemoSceneNames.h"
#include "demo/stages/KorlanStageTable.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace
{
// Picture banks the code names itself, beside those the scenes name.
constexpr const char* kPictureBanks[] = {
    "misc/shadow/shadow",
    "sprites/Orvane",
    "sprites/korlan",
    "Sprites/signs",
    "Frontend/Tiles",
    "Frontend/buttons/Buttons",
    "Frontend/buttons/PopupTiles",
    "Frontend/Icons/ButtonIcons",
    "Frontend/Effects/numbers",
    "Frontend/Effects/whiteblock",
    "Frontend/Effects/whitesquare",
    "Frontend/RaceResults/SmallCarSheet",
    "tracks/mud",
    "tracks/tarmac",
};

// Frames of a picture bank: enough for every image index the screens pick.
constexpr int kPictureFrames = 128; // the race pictures reach 77
constexpr int kPictureColumns = 16;
constexpr int kPictureSide = 16;

// Frames that stand for "nothing to show" and are drawn clear: the results'
// car picture of a row without a car.
struct BlankFrame
{
    const char* bank;
    int frame;
};
constexpr BlankFrame kBlankFrames[] = {{"frontend/raceresults/smallcarsheet", 12}};

// Banks whose frames are not square: the results' and the HUD's small car
// pictures stand beside rows of text, so they are lower than a text line.
struct FrameSize
{
    const char* bank;
    int width;
    int height;
};
constexpr FrameSize kFrameSizes[] = {{"frontend/raceresults/smallcarsheet", kPictureSide, 10}};

// The results' and the HUD's car pictures: a car seen from its side in the
// frame's colour, its cabin windowed, on two dark wheels, clear around it.
constexpr const char* kSmallCarBank = "frontend/raceresults/smallcarsheet";
constexpr const char* kSmallCarRows[] = {
    "....CCCCCCCC....",
    "....CWWWWWWC....",
    "....CWWWWWWC....",
    "BBBBBBBBBBBBBBBB",
    "BBBBBBBBBBBBBBBB",
    "BBBBBBBBBBBBBBBB",
    "BBBBBBBBBBBBBBBB",
    "BBTTTTBBBBTTTTBB",
    "..TTTT....TTTT..",
    "..TTTT....TTTT..",
};
constexpr std::uint32_t kSmallCarWindow = 0xFFE6BE8Cu; // pale blue glass
constexpr std::uint32_t kSmallCarTyre = 0xFF141414u;

// The banks drawn from code; any other is flat, a colour to a frame.
constexpr const char* kFlagBank = "frontend/flags/flags";
constexpr const char* kLogoBank = "frontend/logos/logos";
constexpr const char* kCupLogoBank = "frontend/cupselect/cuplogos";
// Gold, silver, bronze, red, blue, purple, orange, white.
constexpr std::uint32_t kEmblemColours[] = {0xFF30C8F0u, 0xFFC8C8C8u, 0xFF3070C0u, 0xFF3030E0u,
                                            0xFFE08030u, 0xFFC040A0u, 0xFF2090F0u, 0xFFF0F0F0u};

bool isBlankFrame(const std::string& bank, int frame)
{
    return std::any_of(std::begin(kBlankFrames), std::end(kBlankFrames), [&](const BlankFrame& blank) {
        return blank.frame == frame && demoLowered(bank) == blank.bank;
    });
}

FrameSize frameSizeOf(const std::string& bank)
{
    for (const FrameSize& size : kFrameSizes)
        if (demoLowered(bank) == size.bank)
            return size;
    return {nullptr, kPictureSide, kPictureSide};
}

std::uint32_t smallCarTexel(int x, int y, std::uint32_t body)
{
    if (y < 0 || y >= static_cast<int>(std::size(kSmallCarRows)) || x < 0 || x >= 16)
        return kDemoClear;
    switch (kSmallCarRows[y][x])
    {
    case 'B':
    case 'C':
        return body;
    case 'W':
        return kSmallCarWindow;
    case 'T':
        return kSmallCarTyre;
    default:
        return kDemoClear;
    }
}

// The bank's name in lower case.
std::uint32_t pictureTexel(const std::string& name, int frame, int x, int y, std::uint32_t colour)
{
    if (colour == kDemoClear)
        return kDemoClear;
    if (name == kSmallCarBank)
        return smallCarTexel(x, y, colour);
    // A flag a race: the frame is the race's number, its country the stage's.
    if (name == kFlagBank)
        return KorlanDemoEmblems::flagTexel(korlanStageOfRace(frame).country, x, y);
    // Badges and cups in bright colours that read on the menus' green.
    const std::uint32_t bright = kEmblemColours[static_cast<std::size_t>(frame) % std::size(kEmblemColours)];
    if (name == kLogoBank)
        return KorlanDemoEmblems::badgeTexel(bright, x, y);
    if (name == kCupLogoBank)
        return KorlanDemoEmblems::cupTexel(bright, x, y);
    return colour;
}

bool writePictureBank(const std::string& root, const std::string& name)
{
    const std::filesystem::path base = demoFoldedPath(root, "DataGX/" + name);
    const std::uint32_t hash = demoNameHash(name);
    const FrameSize size = frameSizeOf(name);
    const std::string lower = demoLowered(name);
    return writeDemoFrames(base, kPictureFrames, kPictureColumns, size.width, size.height,
                           [hash, &name, &lower, size](enImage& picture, int frame, int left, int top) {
                               // Each frame a shade of the bank's colour, never the grid's.
                               const std::uint32_t shade = static_cast<std::uint32_t>(frame) * 3u;
                               const std::uint32_t colour =
                                   isBlankFrame(name, frame) ? kDemoClear
                                                             : 0xFF000000u | ((hash + shade) & 0x7F7F7Fu) | 0x202020u;
                               for (int y = 0; y < size.height; ++y)
                                   for (int x = 0; x < size.width; ++x)
                                       picture.setPixel(left + x, top + y, pictureTexel(lower, frame, x, y, colour));
                           });
}
} // namespace

bool writeDemoPictureBanks(const std::string& root, std::set<std::string>& written)
{
    std::set<std::string> pictures(std::begin(kPictureBanks), std::end(kPictureBanks));
    for (const std::string& bank : demoSceneValues(root, {"en2d Model Name", "ImageBank", "ImageBankActive"}))
        pictures.insert(bank);
    for (const std::string& bank : pictures)
        if (written.insert(demoLowered(bank)).second && !writePictureBank(root, bank))
            return false;
    return true;
}
