#include "demo/media/KorlanDemoMedia.h"

#include "core/files/enFilePath.h"
#include "core/graphics/enImage.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "editor/broker/wsBrokerEditor.h"
#include "editor/egg/wsEggEditor.h"
#include "editor/markers/wsMarkerEditor.h"
#include "editor/particle/wsParticleEditor.h"
#include "game/frontend/menus/gaFEScreenTitleScreenAI.h"
#include "game/frontend/scene/gaFrontendMenuScenes.h"
#include "game/frontend/models/gaFrontendCupSpinnerAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/scene/gaFrontendOptionScenes.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/race/attract/gaTransitionAI.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "media/video/wsDsVideoFile.h"
#include "platform/dmusic/dmDlsFile.h"
#include "platform/dmusic/dmMidiFile.h"
#include "platform/dshow/dshowEncoder.h"
#include "demo/hud/KorlanDemoHud.h"
#include "demo/stages/KorlanRaceStage.h"
#include "demo/emblems/KorlanDemoEmblems.h"
#include "demo/stages/KorlanStageTable.h"
#include "demo/media/KorlanTitlePicture.h"
#include "resources/images/wsGxiWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace
{
namespace fs = std::filesystem;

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

// Font banks: the text table's fonts (texts 101 to 103 and 501 to 505 name
// some of them again) and those the screens and the editor overlay name.
constexpr const char* kFontBanks[] = {
    "fonts/Arial/Arial_12",         "fonts/Arial/Arial_16",         "fonts/Arial/Arial_24",
    "fonts/Arial/Arial_16_test",    "fonts/ArialItalic/Arial_18",   "fonts/ArialItalic/Arial_24",
    "fonts/ArialItalic/Arial_30",   "fonts/Arial/Arial_24_test",    "fonts/ArialItalic/Arial_48_centered",
    "fonts/font10/font_small",      "fonts/small",                  "Fonts/Button",
    "Fonts/Digits",                 "Fonts/List",                   "Fonts/Para",
    "Fonts/Small",                  "Frontend/Fonts/Title",
};

constexpr std::uint32_t kInk = 0xFFFFFFFFu;
// Fonts drawn larger, their dots this many texels: the start's countdown
// and the HUD's rank digits. The rank's suffix starts 5 units left of its
// number's end, so the digits' frames carry a dot more of space after them.
struct LargeFont
{
    const char* name;
    int dot;
    std::uint32_t ink;
    int trailingDots = 0;
};
// A picture's pixel of an RGB colour: red in its low byte.
constexpr std::uint32_t pictureColour(std::uint32_t rgb)
{
    return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}
constexpr std::uint32_t kCountdownPixel = pictureColour(KorlanDemoGlyphs::kCountdownInk);
constexpr LargeFont kLargeFonts[] = {{"Misc/Go/go", 8, kCountdownPixel},
                                     {"HUD/newhud", 4, kInk, 1}};

// Frames of a picture bank: enough for every image index the screens pick.
constexpr int kPictureFrames = 128; // the race pictures reach 77
constexpr int kPictureColumns = 16;
constexpr int kPictureSide = 16;
constexpr std::uint32_t kGridColour = 0xFFFF00FFu;

// The menus' buttons: one flat frame a look (normal, active, disabled,
// disabled and active), so their pixels are known. Pictures hold
// 0xAABBGGRR: blue, orange, grey, brown.
constexpr const char* kButtonBank = "Frontend/buttons/StandardButton";
constexpr const char* kWideButtonBank = "Frontend/buttons/WideButton";
constexpr int kWideButtonWidth = 224;
// The panel behind an open popup's rows: dark, so its white and pale rows read on it.
constexpr const char* kPopupTilesBank = "Frontend/buttons/PopupTiles";
constexpr std::uint32_t kPopupTilesColour = 0xFF401010u;
// A slider's knob, pale, on its dark track: the track's ends stand up as
// posts the height of a tile, its bar is the tile's middle rows.
constexpr std::uint32_t kSliderKnobColour = pictureColour(KorlanDemoSlider::kKnobInk);
constexpr std::uint32_t kSliderTrackColour = pictureColour(KorlanDemoSlider::kTrackInk);
constexpr int kSliderTrackBarRows = 4;
constexpr int kSliderTrackPostWidth = 2;
// The block the screen fade lays in a grid: as large as the grid's step, or
// the screen shows through between the blocks; black, a fade's colour.
constexpr std::uint32_t kFadeBlockColour = 0xFF000000u;
// The loading picture, the race start's cover: the title's scene across the
// middle of a whole screen of slate blue, drawn a quarter larger.
constexpr std::uint32_t kLoadingPictureColour = 0xFF604030u;
constexpr int kLoadingSceneScale[2] = {5, 4}; // texels of the screen per texel of the title
constexpr int kPopupTilesHeight = 48;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kButtonLooks[] = {0xFFC04020u, 0xFF2080E0u, 0xFF808080u, 0xFF406080u};
constexpr int kButtonWidth = gaFrontendMenuScenes::kButtonWidth;
constexpr int kButtonHeight = 32;

// Glyphs 32 to 126 and 161 to 255 (the texts' Windows-1252 letters), each
// 3 x 5 dots of 2 texels in an 8 x 12 frame (a frame is 4 x 6 dots, the
// glyph half a dot in from its top left).
constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
constexpr int kFirstHighGlyph = 161;
constexpr int kLastHighGlyph = 255;
// An accented letter (192 to 255) is drawn as its plain letter.
constexpr const char* kPlainLetters = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPSAAAAAAACEEEEIIIIDNOOOOO/OUUUUYPY";
constexpr int kDot = 2;
constexpr std::uint32_t kClear = 0x00000000u;
// The menus' list arrows, frame 0 up and frame 1 down. A popup or the
// pause menu turns the up arrow a quarter turn to point at the chosen row,
// placed the popup's rise above the row's place: the frame's columns then run
// down the screen from there, so the arrow is inked in the columns that land
// on the row's glyphs, and it is as long as the glyphs are tall.
constexpr int kListArrowWidth = static_cast<int>(gaFrontendPopupAI::kSelectionArrowRise);
constexpr int kListArrowInkFrom = kListArrowWidth - KorlanDemoGlyphs::kFrameDots[1] * kDot + kDot / 2;
constexpr int kListArrowInkWidth = KorlanDemoGlyphs::kDots[1] * kDot;
constexpr int kListArrowLength = kListArrowInkWidth;
static_assert(kListArrowInkFrom >= 0 && kListArrowInkFrom + kListArrowInkWidth <= kListArrowWidth);
constexpr std::uint32_t kListArrowColour = 0xFF40E0FFu; // yellow

// Rows top first, "#" inked; a character not listed is a solid block.
struct Glyph
{
    char code;
    const char* rows[5];
};
constexpr Glyph kGlyphs[] = {
    {' ', {"...", "...", "...", "...", "..."}}, {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}}, {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", "###", "..#", "###"}}, {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}}, {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", "..#", "..#", "..#"}}, {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}}, {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}}, {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "..#", "#.#", ".#."}}, {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}}, {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}}, {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}}, {'W', {"#.#", "#.#", "###", "###", "#.#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}}, {'.', {"...", "...", "...", "...", ".#."}},
    {',', {"...", "...", "...", ".#.", "#.."}}, {':', {"...", ".#.", "...", ".#.", "..."}},
    {'-', {"...", "...", "###", "...", "..."}}, {'/', {"..#", "..#", ".#.", "#..", "#.."}},
    {'!', {".#.", ".#.", ".#.", "...", ".#."}}, {'?', {"##.", "..#", ".#.", "...", ".#."}},
    {'\'', {".#.", ".#.", "...", "...", "..."}}, {'%', {"#.#", "..#", ".#.", "#..", "#.#"}},
    {'(', {"..#", ".#.", ".#.", ".#.", "..#"}}, {')', {"#..", ".#.", ".#.", ".#.", "#.."}},
    {'&', {".#.", "#.#", ".#.", "#.#", ".##"}}, {';', {"...", ".#.", "...", ".#.", "#.."}},
    {'_', {"...", "...", "...", "...", "###"}}, {'*', {"#.#", ".#.", "###", ".#.", "#.#"}},
    {'+', {"...", ".#.", "###", ".#.", "..."}}, {'=', {"...", "###", "...", "###", "..."}},
    {'@', {"###", "#.#", "#.#", "#..", "###"}}, {'"', {"#.#", "#.#", "...", "...", "..."}},
    {'#', {"#.#", "###", "#.#", "###", "#.#"}}, {'<', {"..#", ".#.", "#..", ".#.", "..#"}},
    {'>', {"#..", ".#.", "..#", ".#.", "#.."}}, {'[', {"##.", "#..", "#..", "#..", "##."}},
    {']', {".##", "..#", "..#", "..#", ".##"}}, {'\\', {"#..", "#..", ".#.", "..#", "..#"}},
    {'\xB0', {".#.", "#.#", ".#.", "...", "..."}}, {'\xBA', {".#.", "#.#", ".#.", "...", "..."}},
    {'\xBF', {".#.", "...", ".#.", "#..", ".##"}}, {'\xA1', {".#.", "...", ".#.", ".#.", ".#."}},
};

// One-shot, engine and effect sounds (names in the audio folder).
constexpr const char* kSounds[] = {
    "Frontend/Browse",      "Frontend/ButtonClick",    "Frontend/ButtonDisabled", "Frontend/ButtonNegative",
    "Frontend/ButtonPositive", "Frontend/ScreenPositive", "Environment/birds",     "Environment/river",
    "Environment/valley",   "Environment/rumble",      "Environment/water",       "start1",
    "check2",               "Pacenote",                "click",                   "horn",
    "vehicles/bounce1",     "vehicles/bounce2",        "vehicles/bounce3",        "vehicles/collide2",
    "vehicles/collide3",    "vehicles/collide4",       "vehicles/collide5",       "vehicles/collide6",
    "vehicles/collide7",    "vehicles/collide8",       "vehicles/collide9",       "vehicles/dirt",
    "vehicles/engine3",     "vehicles/engine4",        "vehicles/engine9",        "vehicles/gear",
    "vehicles/grass",       "vehicles/gravel",         "vehicles/horn",           "vehicles/icecream",
    "vehicles/mud",         "vehicles/rev9",           "vehicles/skid1",          "vehicles/skid2",
    "vehicles/suspsn",      "vehicles/tarmac",         "vehicles/ufo",            "vehicles/water1",
    "vehicles/water2",      "vehicles/water3",         "vehicles/windscreen",
};
constexpr const char* kFinishJingle = "Music/FinishJingle";

// Sounds: 16-bit mono at 22050 Hz, a square wave whose pitch follows the
// name, so each sounds apart; a whole number of periods, so loops join.
// An eight-car race sums a dozen of them at their full level at once, so
// each keeps under a twelfth of the range with room to spare.
constexpr std::uint32_t kSampleRate = 22050;
constexpr std::uint32_t kSoundSamples = kSampleRate / 5;  // 0.2 s
constexpr std::uint32_t kMusicSamples = kSampleRate * 2; // 2 s loops
constexpr std::int16_t kAmplitude = 1800;

// Title videos: a second of a colour sweep at a small size.
constexpr std::uint32_t kVideoWidth = 64;
constexpr std::uint32_t kVideoHeight = 48;
constexpr std::uint32_t kVideoRate = 10;
constexpr std::uint32_t kVideoFrames = 10;

// Music and title videos in the formats a game's data holds them, made
// through the same libraries that play them: the frontend's first music as MIDI, the
// menus' as MP3; the first title video as MPEG-1 and the second as AVI
// (motion JPEG), each with a tone as its sound. The rest stay wave loops and
// our own video format.
struct CompressedTrack
{
    const char* name;
    bool midi; // else MP3
};
constexpr CompressedTrack kCompressedTracks[] = {{"Music/NothinToSay", true}, {"Music/Frontend", false}};
struct CompressedVideo
{
    const char* name;
    const char* container;
    const char* extension;
    std::uint32_t tint; // the sweep's colour, 0x00RRGGBB
    float tone;         // Hz
};
constexpr CompressedVideo kCompressedVideos[] = {{"tamsor", "mpeg", ".mpg", 0xFF4020, 440.0f},
                                                 {"orvane", "avi", ".avi", 0x20A0FF, 660.0f}};
constexpr std::uint32_t kCompressedVideoFrames = 50; // 2 s at 25 a second
constexpr int kDemoTuneProgram = 73;                 // the General MIDI flute
constexpr dmMidiFile::Note kDemoTune[] = {{64, 1}, {67, 1}, {72, 2}, {71, 1}, {67, 1}, {64, 2},
                                          {62, 1}, {64, 1}, {67, 1}, {65, 1}, {64, 4}};
// The MIDI track's own DLS bank (the editor's music player loads the bank of
// the track's name): a plain tone in place of the General MIDI flute.
constexpr float kDemoBankTone = 440.0f; // Hz at the A of 440 Hz
constexpr float kDemoBankLevel = 0.5f;

struct HelpText
{
    const char* path;
    const char* text;
};
constexpr HelpText kHelpTexts[] = {
    {wsEggEditor::kHelpFile, "Egg Editor\r\nPick an egg in the list or the view, change its values in the dialog and\r\n"
                             "store the scene from the scene-file menu.\r\n"},
    {wsMarkerEditor::kHelpPath, "Marker Editor\r\nPick a marker list, then add, move or delete its markers in the "
                                "view.\r\n"},
    {wsBrokerEditor::kHelpPath, "Broker Editor\r\nBrowse the broker's values by path, change one and save it with "
                                "its game file.\r\n"},
    {wsParticleEditor::kHelpPath, "Particle Editor\r\nPick a particle record, change its values and watch the "
                                  "emitter; save the records with the game file.\r\n"},
};

std::string lowered(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The data's names are found whatever their case, so one name must map to
// one folder: each part of the path takes the spelling of an entry already
// there, else its own (and the folder is made).
fs::path foldedPath(const std::string& root, std::string_view relative)
{
    std::string name(relative);
    std::replace(name.begin(), name.end(), '\\', '/');
    fs::path at(root);
    std::error_code error;
    std::size_t start = 0;
    while (start < name.size())
    {
        const std::size_t end = std::min(name.find('/', start), name.size());
        std::string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(at, error))
        {
            if (enFilePath::equalsIgnoringCase(entry.path().filename().string(), part))
            {
                part = entry.path().filename().string();
                break;
            }
        }
        at /= part;
        if (end < name.size())
            fs::create_directories(at, error);
    }
    return at;
}

bool writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    return writeDemoFile(path.string(), bytes.data(), bytes.size());
}

