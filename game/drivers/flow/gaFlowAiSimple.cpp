/*
 * Draws part of a direction grid as 2D lines and rectangles, one drawing unit per grid cell. start
 * scans the grid once for its smallest and largest cell values, and drawCells later spreads its
 * colours over that range. Each update fetches the grid again, finds the car through the broker
 * and places the window's origin from the car's cell before it draws anything. The drawing methods
 * turn world positions into window positions through screenPoint, so the grid and the origin must
 * be set first.
 */
#include "game/drivers/flow/gaFlowAiSimple.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/services/enServiceSlot.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/entities/enMarkerPath.h"
#include "framework/flow/enFlowDataService.h"
#include "framework/flow/enFlowDirMap.h"
#include "game/drivers/flow/enFlowColourRamp.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>

namespace
{
constexpr const char* kDataSetKey = "AI DataSet Name";
constexpr const char* kFlowMapKey = "DrawFlowMap";
constexpr const char* kRaceLineKey = "Draw RaceLine";
constexpr const char* kGoalKey = "Draw Goal";
constexpr const char* kToRaceLineKey = "Draw To RaceLine";
constexpr const char* kDirectionsKey = "Draw Directions";
constexpr const char* kCarKey = "Car0";
constexpr const char* kRaceLineList = "RaceLine";
// The scan in start begins here: any cell lowers the minimum, and any cell of 1 or more raises the
// maximum.
constexpr float kStartMinimum = 10000000000.0f;
constexpr float kStartMaximum = 0.00001f;
constexpr float kRampSteps = 3.0f;
// Cells from the car at which the window starts to follow it.
constexpr int kWindowLead = 100;
constexpr float kDirectionLength = 10.0f;
constexpr float kNearLook = 1.5f;
constexpr float kFarLook = 3.0f;
constexpr float kAxisLength = 50.0f;
constexpr float kCarMark = 5.0f;
constexpr float kGoalMark = 3.0f;
const geF4v kRed{1.0f, 0.0f, 0.0f, 1.0f};
const geF4v kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const geF4v kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const geF4v kWhite{1.0f, 1.0f, 1.0f, 1.0f};

geF2v plus(const geF2v& p, float d)
{
    return {p.x + d, p.y + d};
}

// Compares with the upper edges alone: on each axis 199 passes and 200 does not.
bool insideWindow(const geF2v& p)
{
    const auto edge = float(gaFlowAiSimple::kWindowCells);
    return p.x < edge && p.y < edge;
}
}

std::unique_ptr<enXmlElement> gaFlowAiSimple::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName());
    enParamNode node(element.get());
    node.setString(kDataSetKey, dataSetName);
    node.setBool(kFlowMapKey, drawFlowMap);
    node.setBool(kRaceLineKey, drawRaceLine);
    node.setBool(kGoalKey, drawGoal);
    node.setBool(kToRaceLineKey, drawToRaceLine);
    node.setBool(kDirectionsKey, drawDirections);
    return element;
}

// Uses the same keys as writeParams, so a key must change for both at once or saved settings no
// longer reach their fields.
void gaFlowAiSimple::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kDataSetKey, dataSetName);
    node.getBool(kFlowMapKey, drawFlowMap);
    node.getBool(kRaceLineKey, drawRaceLine);
    node.getBool(kGoalKey, drawGoal);
    node.getBool(kToRaceLineKey, drawToRaceLine);
    node.getBool(kDirectionsKey, drawDirections);
}

// Null means that no loader is installed. A data set whose file is missing still gives a grid, the
// loader's fallback.
const enFlowDirMap* gaFlowAiSimple::directionGrid(enName dataSet)
{
    enFlowDataService* loader = enServiceSlot<enFlowDataService>::instance().get();
    return loader ? &loader->getDirectionGrid(dataSet) : nullptr;
}

// The colour range is found only here. If dataSetName changes later, update draws the new grid
// over the range of the old one until start runs again.
void gaFlowAiSimple::start(enEntity&)
{
    m_grid = directionGrid(dataSetName);
    m_rangeMinimum = kStartMinimum;
    m_rangeMaximum = kStartMaximum;
    if (m_grid)
    {
        for (int i = 0; i < m_grid->nx(); ++i)
            for (int j = 0; j < m_grid->nz(); ++j)
            {
                const auto cell = float(m_grid->value(i, j));
                m_rangeMinimum = std::min(m_rangeMinimum, cell);
                m_rangeMaximum = std::max(m_rangeMaximum, cell);
            }
    }
    // Keeps the lower end above zero: cells from 0 to 200 give the range 0.00001 to 200. Without a
    // grid or cells the minimum stays far above the maximum, and the colour ramp still gives a
    // colour for such a reversed range.
    m_rangeMinimum = std::max(m_rangeMinimum, kStartMaximum);
}

// Needs a non-null m_grid. The result is in whole cells from the window's origin, so with an
// origin of 150 a point in column 250 lands at 100; points outside the window are not clamped.
geF2v gaFlowAiSimple::screenPoint(const geF3v& world) const
{
    const enFlowCell cell = m_grid->cellOf(world);
    return {float(cell.i - m_originI), float(cell.j - m_originJ)};
}

