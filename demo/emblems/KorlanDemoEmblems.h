#pragma once
// The menus' small pictures in the demo data, drawn from code: each stage's
// country flag, the events' badges and the cups' trophies, in 16 x 16
// frames (shown four times as large). Colours are 0xAABBGGRR; 0 is clear.

#include <cstdint>
#include <string_view>

class KorlanDemoEmblems
{
public:
    static constexpr int kSide = 16;
    // The flag's rows within the frame: a 3:2 flag across its middle.
    static constexpr int kFlagTop = 2;
    static constexpr int kFlagHeight = 11;

    // The flag of the country the stage table names ("France", ...); a plain
    // white flag for a name it does not know.
    static std::uint32_t flagTexel(std::string_view country, int x, int y);
    // A round badge in the colour: a white ring about a coloured middle.
    static std::uint32_t badgeTexel(std::uint32_t colour, int x, int y);
    // A trophy cup in the colour: bowl, handles, stem and base.
    static std::uint32_t cupTexel(std::uint32_t colour, int x, int y);
};