// A name's own small number: the same name gives the same colour and pitch.
std::uint32_t nameHash(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : lowered(name))
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

bool writeGxi(const fs::path& path, const enImage& image)
{
    if (wsGxiWriter().write(path.string().c_str(), image))
        return true;
    std::fprintf(stderr, "KorlanDemoData: cannot write %s\n", path.string().c_str());
    return false;
}

// A grid picture of frames sliced by the grid lines, and its map.
bool writeFrames(const fs::path& base, int frames, int columns, int width, int height,
                 const std::function<void(enImage&, int frame, int left, int top)>& drawFrame)
{
    const int rows = (frames + columns - 1) / columns;
    enImage picture(columns * (width + 1) + 1, rows * (height + 1) + 1);
    picture.fill(kGridColour);
    for (int frame = 0; frame < frames; ++frame)
        drawFrame(picture, frame, 1 + (frame % columns) * (width + 1), 1 + (frame / columns) * (height + 1));
    return writeGxi(fs::path(base.string() + ".gxb"), picture);
}

// Flat frames of the bank, one a colour.
bool writeFlatBank(const std::string& root, const char* bank, int width, int height,
                   const std::vector<std::uint32_t>& colours)
{
    const int count = static_cast<int>(colours.size());
    return writeFrames(foldedPath(root, std::string("DataGX/") + bank), count, count, width, height,
                       [&](enImage& picture, int frame, int left, int top) {
                           for (int y = 0; y < height; ++y)
                               for (int x = 0; x < width; ++x)
                                   picture.setPixel(left + x, top + y, colours[static_cast<std::size_t>(frame)]);
                       });
}