void gaFlowAiSimple::update(enEntity&)
{
    m_grid = directionGrid(dataSetName);
    if (!m_grid)
        return;
    const auto* car =
        dynamic_cast<const gaVehicleOutputData*>(enBroker::instance().getXmlData(enName(kCarKey), gaVehicleOutputData::kClassName));
    // The cast also gives null for data of another class, and then nothing is drawn in this
    // update.
    if (!car)
        return;
    const geF3v position = car->values.position;
    const geF3v xAxis = car->values.transform.row(0);
    // Must be set before drawCells, which searches this list for the point nearest to each cell.
    m_raceLine = enMarkerManager::instance().getList(enName(kRaceLineList));
    const enFlowCell carCell = m_grid->cellOf(position);
    // Holds the car at 100, the middle of the window, once it is past cell 100: column 250 gives
    // origin 150. Nearer the grid's start the origin stays 0 and the car moves within the window,
    // so column 60 is drawn at 60.
    m_originI = carCell.i > kWindowLead ? carCell.i - kWindowLead : 0;
    m_originJ = carCell.j > kWindowLead ? carCell.j - kWindowLead : 0;
    drawCells(*m_grid);
    drawCar(*m_grid, position, xAxis);
    m_raceLine = enMarkerManager::instance().getList(enName(kRaceLineList));
    drawLine();
}

// Visits every third cell, 0 to 198 on both axes, and joins the visited cells of a column into one
// line whose pieces take the colour of the cell they end at.
void gaFlowAiSimple::drawCells(const enFlowDirMap& grid)
{
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    enMarkerPath path;
    path.setList(m_raceLine);
    geF2v previous{};
    for (int x = 0; x < kWindowCells - 1; x += kCellStride)
    {
        for (int y = 0; y < kWindowCells - 1; y += kCellStride)
        {
            const int i = m_originI + x;
            const int j = m_originJ + y;
            // Only the far sides need a test, because the origin is never below 0.
            if (i >= grid.nx() || j >= grid.nz())
                continue;
            const geF2v here{float(x), float(y)};
            const enFlowColour ramp =
                flowColourRamp::colourOf(float(grid.value(i, j)), kRampSteps, m_rangeMinimum, m_rangeMaximum);
            const geF4v colour{ramp.red, ramp.green, ramp.blue, 1.0f};
            if (drawFlowMap)
                primitives.addLine2d(previous, here, colour);
            const geF3v sample = grid.cellCentre(i, j);
            if (drawToRaceLine && m_raceLine)
                primitives.addLine2d(here, screenPoint(path.nearestPoint(sample)), kRed);
            if (drawDirections)
            {
                // For a heading of unit length the tip lies ten cells away, whatever the cell
                // size.
                const geF3v tip = sample + grid.directionAt(sample) * (grid.cellSize() * kDirectionLength);
                const geF2v t = screenPoint(tip);
                primitives.addLine2d(here, t, kRed);
                primitives.addRect2d(here, plus(here, 1.0f), kBlue);
                primitives.addRect2d(t, plus(t, 1.0f), kRed);
            }
            previous = here;
        }
        // Moves the pen back to the head of this column, so the next column's first piece is a
        // short step, from (0, 0) to (3, 0) after the first, and not a line across the whole
        // window.
        previous = {float(x), 0.0f};
    }
}

void gaFlowAiSimple::drawCar(const enFlowDirMap& grid, const geF3v& position, const geF3v& xAxis) const
{
    // A quarter turn of the x axis about y: (1, 0, 0) becomes (0, 0, -1).
    const geF3v heading = normalised(geF3v{xAxis.z, xAxis.y, -xAxis.x});
    const geF3v flow = grid.directionAt(position);
    // Adds the flow at 1.5 and 3 units behind and ahead of the car. Normalising the sum gives the
    // average direction, which can differ from the flow at the car itself where the grid bends.
    const geF3v ahead = normalised(
        grid.directionAt(position - heading * kNearLook) + grid.directionAt(position + heading * kNearLook) +
        grid.directionAt(position - heading * kFarLook) + grid.directionAt(position + heading * kFarLook));
    const geF2v c = screenPoint(position);
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    primitives.addRect2d(c, plus(c, kCarMark), kBlue);
    const struct
    {
        geF3v direction;
        geF4v colour;
    } ends[] = {{xAxis, kBlue}, {flow, kWhite}, {ahead, kGreen}, {heading, kRed}};
    for (const auto& end : ends)
    {
        // The length is in world units, so a level unit axis spans about 20 cells on a grid of
        // cell size 2.5.
        const geF2v e = screenPoint(position + end.direction * kAxisLength);
        primitives.addLine2d(c, e, end.colour);
        primitives.addRect2d(e, plus(e, kCarMark), end.colour);
    }
}

void gaFlowAiSimple::drawLine() const
{
    if (!m_raceLine)
        return;
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    const int count = m_raceLine->getCount();
    if (drawRaceLine)
    {
        // Each piece joins a marker to the one before it, hence the start at 1. Only its end point
        // decides whether it is drawn.
        for (int k = 1; k < count; ++k)
        {
            const geF2v to = screenPoint(m_raceLine->get(k).getPosition());
            if (insideWindow(to))
                primitives.addLine2d(screenPoint(m_raceLine->get(k - 1).getPosition()), to, kBlue);
        }
    }
    // The last marker stands for the goal; the count test keeps an empty list from being asked for
    // index -1.
    if (drawGoal && count > 0)
    {
        const geF2v g = screenPoint(m_raceLine->get(count - 1).getPosition());
        if (insideWindow(g))
            primitives.addRect2d(plus(g, -kGoalMark), plus(g, kGoalMark), kBlue);
    }
}
