// The snapping settings the egg and marker editors share. Each editor holds
// its own; the options dialog edits a copy.
#pragma once

#include <cstdint>

struct wsEditorOptions
{
    enum Axis : std::uint8_t
    {
        kAxisX = 1u << 0,
        kAxisY = 1u << 1,
        kAxisZ = 1u << 2,
    };

    bool alignToNormal = false; // floor snapping also turns the item onto the ground's normal
    bool lockToTerrain = false; // items moved with the cursor snap to the floor as they move
    float heightOffset = 0.0f;  // added to the ground height by floor snapping
    float snapDistance = 1.0f;  // below this, near-egg snapping joins items; 0 switches it off
    std::uint8_t gridAxes = 0;  // Axis bits; other bits are kept
    float gridSpacingX = 1.0f;
    float gridSpacingY = 1.0f;
    float gridSpacingZ = 1.0f;
};
