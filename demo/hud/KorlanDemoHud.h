#pragma once
// The demo data's race HUD scenes: "Hud/Hud0" with every widget of the race
// HUD for the one player, "Hud/Hud1" with two players' gauges, clocks,
// standings and messages in the two halves of the screen over one progress
// bar, and "Hud/AttractMode" with the clock and the progress bar of the
// demonstration's cars. Each layout is a table of rows on the 640 x 480
// screen (y up); the pictures they name are written with the others.

#include <string>

class enEggList;

// The progress bar's car markers: a white frame, so each shows its car's
// colour, narrower than the bar's pieces and shorter than the bar.
struct KorlanDemoHudMarker
{
    static constexpr const char* kBank = "HUD/marker";
    static constexpr int kWidth = 6;
    static constexpr int kHeight = 10;
};

// The dial's needle: a bright bar from its pivot at the dial's middle,
// drawn over the dial.
struct KorlanDemoHudNeedle
{
    static constexpr const char* kBank = "HUD/needle";
    static constexpr int kLength = 26;
    static constexpr int kThickness = 3;
    static constexpr unsigned kColour = 0xFF2020F0u; // 0xAABBGGRR: red
};

// The GPS arrow: its head's point at the top of its frame, its shaft below,
// on a clear ground. Its widget turns it about the frame's lower left corner
// to point along the course.
struct KorlanDemoHudArrow
{
    static constexpr const char* kBank = "HUD/gps";
    static constexpr int kSide = 16;
    static constexpr unsigned kColour = 0xFF00C8FFu; // 0xAABBGGRR: amber
    // Rows top first, "#" inked.
    static constexpr const char* kRows[kSide] = {
        ".......##.......", "......####......", ".....######.....", "....########....",
        "...##########...", "..############..", ".##############.", "......####......",
        "......####......", "......####......", "......####......", "......####......",
        "......####......", "......####......", "......####......", "......####......",
    };
};

// The speed dial's face: a round dark face inside a pale rim, a pale tick
// every twelfth of a turn, clear outside, so the road shows round it.
struct KorlanDemoHudDial
{
    static constexpr const char* kBank = "HUD/dial";
    static constexpr int kSide = 64;            // texels, drawn one to a pixel
    static constexpr float kRadius = 32.0f;     // texels, about the frame's middle
    static constexpr float kRimWidth = 3.0f;
    static constexpr float kTickFrom = 21.0f;   // texels from the middle
    static constexpr float kTickTo = 27.0f;
    static constexpr float kTickHalfWidth = 1.3f;
    static constexpr int kTicks = 12;
    static constexpr unsigned kFace = 0xFF502020u; // 0xAABBGGRR: dark navy
    static constexpr unsigned kRim = 0xFFC8C8C8u;
    static constexpr unsigned kTick = 0xFFE0E0E0u;
    // The texel's colour (0 clear) by its middle's place on the face.
    static unsigned colourAt(int x, int y);
};

// A damage lamp: white inside a dark rim, so the colour its widget gives it
// for its part's damage shows as that colour (an intact part white), and a
// white lamp still reads against a pale sky.
struct KorlanDemoHudLamp
{
    static constexpr const char* kBank = "HUD/lamp";
    static constexpr int kSide = 16;
    static constexpr int kRim = 2;
    static constexpr unsigned kLit = 0xFFFFFFFFu;
    static constexpr unsigned kRimColour = 0xFF202020u;
};

// The co-driver's calls, a picture each at its note's code: an arrow that
// bends off to the side for an easy bend, one that turns back on itself for
// a hairpin; a left call is its right one mirrored. Drawn on a clear ground
// at kScale, their dots as large as the HUD's large digits.
struct KorlanDemoHudPaceNotes
{
    static constexpr const char* kBank = "hud/pacenotes";
    static constexpr int kSide = 16;
    static constexpr float kScale = 2.0f;
    static constexpr unsigned kColour = KorlanDemoHudArrow::kColour;
    enum Note : int
    {
        kEasyRight,
        kEasyLeft,
        kHairpinRight,
        kHairpinLeft,
        kNotes
    };
    // Rows top first, "#" inked.
    static constexpr const char* kEasyRightRows[kSide] = {
        "................", ".........#######", "..........######", "...........#####",
        "..........######", ".........###.###", "........###...##", ".......###.....#",
        "......###.......", ".....###........", ".....###........", ".....###........",
        ".....###........", ".....###........", ".....###........", ".....###........",
    };
    static constexpr const char* kHairpinRightRows[kSide] = {
        "................", "....########....", "...##########...", "..###......###..",
        "..###......###..", "..###......###..", "..###....#######", "..###.....#####.",
        "..###......###..", "..###.......#...", "..###...........", "..###...........",
        "..###...........", "..###...........", "..###...........", "..###...........",
    };
    // Whether the note's picture inks the dot (x from the left, y from the top).
    static bool inked(int note, int x, int y);
};

// The eggs of one of the three scenes, by its name; false for another name.
bool addDemoHudEggs(enEggList& list, const std::string& scene);

// Writes the three scenes under "DataScene/Hud/" of the folder (which ends
// in "/"); false when one cannot be written.
bool writeDemoHudScenes(const std::string& root);
