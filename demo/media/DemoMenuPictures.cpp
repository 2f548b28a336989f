#include "demo/media/DemoMenuPictures.h"

#include "core/graphics/enImage.h"
#include "demo/media/DemoMediaPaths.h"
#include "demo/media/DemoFonts.h"
#include "demo/media/DemoPictureFrames.h"
#include "demo/media/KorlanDemoMedia.h"
#include "demo/media/KorlanTitlePicture.h"
#include "game/frontend/buttons/gaFrontendArrowAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/scene/gaFrontendMenuScenes.h"
#include "game/frontend/scene/gaFrontendOptionScenes.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/race/attract/gaTransitionAI.h"
#include "game/race/start/gaRaceStarterAI.h"

#include <cmath>
#include <iterator>

namespace
{
// The buttons: one flat frame a look (normal, active, disabled, disabled and
// active): blue, orange, grey, brown.
constexpr const char* kButtonBank = "Frontend/buttons/StandardButton";
constexpr const char* kWideButtonBank = "Frontend/buttons/WideButton";
constexpr int kWideButtonWidth = 224;
constexpr int kButtonHeight = 32;
constexpr std::uint32_t kButtonLooks[] = {0xFFC04020u, 0xFF2080E0u, 0xFF808080u, 0xFF406080u};
// The panel behind an open popup's rows: dark, so its white and pale rows read on it.
constexpr const char* kPopupTilesBank = "Frontend/buttons/PopupTiles";
constexpr std::uint32_t kPopupTilesColour = 0xFF401010u;
constexpr int kPopupTilesHeight = 48;
// A slider's knob, pale, on its dark track: the track's ends stand up as
// posts the height of a tile, its bar is the tile's middle rows.
constexpr std::uint32_t kSliderKnobColour = demoPictureColour(KorlanDemoSlider::kKnobInk);
constexpr std::uint32_t kSliderTrackColour = demoPictureColour(KorlanDemoSlider::kTrackInk);
constexpr int kSliderTrackBarRows = 4;
constexpr int kSliderTrackPostWidth = 2;
// The block the screen fade lays in a grid: as large as the grid's step, or
// the screen shows through between the blocks; black, a fade's colour.
constexpr std::uint32_t kFadeBlockColour = 0xFF000000u;
// The loading picture, the race start's cover: the title's scene across the
// middle of a whole screen of slate blue, drawn a quarter larger.
constexpr std::uint32_t kLoadingPictureColour = 0xFF604030u;
constexpr int kLoadingSceneScale[2] = {5, 4}; // texels of the screen per texel of the title
// The menus' list arrows, frame 0 up and frame 1 down. A popup or the
// pause menu turns the up arrow a quarter turn to point at the chosen row,
// placed the popup's rise above the row's place: the frame's columns then run
// down the screen from there, so the arrow is inked in the columns that land
// on the row's glyphs, and it is as long as the glyphs are tall.
constexpr int kListArrowWidth = static_cast<int>(gaFrontendPopupAI::kSelectionArrowRise);
constexpr int kListArrowInkFrom = kListArrowWidth - KorlanDemoGlyphs::kFrameDots[1] * kDemoFontDot + kDemoFontDot / 2;
constexpr int kListArrowInkWidth = KorlanDemoGlyphs::kDots[1] * kDemoFontDot;
constexpr int kListArrowLength = kListArrowInkWidth;
static_assert(kListArrowInkFrom >= 0 && kListArrowInkFrom + kListArrowInkWidth <= kListArrowWidth);
constexpr std::uint32_t kListArrowColour = 0xFF40E0FFu; // yellow
// The game options' browsing arrows: a triangle pointing left or right,
// grey when idle, yellow when the value can move that way, white just used.
constexpr int kBrowseArrowSide = 16;
constexpr int kBrowseArrowInset = 2; // clear texels around the triangle
constexpr std::uint32_t kBrowseArrowLooks[gaFrontendArrowAI::kFramesPerType] = {0xFF808080u, kListArrowColour,
                                                                                0xFFFFFFFFu};

bool writeButtonBank(const std::string& root, const char* bank, int width, int height = kButtonHeight)
{
    return writeFlatBank(root, bank, width, height, {std::begin(kButtonLooks), std::end(kButtonLooks)});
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
    return writeDemoFrames(demoFoldedPath(root, std::string("DataGX/") + gaRaceStarterAI::kLoadingPicture), 1, 1,
                           kWidth, kHeight, [&](enImage& picture, int, int left, int top) {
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
    return writeDemoFrames(demoFoldedPath(root, std::string("DataGX/") + gaFrontendSceneEggs::kSliderTrackBank),
                           kTiles, kTiles, kWidth, kHeight, [](enImage& picture, int frame, int left, int top) {
                               for (int y = 0; y < kHeight; ++y)
                                   for (int x = 0; x < kWidth; ++x)
                                   {
                                       const bool bar = y >= kBarTop && y < kBarTop + kSliderTrackBarRows;
                                       const bool post = (frame == 0 && x < kSliderTrackPostWidth) ||
                                                         (frame == kTiles - 1 && x >= kWidth - kSliderTrackPostWidth);
                                       picture.setPixel(left + x, top + y,
                                                        bar || post ? kSliderTrackColour : kDemoClear);
                                   }
                           });
}

// Two triangles across the inked columns: the up arrow's point at the top.
bool writeListArrows(const std::string& root)
{
    constexpr int kFrames = 2;
    constexpr float kMiddle = kListArrowInkFrom + kListArrowInkWidth / 2.0f;
    return writeDemoFrames(demoFoldedPath(root, std::string("DataGX/") + gaFrontendPopupAI::kArrowBank), kFrames,
                           kFrames, kListArrowWidth, kListArrowLength,
                           [](enImage& picture, int frame, int left, int top) {
                               for (int y = 0; y < kListArrowLength; ++y)
                               {
                                   const int fromPoint = frame == 0 ? y : kListArrowLength - 1 - y;
                                   const float half = static_cast<float>(fromPoint + 1) * kListArrowInkWidth /
                                                      (2.0f * kListArrowLength);
                                   for (int x = 0; x < kListArrowWidth; ++x)
                                   {
                                       const bool inked = std::fabs(static_cast<float>(x) + 0.5f - kMiddle) <= half;
                                       picture.setPixel(left + x, top + y, inked ? kListArrowColour : kDemoClear);
                                   }
                               }
                           });
}

// The left arrow's frames, then the right's: the point at the frame's side.
bool writeBrowseArrows(const std::string& root)
{
    constexpr int kTypes = 2;
    constexpr float kLength = kBrowseArrowSide - 2 * kBrowseArrowInset;
    constexpr float kMiddle = kBrowseArrowSide / 2.0f;
    return writeDrawnBank(root, gaFrontendOptionScenes::kArrowBank, kTypes * gaFrontendArrowAI::kFramesPerType,
                          kBrowseArrowSide, [=](int frame, int x, int y) {
                              const bool right =
                                  frame / gaFrontendArrowAI::kFramesPerType == gaFrontendOptionScenes::kRightArrow;
                              const float fromPoint =
                                  static_cast<float>(right ? kBrowseArrowSide - 1 - x : x) + 0.5f - kBrowseArrowInset;
                              // The triangle widens from its point to a base as tall as it is long.
                              const float half = fromPoint / 2.0f;
                              const bool inked = fromPoint >= 0.0f && fromPoint <= kLength &&
                                                 std::fabs(static_cast<float>(y) + 0.5f - kMiddle) <= half;
                              return inked ? kBrowseArrowLooks[frame % gaFrontendArrowAI::kFramesPerType] : kDemoClear;
                          });
}

constexpr DemoDrawnBank kMenuBanks[] = {
    {kButtonBank,
     [](const std::string& root) { return writeButtonBank(root, kButtonBank, gaFrontendMenuScenes::kButtonWidth); }},
    {kWideButtonBank, [](const std::string& root) { return writeButtonBank(root, kWideButtonBank, kWideButtonWidth); }},
    {gaFrontendOptionScenes::kRowBank,
     [](const std::string& root) {
         return writeButtonBank(root, gaFrontendOptionScenes::kRowBank, kWideButtonWidth,
                                gaFrontendOptionScenes::kRowBankHeight);
     }},
    {kPopupTilesBank,
     [](const std::string& root) {
         return writeFlatBank(root, kPopupTilesBank, kWideButtonWidth, kPopupTilesHeight, {kPopupTilesColour});
     }},
    {gaFrontendSceneEggs::kSliderKnobBank,
     [](const std::string& root) {
         return writeFlatBank(root, gaFrontendSceneEggs::kSliderKnobBank, gaFrontendSceneEggs::kSliderKnobSide,
                              gaFrontendSceneEggs::kSliderKnobSide, {kSliderKnobColour});
     }},
    {gaFrontendSceneEggs::kSliderTrackBank, writeSliderTrack},
    {gaFrontendPopupAI::kArrowBank, writeListArrows},
    {gaFrontendOptionScenes::kArrowBank, writeBrowseArrows},
    {gaTransitionAI::kBlockImage,
     [](const std::string& root) {
         return writeFlatBank(root, gaTransitionAI::kBlockImage, gaTransitionAI::kBlockSize, gaTransitionAI::kBlockSize,
                              {kFadeBlockColour});
     }},
    {gaRaceStarterAI::kLoadingPicture, writeLoadingPicture},
};
} // namespace

bool writeDemoMenuPictures(const std::string& root, std::set<std::string>& written)
{
    return writeDemoDrawnBanks(root, kMenuBanks, written);
}