bool writeLoadingPicture(const std::string& root)
{
    constexpr int kWidth = gaRaceStarterAI::kLoadingPictureWidth;
    constexpr int kHeight = gaRaceStarterAI::kLoadingPictureHeight;
    const enImage scene = KorlanTitlePicture::draw();
    const int sceneWidth = scene.width() * kLoadingSceneScale[0] / kLoadingSceneScale[1];
    const int sceneHeight = scene.height() * kLoadingSceneScale[0] / kLoadingSceneScale[1];
    const int sceneLeft = (kWidth - sceneWidth) / 2;
    const int sceneTop = (kHeight - sceneHeight) / 2;
    return writeFrames(foldedPath(root, std::string("DataGX/") + gaRaceStarterAI::kLoadingPicture), 1, 1, kWidth,
                       kHeight, [&](enImage& picture, int, int left, int top) {
                           for (int y = 0; y < kHeight; ++y)
                               for (int x = 0; x < kWidth; ++x)
                               {
                                   const int u = (x - sceneLeft) * kLoadingSceneScale[1] / kLoadingSceneScale[0];
                                   const int v = (y - sceneTop) * kLoadingSceneScale[1] / kLoadingSceneScale[0];
                                   const bool inScene = x >= sceneLeft && y >= sceneTop && u < scene.width() &&
                                                        v < scene.height();
                                   picture.setPixel(left + x, top + y,
                                                    inScene ? scene.pixel(u, v) : kLoadingPictureColour);
                               }
                       });
}

