#pragma once
// A developer behaviour that reports how a track's BSP polygons connect:
// the isolated triangle groups (closed shapes of more than three triangles
// left out) and their open boundary loops, stepped through group by group,
// face by face or loop by loop.

#include "collision/devtools/gaBSPTester.h"
#include "collision/hulls/moTopologyResult.h"

#include <cstdint>

class gaBSPTopologyTester : public gaBSPTester
{
public:
    static constexpr const char* kClassName = "gaBSPTopologyTester";
    static constexpr float kSelectionDistance = 500.0f; // camera distance after a group or face change

    gaBSPTopologyTester();

    std::unique_ptr<enAI> create() const override;

    const collisionTopology::moTopologyResult& getTopology() const { return m_topology; }
    std::int32_t getCurrentGroup() const { return m_currentGroup; }
    std::int32_t getCurrentFace() const { return m_currentFace; }
    std::int32_t getCurrentLoop() const { return m_currentLoop; }
    bool isDrawingAllPolygons() const { return m_drawAllPolygons; }
    bool isLoopMode() const { return m_loopMode; }
    // How often the camera's view of a loop was worked out.
    std::int32_t getLoopAimSearches() const { return m_loopAimSearches; }

protected:
    std::span<const char* const> keyList() const override;
    void analyse() override;
    bool hasResults() const override { return !m_topology.groups.empty(); }
    bool readSelectionKeys(enKeyboard& keyboard) override;
    void aimCamera() override;
    void draw() const override;

private:
    void removeClosedShapes();
    void clampSelection();
    void aimAtLoop(const std::vector<collisionTopology::moTopologyFace>& loop);
    void chooseLoopAim(const std::vector<collisionTopology::moTopologyFace>& loop);

    // The view chosen for the loop of that group and index.
    struct LoopAim
    {
        std::int32_t group = -1;
        std::int32_t loop = -1;
        geF3v target;
        geF3v normal;
        geF3v side;
    };

    collisionTopology::moTopologyResult m_topology;
    std::int32_t m_currentGroup = 0;
    std::int32_t m_currentFace = 0; // within the group
    std::int32_t m_currentLoop = 0; // within the group
    bool m_drawAllPolygons = false;
    bool m_loopMode = false;
    LoopAim m_loopAim;
    std::int32_t m_loopAimSearches = 0;
};
