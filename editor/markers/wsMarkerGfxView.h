// The behaviour that draws the marker editor's current list each step as
// debug lines or triangles in world space: a closed or open line through the
// marker positions, or their triangles or quads. The debug list is emptied
// every step, so the drawing follows the markers as they change.
#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>

class wsMarkerGfxView : public enAI
{
public:
    static constexpr const char* kClassName = "wsMarkerGfxView";

    // The editor's view modes; the others draw nothing.
    enum Mode : std::int32_t
    {
        kMarkersOnly = 0,
        kClosedLine = 1,
        kOpenLine = 2,
        kTriangles = 3,
        kQuads = 4,
        kSpline = 5,
        kArea = 6,
    };

    wsMarkerGfxView();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;

    void setList(enName list) { m_list = list; }
    enName getList() const { return m_list; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    std::int32_t getMode() const { return m_mode; }

private:
    std::int32_t m_mode = kMarkersOnly;
    enName m_list;
};