// The track's three tiles: its first end, its middle, its last end.
bool writeSliderTrack(const std::string& root)
{
    constexpr int kWidth = gaFrontendSceneEggs::kSliderTrackTileWidth;
    constexpr int kHeight = gaFrontendSceneEggs::kSliderTrackTileHeight;
    constexpr int kTiles = 3;
    constexpr int kBarTop = (kHeight - kSliderTrackBarRows) / 2;
    return writeFrames(foldedPath(root, std::string("DataGX/") + gaFrontendSceneEggs::kSliderTrackBank), kTiles, kTiles,
                       kWidth, kHeight, [](enImage& picture, int frame, int left, int top) {
                           for (int y = 0; y < kHeight; ++y)
                               for (int x = 0; x < kWidth; ++x)
                               {
                                   const bool bar = y >= kBarTop && y < kBarTop + kSliderTrackBarRows;
                                   const bool post = (frame == 0 && x < kSliderTrackPostWidth) ||
                                                     (frame == kTiles - 1 && x >= kWidth - kSliderTrackPostWidth);
                                   picture.setPixel(left + x, top + y, bar || post ? kSliderTrackColour : kClear);
                               }
                       });
}

// Two triangles across the inked columns: the up arrow's point at the top.
bool writeListArrows(const std::string& root)
{
    constexpr int kFrames = 2;
    constexpr float kMiddle = kListArrowInkFrom + kListArrowInkWidth / 2.0f;
    return writeFrames(foldedPath(root, std::string("DataGX/") + gaFrontendPopupAI::kArrowBank), kFrames, kFrames,
                       kListArrowWidth, kListArrowLength, [](enImage& picture, int frame, int left, int top) {
                           for (int y = 0; y < kListArrowLength; ++y)
                           {
                               const int fromPoint = frame == 0 ? y : kListArrowLength - 1 - y;
                               const float half = static_cast<float>(fromPoint + 1) * kListArrowInkWidth /
                                                  (2.0f * kListArrowLength);
                               for (int x = 0; x < kListArrowWidth; ++x)
                               {
                                   const bool inked = std::fabs(static_cast<float>(x) + 0.5f - kMiddle) <= half;
                                   picture.setPixel(left + x, top + y, inked ? kListArrowColour : kClear);
                               }
                           }
                       });
}

// Square frames in a row, each pixel the colour its frame's picture gives it.
bool writeDrawnBank(const std::string& root, const char* bank, int frames, int side,
                    const std::function<std::uint32_t(int frame, int x, int y)>& colourAt)
{
    return writeFrames(foldedPath(root, std::string("DataGX/") + bank), frames, frames, side, side,
                       [&](enImage& picture, int frame, int left, int top) {
                           for (int y = 0; y < side; ++y)
                               for (int x = 0; x < side; ++x)
                                   picture.setPixel(left + x, top + y, colourAt(frame, x, y));
                       });
}

// Square frames of dots inked in the colour, the rest clear.
bool writePatternBank(const std::string& root, const char* bank, int frames, int side, std::uint32_t colour,
                      const std::function<bool(int frame, int x, int y)>& inked)
{
    return writeDrawnBank(root, bank, frames, side,
                          [&](int frame, int x, int y) { return inked(frame, x, y) ? colour : kClear; });
}

