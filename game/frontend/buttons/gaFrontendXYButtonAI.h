#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A cell of a grid of choices, or the title of one of its rows (column -1).
// The screen owning the grid writes the selected column and row
// ("UI/XYButton/XValue", "UI/XYButton/YValue"); a cell shows only on the
// selected row, fading with its distance from the selected column, and
// glides sideways to the x of its position key, half the remaining gap a
// step (at least 5 units). "Frontend/XYButton/ForcePosition" makes every
// cell jump instead.
class gaFrontendXYButtonAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendXYButtonAI";

    gaFrontendXYButtonAI();
    // A cell that dies while it glides (its screen left mid-way) takes its
    // glide with it: the next screen's choices wait for no one.
    ~gaFrontendXYButtonAI() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isMoving() const { return m_moving; }
    std::int32_t getTargetX() const { return m_targetX; }

private:
    void showTitle(enEntity& entity) const;
    void showCell(enEntity& entity) const;
    void scroll(enEntity& entity);

    bool m_enabled = true;
    std::int32_t m_buttonId = 0;
    std::int32_t m_row = -1;
    std::int32_t m_column = -1;
    bool m_rowTitle = true;
    enName m_positionKey;
    bool m_moving = false;
    std::int32_t m_targetX = 0; // 2D units
    std::int32_t m_showOnLeft = -1;
    std::int32_t m_showOnRight = -1;
    bool m_highlightInactive = false;
};
