/*
 * Computes the derived class's table when a rebuild is pending and copies it into a graph of two
 * curves. Once built, the graph draws itself through the program-wide list, so later updates
 * return at once until another rebuild is requested.
 */
#include "game/race/tuning/gaTuningGrapher.h"

namespace
{
constexpr float kGraphPlace = 0.25f;
constexpr float kGraphSize = 0.5f;
constexpr float kGridStep = 0.25f;
// Table points above this index go to the second curve.
constexpr int kFirstCurveLast = 128;
const geF4v kBackground{1.0f, 1.0f, 1.0f, 0.5f};
const geF4v kPositive{1.0f, 0.0f, 0.2f, 0.75f};
const geF4v kNegative{0.0f, 1.0f, 0.0f, 0.75f};
const geF4v kFirstReference{0.0f, 0.0f, 1.0f, 0.5f};
const geF4v kSecondReference{1.0f, 0.0f, 0.0f, 0.5f};
}

void gaTuningGrapher::update(enEntity&)
{
    if (!m_rebuild)
        return;
    computeTable(m_inputs, m_outputs);
    // The tables are refreshed on each rebuild, but a kept graph goes on showing the values it was
    // built with.
    if (!m_graph || rebuildsGraph())
        buildGraph();
    m_rebuild = false;
}

void gaTuningGrapher::buildGraph()
{
    // Destroying the old graph first takes it off the list before the new one joins.
    m_graph.reset();
    m_graph = std::make_unique<gaDebugGraph>();
    gaDebugGraph& graph = *m_graph;
    graph.x = kGraphPlace;
    graph.y = kGraphPlace;
    graph.width = kGraphSize;
    graph.height = kGraphSize;
    graph.backgroundColour = kBackground;
    graph.mode = gaDebugGraph::kTimeAcross;
    graph.gridStep = kGridStep;
    graph.gridMinimum = 0.0f;
    graph.gridMaximum = gridTop();
    m_firstCurve = graph.addCurve(kPositive, kNegative);
    m_secondCurve = graph.addCurve(kPositive, kNegative);
    for (std::int32_t id : {m_firstCurve, m_secondCurve})
    {
        // Must come before the values are added: the default capacity of 64 would drop all but the
        // newest.
        graph.setCapacity(id, kTableLength);
        graph.setValueRange(id, 0.0f, curveTop());
        graph.setReferenceValue(id, 0.0f);
        graph.setAverageCount(id, 1);
    }
    graph.setReferenceColour(m_firstCurve, kFirstReference);
    graph.setReferenceColour(m_secondCurve, kSecondReference);
    for (int i = 0; i < kTableLength; ++i)
    {
        const float y = m_outputs[static_cast<std::size_t>(i)];
        const bool second = i > kFirstCurveLast;
        // Both curves get a value for each index, with 0 as filler, so their points stay aligned
        // in time. Index 128 still goes to the first curve and 129 starts the second.
        graph.addValue(m_secondCurve, second ? y : 0.0f);
        graph.addValue(m_firstCurve, second ? 0.0f : y);
    }
}