bool writeLampBank(const std::string& root)
{
    using Lamp = KorlanDemoHudLamp;
    return writeDrawnBank(root, Lamp::kBank, 1, Lamp::kSide, [](int, int x, int y) {
        const bool rim = std::min({x, y, Lamp::kSide - 1 - x, Lamp::kSide - 1 - y}) < Lamp::kRim;
        return rim ? Lamp::kRimColour : Lamp::kLit;
    });
}

bool writeButtonBank(const std::string& root, const char* bank, int width, int height = kButtonHeight)
{
    return writeFlatBank(root, bank, width, height, {std::begin(kButtonLooks), std::end(kButtonLooks)});
}

// Frames that stand for "nothing to show" and are drawn clear: the results'
// car picture of a row without a car.
struct BlankFrame
{
    const char* bank;
    int frame;
};
constexpr BlankFrame kBlankFrames[] = {{"frontend/raceresults/smallcarsheet", 12}};

bool isBlankFrame(const std::string& bank, int frame)
{
    return std::any_of(std::begin(kBlankFrames), std::end(kBlankFrames),
                       [&](const BlankFrame& blank) { return blank.frame == frame && lowered(bank) == blank.bank; });
}

// Banks whose frames are not square: the results' and the HUD's small car
// pictures stand beside rows of text, so they are lower than a text line.
struct FrameSize
{
    const char* bank;
    int width;
    int height;
};
constexpr FrameSize kFrameSizes[] = {{"frontend/raceresults/smallcarsheet", kPictureSide, 10}};

FrameSize frameSizeOf(const std::string& bank)
{
    for (const FrameSize& size : kFrameSizes)
        if (lowered(bank) == size.bank)
            return size;
    return {nullptr, kPictureSide, kPictureSide};
}

// The demo scene's glyph, which the demo data draws before its media.
constexpr const char* kBankDrawnBefore = "Fonts/Demo";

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

std::uint32_t smallCarTexel(int x, int y, std::uint32_t body)
{
    if (y < 0 || y >= static_cast<int>(std::size(kSmallCarRows)) || x < 0 || x >= 16)
        return kClear;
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
        return kClear;
    }
}

// The banks drawn from code; any other is flat, a colour to a frame.
constexpr const char* kFlagBank = "frontend/flags/flags";
constexpr const char* kLogoBank = "frontend/logos/logos";
constexpr const char* kCupLogoBank = "frontend/cupselect/cuplogos";
// 0xAABBGGRR: gold, silver, bronze, red, blue, purple, orange, white.
constexpr std::uint32_t kEmblemColours[] = {0xFF30C8F0u, 0xFFC8C8C8u, 0xFF3070C0u, 0xFF3030E0u,
                                            0xFFE08030u, 0xFFC040A0u, 0xFF2090F0u, 0xFFF0F0F0u};

// The bank's name in lower case.
std::uint32_t pictureTexel(const std::string& name, int frame, int x, int y, std::uint32_t colour)
{
    if (colour == kClear)
        return kClear;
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
    const fs::path base = foldedPath(root, "DataGX/" + name);
    const std::uint32_t hash = nameHash(name);
    const FrameSize size = frameSizeOf(name);
    const std::string lower = lowered(name);
    return writeFrames(base, kPictureFrames, kPictureColumns, size.width, size.height,
                       [hash, &name, &lower, size](enImage& picture, int frame, int left, int top) {
                           // Each frame a shade of the bank's colour, never the grid's.
                           const std::uint32_t shade = static_cast<std::uint32_t>(frame) * 3u;
                           const std::uint32_t colour = isBlankFrame(name, frame)
                                                            ? kClear
                                                            : 0xFF000000u | ((hash + shade) & 0x7F7F7Fu) | 0x202020u;
                           for (int y = 0; y < size.height; ++y)
                               for (int x = 0; x < size.width; ++x)
                                   picture.setPixel(left + x, top + y, pictureTexel(lower, frame, x, y, colour));
                       });
}

const Glyph* findGlyph(char code)
{
    constexpr int kFirstAccented = 192;
    const auto byte = static_cast<unsigned char>(code);
    if (byte >= kFirstAccented)
        code = kPlainLetters[byte - kFirstAccented];
    const char upper = static_cast<unsigned char>(code) < 128
                           ? static_cast<char>(std::toupper(static_cast<unsigned char>(code)))
                           : code;
    for (const Glyph& glyph : kGlyphs)
        if (glyph.code == upper)
            return &glyph;
    return nullptr;
}
} // namespace

bool KorlanDemoGlyphs::inked(char code, int dotX, int dotY)
{
    if (dotX < 0 || dotY < 0 || dotX >= kDots[0] || dotY >= kDots[1])
        return false;
    const Glyph* glyph = findGlyph(code);
    return glyph == nullptr || glyph->rows[dotY][dotX] == '#';
}

bool KorlanDemoGlyphs::known(char code)
{
    return findGlyph(code) != nullptr;
}

int KorlanDemoGlyphs::fontDot(std::string_view bank)
{
    std::string name = lowered(bank);
    std::replace(name.begin(), name.end(), '\\', '/');
    for (const char* font : kFontBanks)
        if (lowered(font) == name)
            return kDot;
    for (const LargeFont& font : kLargeFonts)
        if (lowered(font.name) == name)
            return font.dot;
    return 0;
}

