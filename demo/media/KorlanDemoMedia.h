#pragma once
// The demo data's pictures, fonts, sounds, videos and help texts: plain
// stand-ins, made from code, for every one the game's screens, races, HUD
// and editors name, so nothing the game loads is missing. Each kind has a
// writer of its own (the Demo* files beside this one).

// The glyphs the tests read texts by in a picture.
#include "demo/media/KorlanDemoGlyphs.h"

#include <cstdint>
#include <string>

// Writes them under the folder (which ends in "/"). The picture banks and
// models named by the scenes already written are found by reading those
// scenes, so this runs after every scene is written.
bool writeDemoMedia(const std::string& root);

// A slider's knob and its track are flat colours (RGB), so a test finds
// them in a picture.
struct KorlanDemoSlider
{
    static constexpr std::uint32_t kKnobInk = 0xE0E0E0u;
    static constexpr std::uint32_t kTrackInk = 0x282830u;
};
