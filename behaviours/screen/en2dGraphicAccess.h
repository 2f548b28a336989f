#pragma once

#include <cstdint>

class enEntity;

// Null-safe access to an entity's 2D part for UI code: every operation does
// nothing (or answers false) for a null entity or one without a 2D part.
class en2dGraphicAccess
{
public:
    // Made on first use, never freed.
    static en2dGraphicAccess& instance();

    bool hasGraphic(const enEntity* entity) const;
    // The outputs stay as they were without a part.
    void getPosition(const enEntity* entity, float& x, float& y) const;
    // z stays; the fourth component becomes 1.
    void setPosition(enEntity* entity, float x, float y) const;
    // Also tells the renderer to take the new colour.
    void setColour(enEntity* entity, float red, float green, float blue, float alpha) const;
    void setVisible(enEntity* entity, bool visible) const;
    // The text's size in the font of the part's last run; 0 by 0 without a
    // part or without that font's data.
    void measureText(const enEntity* entity, const char* text, std::int32_t& width, std::int32_t& height) const;
    // The size of a frame of the last run's bank; 0 by 0 when it is missing.
    void frameSize(const enEntity* entity, std::int32_t frame, std::int32_t& width, std::int32_t& height) const;

private:
    en2dGraphicAccess() = default;
};