namespace
{
bool writeFontBank(const std::string& root, const std::string& name, int dot = kDot, std::uint32_t ink = kInk,
                   int trailingDots = 0)
{
    const fs::path base = foldedPath(root, "DataGX/" + name);
    constexpr int kLowCount = kLastGlyph - kFirstGlyph + 1;
    constexpr int kCount = kLowCount + kLastHighGlyph - kFirstHighGlyph + 1;
    const auto codeOf = [](int frame) {
        return frame < kLowCount ? kFirstGlyph + frame : kFirstHighGlyph + frame - kLowCount;
    };
    const int width = (KorlanDemoGlyphs::kFrameDots[0] + trailingDots) * dot;
    const int height = KorlanDemoGlyphs::kFrameDots[1] * dot;
    const int margin = dot / 2;
    const bool drawn = writeFrames(base, kCount, 16, width, height,
                                   [=](enImage& picture, int frame, int left, int top) {
                                       const char code = static_cast<char>(codeOf(frame));
                                       for (int y = 0; y < height; ++y)
                                           for (int x = 0; x < width; ++x)
                                           {
                                               const int dotX = (x - margin) / dot, dotY = (y - margin) / dot;
                                               const bool inside = x >= margin && y >= margin &&
                                                                   dotX < KorlanDemoGlyphs::kDots[0] &&
                                                                   dotY < KorlanDemoGlyphs::kDots[1];
                                               const bool inked = inside && KorlanDemoGlyphs::inked(code, dotX, dotY);
                                               picture.setPixel(left + x, top + y, inked ? ink : kClear);
                                           }
                                   });
    std::string map;
    for (int frame = 0; frame < kCount; ++frame)
        map += std::to_string(codeOf(frame)) + " " + std::to_string(frame) + "\r\n";
    return drawn && writeDemoFile(base.string() + ".map", map.data(), map.size());
}

// Every value of the element's subtree named so.
void collectValues(const enXmlElement& element, const std::set<std::string>& names, std::set<std::string>& found)
{
    if (element.getTag() == enName("Value"))
    {
        std::string name, value;
        for (int i = 0; i < element.getAttributeCount(); ++i)
        {
            const enXmlAttribute& attribute = element.getAttribute(i);
            const char* text = attribute.value.getText();
            if (attribute.name == enName("Name"))
                name = text ? text : "";
            else if (attribute.name == enName("Value"))
                value = text ? text : "";
        }
        if (names.count(name) != 0 && !value.empty() && value != "Null")
            found.insert(value);
    }
    for (const enXmlElement* child = element.getFirstChild(); child; child = child->getNextSibling())
        collectValues(*child, names, found);
}

// The values named so in every scene written so far, in name order.
std::set<std::string> sceneValues(const std::string& root, const std::set<std::string>& names)
{
    std::vector<fs::path> scenes;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root + "DataScene", error))
        if (entry.path().extension() == ".xml")
            scenes.push_back(entry.path());
    std::sort(scenes.begin(), scenes.end());
    std::set<std::string> found;
    for (const fs::path& scene : scenes)
    {
        std::ifstream in(scene, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        enXmlParser parser;
        if (const std::unique_ptr<enXmlElement> document = parser.parse(text.data(), text.size()))
            collectValues(*document, names, found);
    }
    return found;
}

