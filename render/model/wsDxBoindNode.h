#pragma once
// The cells of a model split into boinds (portal cells): child r draws cell
// r. Each frame it draws the cells seen from the camera's cell through the
// portals in the view, farthest first and each once, then the cell's list of
// always-seen cells; with the editors open, every cell. The walk costs the
// edges of the cells it reaches, at most kEdgeVisitsPerFrame a frame: cells
// whose edges lead round and round (a cache repeating a neighbour edge)
// would otherwise cost the edges to the power of the cells.

#include "core/geometry/geF3v.h"
#include "framework/app/wsAbsentNotice.h"
#include "render/model/wsDxNode.h"

#include <cstdint>
#include <vector>

class wsDxBoindCells;

class wsDxBoindNode : public wsDxNode
{
public:
    static constexpr int kEdgeVisitsPerFrame = 1 << 16;

    std::unique_ptr<wsDxNode> create() const override { return std::make_unique<wsDxBoindNode>(); }
    wsDxBoindNode* asBoind() override { return this; }
    void draw(wsDxHardware& context) override;

    // The child table, once the children are in place.
    void buildTable();
    bool tableBuilt() const { return m_tableBuilt; }
    std::int32_t frameCounter() const { return m_frameCounter; }

private:
    struct View
    {
        geF3v eye;  // camera position, y = 0
        geF3v d;    // view direction in the x-z plane, unit
        geF3v w;    // across the view
        float constant; // d . p + constant >= 0 in front
    };

    void walk(wsDxHardware& context, const wsDxBoindCells& cells, const View& view, int cell, float lo, float hi,
              int depth);
    void drawCell(wsDxHardware& context, int cell);
    void advanceFrame();
    const wsDxBoindCells* cellsOf(const wsDxHardware& context);

    std::vector<wsDxNode*> m_children;
    std::vector<std::int32_t> m_stamps; // frame of each child's last draw
    std::int32_t m_frameCounter = 0;
    bool m_tableBuilt = false;
    int m_edgesLeft = 0; // of this frame's walk
    wsAbsentNotice m_noSource;
    wsAbsentNotice m_overBudget;
};
