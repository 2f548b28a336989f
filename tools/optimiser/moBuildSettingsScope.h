#pragma once
// What a model compile sets process-wide from the broker and its own work:
// the plane thickness the collision tests share, the hull builders'
// thickness and the BSP's axis-split depth. Saved when the scope begins and
// put back when it ends, so a compile leaves a running race, and the next
// compile, as it found them. Main thread only, as the settings are.

#include <cstdint>

class moBuildSettingsScope
{
public:
    moBuildSettingsScope();
    ~moBuildSettingsScope();

    moBuildSettingsScope(const moBuildSettingsScope&) = delete;
    moBuildSettingsScope& operator=(const moBuildSettingsScope&) = delete;

private:
    float m_planeThickness;
    float m_hullThickness;
    std::int32_t m_axisSplitDepth;
};
