#pragma once
// Draws the direction grid of a flow data set around the first car as 2D
// debug primitives: the cells' headings as colours, optional lines toward
// the race line and along each cell's heading, the race line, the goal and
// the car's axes with the flow at and around it. Drives nothing; a scene
// places it to inspect a data set. The grid belongs to the flow loader.

#include "core/geometry/geF2v.h"
#include "core/geometry/geF3v.h"
#include "framework/entities/enAI.h"

class enFlowDirMap;
class enMarkerList;
struct enFlowCell;

class gaFlowAiSimple : public enAI
{
public:
    static constexpr const char* kClassName = "gaFlowAiSimple";
    static constexpr int kWindowCells = 200;
    static constexpr int kCellStride = 3;

    gaFlowAiSimple() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaFlowAiSimple>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    bool drawFlowMap = true;
    bool drawToRaceLine = false;
    bool drawRaceLine = true;
    bool drawGoal = true;
    bool drawDirections = false;
    enName dataSetName{"DefaultFlow"};

    float getRangeMinimum() const { return m_rangeMinimum; }
    float getRangeMaximum() const { return m_rangeMaximum; }

private:
    static const enFlowDirMap* directionGrid(enName dataSet);
    geF2v screenPoint(const geF3v& world) const;
    void drawCells(const enFlowDirMap& grid);
    void drawCar(const enFlowDirMap& grid, const geF3v& position, const geF3v& xAxis) const;
    void drawLine() const;

    const enFlowDirMap* m_grid = nullptr;
    const enMarkerList* m_raceLine = nullptr;
    int m_originI = 0;
    int m_originJ = 0;
    float m_rangeMinimum = 10000000000.0f;
    float m_rangeMaximum = 0.00001f;
};