bool writePictures(const std::string& root)
{
    // Lower case: one bank a name, however spelt. A picture an earlier run
    // left is drawn again (the demo's glyph alone is drawn before this).
    std::set<std::string> written{lowered(kBankDrawnBefore)};
    // The banks drawn by their own writers, before the fonts and plain pictures.
    using namespace gaFrontendSceneEggs;
    const std::pair<const char*, std::function<bool()>> drawn[] = {
        {kButtonBank, [&] { return writeButtonBank(root, kButtonBank, kButtonWidth); }},
        {kWideButtonBank, [&] { return writeButtonBank(root, kWideButtonBank, kWideButtonWidth); }},
        {gaFrontendOptionScenes::kRowBank,
         [&] {
             return writeButtonBank(root, gaFrontendOptionScenes::kRowBank, kWideButtonWidth,
                                    gaFrontendOptionScenes::kRowBankHeight);
         }},
        {kPopupTilesBank,
         [&] { return writeFlatBank(root, kPopupTilesBank, kWideButtonWidth, kPopupTilesHeight, {kPopupTilesColour}); }},
        {kSliderKnobBank,
         [&] { return writeFlatBank(root, kSliderKnobBank, kSliderKnobSide, kSliderKnobSide, {kSliderKnobColour}); }},
        {kSliderTrackBank, [&] { return writeSliderTrack(root); }},
        {gaFrontendPopupAI::kArrowBank, [&] { return writeListArrows(root); }},
        {gaTransitionAI::kBlockImage,
         [&] {
             return writeFlatBank(root, gaTransitionAI::kBlockImage, gaTransitionAI::kBlockSize,
                                  gaTransitionAI::kBlockSize, {kFadeBlockColour});
         }},
        {gaRaceStarterAI::kLoadingPicture, [&] { return writeLoadingPicture(root); }},
        {KorlanDemoHudMarker::kBank,
         [&] {
             return writeFlatBank(root, KorlanDemoHudMarker::kBank, KorlanDemoHudMarker::kWidth,
                                  KorlanDemoHudMarker::kHeight, {kWhite});
         }},
        {KorlanDemoHudNeedle::kBank,
         [&] {
             return writeFlatBank(root, KorlanDemoHudNeedle::kBank, KorlanDemoHudNeedle::kLength,
                                  KorlanDemoHudNeedle::kThickness, {KorlanDemoHudNeedle::kColour});
         }},
        {KorlanDemoHudArrow::kBank,
         [&] {
             return writePatternBank(root, KorlanDemoHudArrow::kBank, 1, KorlanDemoHudArrow::kSide,
                                     KorlanDemoHudArrow::kColour,
                                     [](int, int x, int y) { return KorlanDemoHudArrow::kRows[y][x] == '#'; });
         }},
        {KorlanDemoHudPaceNotes::kBank,
         [&] {
             return writePatternBank(root, KorlanDemoHudPaceNotes::kBank, KorlanDemoHudPaceNotes::kNotes,
                                     KorlanDemoHudPaceNotes::kSide, KorlanDemoHudPaceNotes::kColour,
                                     KorlanDemoHudPaceNotes::inked);
         }},
        {KorlanDemoHudDial::kBank,
         [&] {
             return writeDrawnBank(root, KorlanDemoHudDial::kBank, 1, KorlanDemoHudDial::kSide,
                                   [](int, int x, int y) { return KorlanDemoHudDial::colourAt(x, y); });
         }},
        {KorlanDemoHudLamp::kBank, [&] { return writeLampBank(root); }},
    };
    for (const auto& [bank, write] : drawn)
    {
        if (!write())
            return false;
        written.insert(lowered(bank));
    }
    for (const char* font : kFontBanks)
        if (written.insert(lowered(font)).second && !writeFontBank(root, font))
            return false;
    for (const LargeFont& font : kLargeFonts)
        if (written.insert(lowered(font.name)).second && !writeFontBank(root, font.name, font.dot, font.ink, font.trailingDots))
            return false;
    const std::string title = std::string("DataGX/") + gaFrontendMenuScenes::kTitlePictureBank;
    if (!writeGxi(fs::path(foldedPath(root, title).string() + ".gxp"), KorlanTitlePicture::draw()))
        return false;
    written.insert(lowered(gaFrontendMenuScenes::kTitlePictureBank));
    std::set<std::string> pictures(std::begin(kPictureBanks), std::end(kPictureBanks));
    for (const std::string& bank : sceneValues(root, {"en2d Model Name", "ImageBank", "ImageBankActive"}))
        pictures.insert(bank);
    for (const std::string& bank : pictures)
        if (written.insert(lowered(bank)).second && !writePictureBank(root, bank))
            return false;
    return true;
}

// The cups, and any model a scene names that nothing else wrote: a box.
bool writeModels(const std::string& root)
{
    constexpr float kCupColour[3] = {0.85f, 0.7f, 0.2f};
    constexpr float kPropColour[3] = {0.6f, 0.6f, 0.6f};
    std::set<std::string> models;
    for (std::int32_t cup = 0; cup < gaFrontendCupSpinnerAI::kCupCount; ++cup)
        models.insert(std::string("Frontend/Cups/") + gaFrontendCupSpinnerAI::cupName(cup));
    for (const std::string& model : sceneValues(root, {"en3d Model Name"}))
        models.insert(model);
    for (const std::string& model : models)
    {
        const fs::path path = foldedPath(root, "DataGX/" + model + ".gxm");
        const bool cup = model.rfind("Frontend/Cups/", 0) == 0;
        // Models of the stages and cars are written before; the cups only here,
        // so an older run's cups are drawn again.
        if (!cup && fs::exists(path))
            continue;
        const std::string name = fs::path(model).filename().string();
        const bool written = cup ? writeTrophyModel(path.string(), name.c_str(), kCupColour)
                                 : writeBoxModel(path.string(), name.c_str(), {-0.3f, 0.0f, -0.3f},
                                                 {0.3f, 0.6f, 0.3f}, kPropColour);
        if (!written)
            return false;
    }
    return true;
}

