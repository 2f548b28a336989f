#pragma once
// The egg editor's companion of the first-checkpoint egg: R held with Right
// lays the stage's split eggs out anew and times them, T held with Right
// times the present ones (gaSplitTimePlanner).

#include "game/race/editing/gaRaceEditController.h"
#include "game/race/editing/gaSplitTimePlanner.h"

class EditControllergaRacePostFirstSplitTimeAI : public gaRaceEditController
{
public:
    static constexpr const char* kClassName = "EditControllergaRacePostFirstSplitTimeAI";

    EditControllergaRacePostFirstSplitTimeAI() : gaRaceEditController(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override
    {
        return std::make_unique<EditControllergaRacePostFirstSplitTimeAI>();
    }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    // The two stage tools; each does nothing without the egg list or a race
    // line of three markers.
    void layOutSplits();
    void computeTimes();

    float timeToFirstCheckpoint = 110.0f;
    float baseSpeed = 25.9f; // units per second
    int splitPoints = 3;
    float percentageTimeChange = 100.0f;
    float timeRoundingStep = 5.0f;

private:
    gaSplitTimePlanner::Settings plannerSettings() const;
};
