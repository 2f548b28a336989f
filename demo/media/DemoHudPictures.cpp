/*
 * Draws the HUD's picture banks from the shapes, sizes and colours that KorlanDemoHud declares,
 * and writes them under the data root. Each table row pairs a bank's name with the function that
 * writes it, and the whole table goes to writeDemoDrawnBanks together with the caller's set of
 * written names.
 */
#include "demo/media/DemoHudPictures.h"

#include "demo/hud/KorlanDemoHud.h"
#include "demo/media/DemoPictureFrames.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kMarkerColour = 0xFFFFFFFFu;

bool writeLampBank(const std::string& root)
{
    using Lamp = KorlanDemoHudLamp;
    return writeDrawnBank(root, Lamp::kBank, 1, Lamp::kSide, [](int, int x, int y) {
        // The least of the four distances to the edges is 0 on the outermost pixels, so with a
        // kRim of 2 a pixel at x = 1 is rim, and one at x = 2 is lit if its other distances are 2
        // or more.
        const bool rim = std::min({x, y, Lamp::kSide - 1 - x, Lamp::kSide - 1 - y}) < Lamp::kRim;
        return rim ? Lamp::kRimColour : Lamp::kLit;
    });
}

// A row names its bank twice, as its key and inside its writer; the two must agree, or the name
// recorded would not be the bank on disk.
constexpr DemoDrawnBank kHudBanks[] = {
    {KorlanDemoHudMarker::kBank,
     [](const std::string& root) {
         return writeFlatBank(root, KorlanDemoHudMarker::kBank, KorlanDemoHudMarker::kWidth,
                              KorlanDemoHudMarker::kHeight, {kMarkerColour});
     }},
    {KorlanDemoHudNeedle::kBank,
     [](const std::string& root) {
         return writeFlatBank(root, KorlanDemoHudNeedle::kBank, KorlanDemoHudNeedle::kLength,
                              KorlanDemoHudNeedle::kThickness, {KorlanDemoHudNeedle::kColour});
     }},
    {KorlanDemoHudArrow::kBank,
     [](const std::string& root) {
         // The rows are indexed y first, so kRows needs kSide rows of kSide characters.
         return writePatternBank(root, KorlanDemoHudArrow::kBank, 1, KorlanDemoHudArrow::kSide,
                                 KorlanDemoHudArrow::kColour,
                                 [](int, int x, int y) { return KorlanDemoHudArrow::kRows[y][x] == '#'; });
     }},
    {KorlanDemoHudPaceNotes::kBank,
     [](const std::string& root) {
         return writePatternBank(root, KorlanDemoHudPaceNotes::kBank, KorlanDemoHudPaceNotes::kNotes,
                                 KorlanDemoHudPaceNotes::kSide, KorlanDemoHudPaceNotes::kColour,
                                 KorlanDemoHudPaceNotes::inked);
     }},
    {KorlanDemoHudDial::kBank,
     [](const std::string& root) {
         return writeDrawnBank(root, KorlanDemoHudDial::kBank, 1, KorlanDemoHudDial::kSide,
                               [](int, int x, int y) { return KorlanDemoHudDial::colourAt(x, y); });
     }},
    {KorlanDemoHudLamp::kBank, writeLampBank},
};
} // namespace

bool writeDemoHudPictures(const std::string& root, std::set<std::string>& written)
{
    return writeDemoDrawnBanks(root, kHudBanks, written);
}
