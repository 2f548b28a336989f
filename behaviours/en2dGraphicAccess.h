#pragma once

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

private:
    en2dGraphicAccess() = default;
};
