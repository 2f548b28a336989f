#pragma once
// The egg editor's companion of a split-time egg: shows the radius as a blue
// sphere, lets the keyboard change it, turn the split's four checkpoint
// boards round it and move the split along the race line.

#include "game/race/editing/gaRaceEditController.h"

class EditControllergaRaceSplitTimeAI : public gaRaceEditController
{
public:
    static constexpr const char* kClassName = "EditControllergaRaceSplitTimeAI";
    static constexpr int kBoardCount = 4;

    EditControllergaRaceSplitTimeAI() : gaRaceEditController(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<EditControllergaRaceSplitTimeAI>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The four boards of the split stand on its circle, a quarter turn
    // apart, all facing down the race line.
    void placeBoards(const enEntity& entity) const;
    // The board's egg and entity name for the split egg's name, or an empty
    // text when the name is not nine characters and a digit.
    static std::string boardName(const char* splitName, int board);

    int splitId = 0;
    float radius = 20.0f;
    float extraTime = 90.0f;
    float boardAngle = 0.0f;                   // radians
    float boardAngleStep = 0.2617994f;         // 15 degrees

private:
    bool handleKeys(enEntity& entity);
};
