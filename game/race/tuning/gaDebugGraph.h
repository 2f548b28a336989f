#pragma once
// An on-screen strip chart for tuning: a rectangle with a grid and curves of
// recent values, drawn as 2D debug primitives. Every graph is listed in one
// program-wide list from construction to destruction; drawAll draws the
// visible ones, once a step, from the post-step services (gaDebugGraphList).
// Main thread only.

#include "core/geometry/geF2v.h"
#include "core/geometry/geF4v.h"

#include <cstdint>
#include <deque>
#include <vector>

class gaDebugGraph
{
public:
    struct Curve
    {
        std::deque<float> values; // oldest first
        std::int32_t capacity = 64;
        float rangeMinimum = 0.0f;
        float rangeSpan = 1.0f;
        float referenceValue = 0.0f;
        std::int32_t averageCount = 1;
        geF4v positiveColour{1.0f, 0.0f, 0.0f, 0.75f};
        geF4v negativeColour{0.0f, 0.0f, 1.0f, 0.75f};
        geF4v referenceColour{1.0f, 1.0f, 1.0f, 0.5f};
    };

    // Mode 0: time across, values up; mode 1: time up, values across.
    enum Mode : std::int32_t
    {
        kTimeAcross = 0,
        kTimeUp = 1,
    };

    gaDebugGraph();
    ~gaDebugGraph();
    gaDebugGraph(const gaDebugGraph&) = delete;
    gaDebugGraph& operator=(const gaDebugGraph&) = delete;

    // Ids are handed out 0, 1, 2, ...; curves are never removed.
    std::int32_t addCurve(const geF4v& positiveColour, const geF4v& negativeColour);
    // Beyond the capacity the oldest values are dropped. An unknown id does nothing.
    void addValue(std::int32_t id, float value);
    void setCapacity(std::int32_t id, std::int32_t capacity);
    void setValueRange(std::int32_t id, float minimum, float maximum);
    void setReferenceValue(std::int32_t id, float value);
    void setReferenceColour(std::int32_t id, const geF4v& colour);
    void setAverageCount(std::int32_t id, std::int32_t count);

    const Curve* getCurve(std::int32_t id) const;
    std::int32_t getCurveCount() const { return static_cast<std::int32_t>(m_curves.size()); }
    std::int32_t getRegistryIndex() const { return m_registryIndex; }

    // Every listed graph whose visible flag is set, in list order.
    static void drawAll();
    static std::int32_t getGraphCount() { return static_cast<std::int32_t>(registry().size()); }
    static gaDebugGraph* getGraph(std::int32_t index);

    void draw() const;

    // Set directly by the owner. The rectangle is in fractions of a 640 x 480 screen.
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    geF4v backgroundColour{1.0f, 1.0f, 1.0f, 0.5f};
    bool verticalFlip = false;
    bool horizontalFlip = false;
    // A step of 0 or below draws no grid.
    float gridStep = 0.5f;
    float gridMinimum = -1.0f;
    float gridMaximum = 1.0f;
    bool visible = true;
    std::int32_t mode = kTimeAcross;

private:
    struct Screen
    {
        float left, top, width, height;
    };

    static std::vector<gaDebugGraph*>& registry();
    Curve* curve(std::int32_t id);
    Screen screen() const;
    void drawGrid(const Screen& s) const;
    void drawCurves(const Screen& s) const;
    // The value's place along the value axis, clamped to the rectangle.
    float valuePosition(const Screen& s, const Curve& c, float value) const;
    // The point's place along the time axis.
    float timePosition(const Screen& s, const Curve& c, std::int32_t point) const;
    geF2v pointAt(float timePlace, float valuePlace) const;

    std::vector<Curve> m_curves;
    std::vector<std::int32_t> m_drawOrder;
    std::int32_t m_registryIndex = -1;
};
