/*
 * Keeps a list of live graphs, stores a bounded run of values for each curve and turns them into
 * 2D lines over a filled rectangle. Drawing goes from drawAll to draw, which works out the pixel
 * rectangle once and passes it to the grid and then the curves. A value becomes a screen point in
 * two halves, one for each axis, and pointAt joins them according to the mode. The constructor and
 * destructor keep each graph's stored index equal to its place in the list.
 */
#include "game/race/tuning/gaDebugGraph.h"

#include "framework/debug/enDebugPrimitives.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kDebugGraphScreenWidth = 640.0f;
constexpr float kDebugGraphScreenHeight = 480.0f;
constexpr float kGridDarkening = 0.05f;
// Mode 0 spaces its vertical lines at this share of the horizontal spacing, mode 1 the reverse.
constexpr float kTimeAcrossAspect = 0.75f;
constexpr float kTimeUpAspect = 1.3333334f;
// A grid finer than this many divisions would only fill the screen.
constexpr float kMostDivisions = 4096.0f;

// Lines from start stepping by step while short of end (or past it, stepping down).
template <class Draw>
void drawSpaced(float start, float step, float end, bool downward, Draw draw)
{
    // Multiplying by the counter keeps rounding errors from adding up over many lines. The step
    // must be above 0 or the loop would not end; drawGrid checks this first.
    for (int i = 0;; ++i)
    {
        const float at = downward ? start - step * float(i) : start + step * float(i);
        if (downward ? !(at > end) : !(at < end))
            return;
        draw(at);
    }
}
}

std::vector<gaDebugGraph*>& gaDebugGraph::registry()
{
    // Built on first use, so a graph constructed during static initialisation still finds a ready
    // list.
    static std::vector<gaDebugGraph*> graphs;
    return graphs;
}

gaDebugGraph::gaDebugGraph()
{
    m_registryIndex = static_cast<std::int32_t>(registry().size());
    registry().push_back(this);
}

gaDebugGraph::~gaDebugGraph()
{
    // The last graph moves into the freed place, so removal takes constant time but changes the
    // order: removing A from A, B, C leaves C, B. When this graph is itself the last, the two
    // assignments change nothing.
    std::vector<gaDebugGraph*>& graphs = registry();
    gaDebugGraph* last = graphs.back();
    graphs[static_cast<std::size_t>(m_registryIndex)] = last;
    last->m_registryIndex = m_registryIndex;
    graphs.pop_back();
}

// An index may name another graph, or none, after any graph is destroyed.
gaDebugGraph* gaDebugGraph::getGraph(std::int32_t index)
{
    if (index < 0 || index >= getGraphCount())
        return nullptr;
    return registry()[static_cast<std::size_t>(index)];
}

std::int32_t gaDebugGraph::addCurve(const geF4v& positiveColour, const geF4v& negativeColour)
{
    Curve added;
    added.positiveColour = positiveColour;
    added.negativeColour = negativeColour;
    m_curves.push_back(added);
    const auto id = static_cast<std::int32_t>(m_curves.size() - 1);
    m_drawOrder.push_back(id);
    return id;
}

// The pointer holds only until the next addCurve, which may move the curves in memory.
gaDebugGraph::Curve* gaDebugGraph::curve(std::int32_t id)
{
    if (id < 0 || id >= getCurveCount())
        return nullptr;
    return &m_curves[static_cast<std::size_t>(id)];
}

const gaDebugGraph::Curve* gaDebugGraph::getCurve(std::int32_t id) const
{
    if (id < 0 || id >= getCurveCount())
        return nullptr;
    return &m_curves[static_cast<std::size_t>(id)];
}

void gaDebugGraph::addValue(std::int32_t id, float value)
{
    Curve* c = curve(id);
    if (!c)
        return;
    c->values.push_back(value);
    // A loop, because setCapacity may have lowered the limit by more than one since the last
    // value. With capacity 0 the new value is dropped at once.
    while (std::int32_t(c->values.size()) > c->capacity)
        c->values.pop_front();
}

void gaDebugGraph::setCapacity(std::int32_t id, std::int32_t capacity)
{
    // Stored values are not trimmed here; that waits for the next addValue.
    if (Curve* c = curve(id))
        c->capacity = std::max(capacity, 0);
}

void gaDebugGraph::setValueRange(std::int32_t id, float minimum, float maximum)
{
    if (Curve* c = curve(id))
    {
        // Kept as a minimum and a span; equal limits give a span of 0, which valuePosition
        // handles.
        c->rangeMinimum = minimum;
        c->rangeSpan = maximum - minimum;
    }
}

void gaDebugGraph::setReferenceValue(std::int32_t id, float value)
{
    if (Curve* c = curve(id))
        c->referenceValue = value;
}

void gaDebugGraph::setReferenceColour(std::int32_t id, const geF4v& colour)
{
    if (Curve* c = curve(id))
        c->referenceColour = colour;
}

void gaDebugGraph::setAverageCount(std::int32_t id, std::int32_t count)
{
    // At least 1, since drawCurves divides by this count.
    if (Curve* c = curve(id))
        c->averageCount = std::max(count, 1);
}

void gaDebugGraph::drawAll()
{
    for (const gaDebugGraph* graph : registry())
        if (graph->visible)
            graph->draw();
}

gaDebugGraph::Screen gaDebugGraph::screen() const
{
    return {x * kDebugGraphScreenWidth, y * kDebugGraphScreenHeight, width * kDebugGraphScreenWidth, height * kDebugGraphScreenHeight};
}

void gaDebugGraph::draw() const
{
    const Screen s = screen();
    enDebugPrimitives::instance().addRect2d({s.left, s.top}, {s.left + s.width, s.top + s.height}, backgroundColour);
    drawGrid(s);
    drawCurves(s);
}