void putLittle(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> waveBytes(std::uint32_t samples, std::uint32_t period)
{
    constexpr std::uint32_t kBytesPerSample = 2;
    const std::uint32_t dataBytes = samples * kBytesPerSample;
    std::vector<std::uint8_t> bytes;
    for (const char c : std::string_view("RIFF"))
        bytes.push_back(static_cast<std::uint8_t>(c));
    putLittle(bytes, 36 + dataBytes, 4);
    for (const char c : std::string_view("WAVEfmt "))
        bytes.push_back(static_cast<std::uint8_t>(c));
    putLittle(bytes, 16, 4);                             // format block size
    putLittle(bytes, 1, 2);                              // PCM
    putLittle(bytes, 1, 2);                              // mono
    putLittle(bytes, kSampleRate, 4);
    putLittle(bytes, kSampleRate * kBytesPerSample, 4);  // bytes a second
    putLittle(bytes, kBytesPerSample, 2);                // block align
    putLittle(bytes, 16, 2);                             // bits a sample
    for (const char c : std::string_view("data"))
        bytes.push_back(static_cast<std::uint8_t>(c));
    putLittle(bytes, dataBytes, 4);
    for (std::uint32_t i = 0; i < samples; ++i)
    {
        const std::int16_t level = (i % period) < period / 2 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
        putLittle(bytes, static_cast<std::uint16_t>(level), 2);
    }
    return bytes;
}

// A period that divides the length, between about 100 and 800 Hz.
std::uint32_t periodOf(std::string_view name, std::uint32_t samples)
{
    std::uint32_t period = 28 + nameHash(name) % 192;
    while (samples % period != 0)
        ++period;
    return period;
}

bool writeSound(const std::string& root, std::string_view name, std::uint32_t samples)
{
    return writeBytes(foldedPath(root, "DataAudio/" + std::string(name) + ".wav"),
                      waveBytes(samples, periodOf(name, samples)));
}

bool compressedElsewhere(std::string_view name)
{
    for (const CompressedTrack& track : kCompressedTracks)
        if (name == track.name)
            return true;
    for (const CompressedVideo& video : kCompressedVideos)
        if (name == video.name)
            return true;
    return false;
}

bool writeSounds(const std::string& root)
{
    for (const char* sound : kSounds)
        if (!writeSound(root, sound, kSoundSamples))
            return false;
    for (std::int32_t track = 0; track < gaPlayerState::kMusicTrackCount; ++track)
    {
        const std::string_view name = gaPlayerState::getMusicTrackName(track);
        if (!name.empty() && !compressedElsewhere(name) && !writeSound(root, name, kMusicSamples))
            return false;
    }
    return writeSound(root, kFinishJingle, kMusicSamples);
}

bool writeVideos(const std::string& root)
{
    std::uint32_t tint = 0;
    for (const char* video : gaFEScreenTitleScreenAI::kVideos)
    {
        if (compressedElsewhere(video))
        {
            ++tint;
            continue;
        }
        std::vector<std::vector<std::uint32_t>> frames;
        for (std::uint32_t f = 0; f < kVideoFrames; ++f)
        {
            std::vector<std::uint32_t>& frame = frames.emplace_back(kVideoWidth * kVideoHeight);
            for (std::uint32_t y = 0; y < kVideoHeight; ++y)
                for (std::uint32_t x = 0; x < kVideoWidth; ++x)
                    frame[y * kVideoWidth + x] = ((x * 4 + f * 20) & 0xFFu) << (8 * (tint % 3)) | (y * 5u);
        }
        ++tint;
        if (!writeBytes(foldedPath(root, "DataVideo/" + std::string(video) + ".avi"),
                        wsDsVideoFile::write(kVideoWidth, kVideoHeight, kVideoRate, frames)))
            return false;
    }
    return true;
}

// The files an earlier version wrote for the same names would be found first.
void removeEarlier(const std::string& root, const std::string& name, const char* extension)
{
    std::error_code ignored;
    fs::remove(foldedPath(root, name + extension), ignored);
}

std::vector<std::uint8_t> demoBank()
{
    dmDlsFile::Instrument flute;
    flute.frequency = kDemoBankTone;
    flute.program = kDemoTuneProgram;
    flute.amplitude = kDemoBankLevel;
    return dmDlsFile::write(flute);
}

bool writeCompressedMusic(const std::string& root)
{
    for (const CompressedTrack& track : kCompressedTracks)
    {
        removeEarlier(root, "DataAudio/" + std::string(track.name), ".wav");
        const std::vector<std::uint8_t> bytes =
            track.midi ? dmMidiFile::write({std::begin(kDemoTune), std::end(kDemoTune)}, kDemoTuneProgram)
                       : dshowEncoder::writeTone({330.0f, 2.0f, 0.25f});
        if (bytes.empty() ||
            !writeBytes(foldedPath(root, "DataAudio/" + std::string(track.name) + (track.midi ? ".mid" : ".mp3")), bytes))
            return false;
        if (track.midi && !writeBytes(foldedPath(root, "DataAudio/" + std::string(track.name) + ".dls"), demoBank()))
            return false;
    }
    return true;
}

// A sweep from black to the tint and back, with a tone.
bool writeCompressedVideos(const std::string& root)
{
    for (const CompressedVideo& look : kCompressedVideos)
    {
        if (std::string_view(look.extension) != ".avi")
            removeEarlier(root, "DataVideo/" + std::string(look.name), ".avi");
        dshowEncoder::Video video;
        video.container = look.container;
        video.width = kVideoWidth;
        video.height = kVideoHeight;
        for (std::uint32_t f = 0; f < kCompressedVideoFrames; ++f)
        {
            const std::uint32_t half = kCompressedVideoFrames / 2;
            const std::uint32_t level = 255 * (f < half ? f : kCompressedVideoFrames - f) / half;
            std::uint32_t colour = 0;
            for (int shift : {0, 8, 16})
                colour |= (((look.tint >> shift) & 0xFFu) * level / 255) << shift;
            video.colours.push_back(colour);
        }
        video.tone = dshowEncoder::Tone{look.tone, float(kCompressedVideoFrames) / float(video.framesPerSecond), 0.25f};
        const std::vector<std::uint8_t> bytes = dshowEncoder::writeVideo(video);
        if (bytes.empty() ||
            !writeBytes(foldedPath(root, "DataVideo/" + std::string(look.name) + look.extension), bytes))
            return false;
    }
    return true;
}

bool writeHelpTexts(const std::string& root)
{
    for (const HelpText& help : kHelpTexts)
    {
        const std::string_view text(help.text);
        if (!writeDemoFile(foldedPath(root, help.path).string(), text.data(), text.size()))
            return false;
    }
    return true;
}
} // namespace

bool writeDemoMedia(const std::string& root)
{
    return writePictures(root) && writeModels(root) && writeSounds(root) && writeVideos(root) &&
           writeCompressedMusic(root) && writeCompressedVideos(root) && writeHelpTexts(root);
}
