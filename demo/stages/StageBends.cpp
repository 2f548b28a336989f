#include "demo/stages/StageBends.h"

#include "demo/hud/KorlanDemoHud.h"
#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/StageBales.h"
#include "demo/stages/StageEggs.h"
#include "framework/scene/enEgg.h"
#include "game/race/splits/gaRacePaceNoteAI.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
// A call before every bend of at least kNoteTurn degrees, heard within
// kNoteDistance of its trigger, kNoteLead metres before the bend.
constexpr float kNoteTurn = 40.0f;
constexpr float kSharpTurn = 100.0f; // degrees: a hairpin's call
constexpr float kNoteLead = 50.0f;   // m
constexpr float kNoteDistance = 20.0f;

// Notes by bend (the HUD's pictures of the calls), the first row that fits.
// A bend to +x turns left, as the driver sees it (the Right key turns from
// +z towards -x).
using PaceNote = KorlanDemoHudPaceNotes;
struct PaceNoteRow
{
    float fromTurn; // degrees
    bool right;
    PaceNote::Note note;
};
constexpr PaceNoteRow kPaceNoteRows[] = {
    {kSharpTurn, true, PaceNote::kHairpinRight},
    {kSharpTurn, false, PaceNote::kHairpinLeft},
    {kNoteTurn, true, PaceNote::kEasyRight},
    {kNoteTurn, false, PaceNote::kEasyLeft},
};

// The call of the piece that starts the distance along the road, when it
// bends enough and lies far enough past the start for its trigger.
void addPaceNoteEgg(enEggList& list, const KorlanStageShape& shape, const StagePiece& piece, float start,
                    std::int32_t& trigger)
{
    const float turn = std::fabs(piece.turn);
    const bool right = piece.turn < 0.0f;
    if (turn < kNoteTurn || start < kNoteLead)
        return;
    for (const PaceNoteRow& row : kPaceNoteRows)
    {
        if (turn < row.fromTurn || right != row.right)
            continue;
        gaRacePaceNoteAI note;
        note.triggerId = trigger;
        note.noteId = row.note;
        note.distance = kNoteDistance;
        enEgg& egg = addStageEggAt(list, "PaceNote" + std::to_string(trigger), shape.groundPoint(start - kNoteLead, 0.0f));
        setStageEggSlot(egg, 0, gaRacePaceNoteAI::kClassName, note.writeParams());
        ++trigger;
        return;
    }
}
} // namespace

void addStageBendEggs(enEggList& list, const KorlanStageShape& shape)
{
    float start = 0.0f;
    std::int32_t trigger = 0;
    int bale = 0;
    for (const StagePiece& piece : shape.stage().pieces)
    {
        addPaceNoteEgg(list, shape, piece, start, trigger);
        addStageBaleEggs(list, shape, piece, start, bale);
        start += piece.length;
    }
}
