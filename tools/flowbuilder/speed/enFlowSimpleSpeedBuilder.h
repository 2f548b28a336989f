#pragma once

class enFlowMap;

// The Simple speed function: the grid laid over the landscape with every
// cell open (1.0). Its error and progress lines go to the standard output.
// Made for one build.
class enFlowSimpleSpeedBuilder
{
public:
    explicit enFlowSimpleSpeedBuilder(enFlowMap& grid) : m_grid(grid) {}
    virtual ~enFlowSimpleSpeedBuilder() = default;

    void build(float cellSize);

private:
    enFlowMap& m_grid; // not owned
};
