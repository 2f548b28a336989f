#pragma once
// What the race's egg edit controllers share: the edited egg found by list
// and name, its behaviour slot, the editor's broker values, and the moves
// along the race line. A controller is put on its egg's entity by the egg
// editor with a copy of the egg's element naming the egg ("eggListName",
// "eggName", "aiSlot"); it removes itself once egg editing is off. Each
// change is written straight back into the egg. Main thread only.

#include "core/broker/enBroker.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <initializer_list>

class enEgg;
class enEggList;
class enKeyboard;
class enMarkerList;
class enParamNode;
struct geF3v;

class gaRaceEditController : public enAI
{
public:
    static constexpr const char* kRaceLineName = "RaceLine";
    static constexpr const char* kArrowModel = "test/gps_test/gps_arrow";

    explicit gaRaceEditController(enName className) : enAI(className) {}

    enName eggListName;
    enName eggName;
    int aiSlot = 0;
    int raceLinePosition = 0;

    // The egg and its list, looked up afresh each time: a scene load may
    // have deleted them. None when the list, the egg or its slot is missing.
    enEggList* findEggList() const;
    enEgg* findEgg() const;

    // The index of the first race-line marker at the nearest marker's exact
    // position, or -1 (no markers, or none matches).
    static int nearestMarkerIndex(const enMarkerList& line, const geF3v& point);

protected:
    // The egg's whereabouts, each only when present.
    void readEggKeys(const enParamNode& node);
    // True, after removing (deleting) this controller, when editing is off.
    bool removedWhenNotEditing(enEntity& entity);
    bool inFocus() const;
    static void setHelp(std::initializer_list<const char*> lines);

    // The egg's slot gets the controller's element, the egg the entity's position.
    void storeIntoEgg(enEntity& entity);
    // The controller reads a copy of the egg's element.
    void loadFromEgg(enEntity& entity);
    // One marker on (+1) or back (-1), wrapping round the line; false without markers.
    bool stepAlongRaceLine(enEntity& entity, int step);
    // Left Control held with Left or Right pressed: one marker back or on.
    bool moveOnLeftControl(enEntity& entity, enKeyboard& keyboard);
    // The arrow model, the entity turned along the race line and the
    // position one past the nearest marker.
    void faceAlongRaceLine(enEntity& entity);
    static const enMarkerList* raceLine();
    // The Up/Down distance rule: + 1, or - 1 where a result of 1 or less
    // becomes 1 and is no change.
    static bool raiseOrLower(float& value, int step);
};
