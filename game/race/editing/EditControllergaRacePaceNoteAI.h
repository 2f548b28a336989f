#pragma once
// The egg editor's companion of a pace-note egg: shows the trigger distance
// as a red sphere and the note's picture and number, and lets the keyboard
// change the note, the distance and the place on the race line.

#include "game/race/editing/gaRaceEditController.h"

class EditControllergaRacePaceNoteAI : public gaRaceEditController
{
public:
    static constexpr const char* kClassName = "EditControllergaRacePaceNoteAI";

    EditControllergaRacePaceNoteAI() : gaRaceEditController(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<EditControllergaRacePaceNoteAI>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    int noteId = -1;
    int triggerId = -1;
    float distance = 20.0f;

private:
    bool handleKeys(enEntity& entity);
    void showNote(enEntity& entity) const;
};
