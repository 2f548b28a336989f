#pragma once

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <vector>

class enMarkerList;

// The finish zone outlined by the "FinishArea" markers: a car inside it
// past half the course is finished; a computer-driven car keeps driving for
// 45 more updates inside before its controls take the finished state.
class gaRaceFinishAreaAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaRaceFinishAreaAI";
    static constexpr std::int32_t kComputerHold = 45;

    gaRaceFinishAreaAI();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaRaceFinishAreaAI>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Whether the point's x and z lie inside the closed outline of the
    // markers in list order; never for fewer than three markers. Exact for
    // convex outlines.
    static bool isInside(const enMarkerList& area, const geF3v& point);

private:
    struct CarNames
    {
        enName progress;
        enName car;
        enName finished;
        enName state;
    };

    std::vector<CarNames> m_names;
    std::vector<std::int32_t> m_holds;
};
