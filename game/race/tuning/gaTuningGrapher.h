#pragma once
// The common part of the tuning graph behaviours: on the first update after
// a (re)build request a table of 256 points is computed and shown in an
// owned gaDebugGraph, its first half in one curve and the rest in another.

#include "framework/entities/enAI.h"
#include "game/race/tuning/gaDebugGraph.h"

#include <array>
#include <memory>

class gaTuningGrapher : public enAI
{
public:
    static constexpr int kTableLength = 256;

    explicit gaTuningGrapher(enName className) : enAI(className) {}

    void update(enEntity& entity) override;

    float getInput(int i) const { return m_inputs[static_cast<std::size_t>(i)]; }
    float getOutput(int i) const { return m_outputs[static_cast<std::size_t>(i)]; }
    const gaDebugGraph* getGraph() const { return m_graph.get(); }

protected:
    // Fills both tables.
    virtual void computeTable(std::array<float, kTableLength>& inputs, std::array<float, kTableLength>& outputs) = 0;
    // The top of the grid and of the curves' value range.
    virtual float gridTop() const = 0;
    virtual float curveTop() const { return gridTop(); }
    // Whether a rebuild replaces an existing graph; otherwise the first stays.
    virtual bool rebuildsGraph() const { return false; }

    void requestRebuild() { m_rebuild = true; }

private:
    void buildGraph();

    bool m_rebuild = true;
    std::array<float, kTableLength> m_inputs{};
    std::array<float, kTableLength> m_outputs{};
    std::unique_ptr<gaDebugGraph> m_graph;
    std::int32_t m_firstCurve = -1;
    std::int32_t m_secondCurve = -1;
};