void gaDebugGraph::drawGrid(const Screen& s) const
{
    // Written as a negated test so that a NaN step is turned away too.
    if (!(gridStep > 0.0f))
        return;
    // With the default range of -1 to 1 and step 0.5 this is 4.
    const float divisions = (gridMaximum - gridMinimum) / gridStep;
    if (!(divisions > 0.0f) || divisions > kMostDivisions)
        return;
    const geF4v colour{backgroundColour.x - kGridDarkening, backgroundColour.y - kGridDarkening,
                       backgroundColour.z - kGridDarkening, backgroundColour.w};
    // The leftover part of a division goes at the maximum end, so lines lie whole steps from the
    // minimum. A range of 0 to 1.1 with step 0.25 gives 4.4 divisions, and the first line sits 0.4
    // of a spacing in.
    const float part = divisions - std::floor(divisions);
    const float right = s.left + s.width;
    const float bottom = s.top + s.height;
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    auto horizontal = [&](float at) { primitives.addLine2d({s.left, at}, {right, at}, colour); };
    auto vertical = [&](float at) { primitives.addLine2d({at, s.top}, {at, bottom}, colour); };

    float dy = 0.0f;
    float dx = 0.0f;
    if (mode == kTimeUp)
    {
        dx = s.width / divisions;
        dy = dx * kTimeUpAspect;
    }
    else
    {
        // The value axis sets the spacing and the time axis follows by a fixed ratio: 240 pixels
        // over 60 divisions give dy 4 and dx 3.
        dy = s.height / divisions;
        dx = dy * kTimeAcrossAspect;
    }
    // An empty or negative rectangle ends here, which also protects the loop in drawSpaced.
    if (!(dx > 0.0f) || !(dy > 0.0f))
        return;
    if (verticalFlip)
        drawSpaced(bottom - part * dy, dy, s.top, true, horizontal);
    else
        drawSpaced(s.top + part * dy, dy, bottom, false, horizontal);
    if (horizontalFlip)
        drawSpaced(right - part * dx, dx, s.left, true, vertical);
    else
        drawSpaced(s.left + part * dx, dx, right, false, vertical);
}

float gaDebugGraph::valuePosition(const Screen& s, const Curve& c, float value) const
{
    // The maximum maps to 0 and the minimum to 1: in a range of 0 to 10, the value 2.5 gives 0.75.
    // A span of 0 would divide by zero, so it maps to 0.
    const float fromTop = c.rangeSpan != 0.0f ? (c.rangeMinimum + c.rangeSpan - value) / c.rangeSpan : 0.0f;
    if (mode == kTimeUp)
    {
        const float at = horizontalFlip ? s.left + s.width - s.width * fromTop : s.left + s.width * fromTop;
        return std::clamp(at, s.left, s.left + s.width);
    }
    const float at = verticalFlip ? s.top + s.height - s.height * fromTop : s.top + s.height * fromTop;
    return std::clamp(at, s.top, s.top + s.height);
}

// Each point advances by 1/capacity of the axis, so 32 values in a capacity of 64 cover half of
// it. The capacity must not be 0; drawCurves skips such curves before calling this.
float gaDebugGraph::timePosition(const Screen& s, const Curve& c, std::int32_t point) const
{
    const float capacity = float(c.capacity);
    float t = float(c.averageCount / c.capacity) * 0.5f - 0.5f / capacity + float(point) / capacity;
    if (mode == kTimeUp)
    {
        // Time runs up from the bottom edge unless flipped.
        if (!verticalFlip)
            t = 1.0f - t;
        return s.top + t * s.height;
    }
    if (horizontalFlip)
        t = 1.0f - t;
    return s.left + t * s.width;
}

geF2v gaDebugGraph::pointAt(float timePlace, float valuePlace) const
{
    return mode == kTimeUp ? geF2v{valuePlace, timePlace} : geF2v{timePlace, valuePlace};
}

void gaDebugGraph::drawCurves(const Screen& s) const
{
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    // Reference lines are added in a pass of their own, before any curve, and even for curves that
    // have no values yet.
    for (std::int32_t id : m_drawOrder)
    {
        const Curve& c = m_curves[static_cast<std::size_t>(id)];
        const float place = valuePosition(s, c, c.referenceValue);
        if (mode == kTimeUp)
            primitives.addLine2d({place, s.top}, {place, s.top + s.height}, c.referenceColour);
        else
            primitives.addLine2d({s.left, place}, {s.left + s.width, place}, c.referenceColour);
    }
    for (std::int32_t id : m_drawOrder)
    {
        const Curve& c = m_curves[static_cast<std::size_t>(id)];
        const auto stored = static_cast<std::int32_t>(c.values.size());
        const std::int32_t window = c.averageCount;
        // Guards the division by capacity in timePosition and skips curves too short for one full
        // average.
        if (c.capacity <= 0 || stored < window)
            continue;
        geF2v previous{};
        // One point for each full window: 10 values with a window of 4 give 7 points.
        for (std::int32_t k = 0; k <= stored - window; ++k)
        {
            float sum = 0.0f;
            for (std::int32_t i = 0; i < window; ++i)
                sum += c.values[static_cast<std::size_t>(k + i)];
            const geF2v point =
                pointAt(timePosition(s, c, k), valuePosition(s, c, sum / float(window)));
            // The first point has no predecessor, so its line has no length instead of starting at
            // the screen origin.
            if (k == 0)
                previous = point;
            const bool negative = mode == kTimeUp ? c.values[static_cast<std::size_t>(k)] < 0.0f : sum < 0.0f;
            primitives.addLine2d(previous, point, negative ? c.negativeColour : c.positiveColour);
            previous = point;
        }
    }
}
