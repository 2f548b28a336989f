/*
 * Ties an entity in the scene to the egg it stands for and holds what the race egg controllers
 * share. The egg is found by list name, egg name and slot, looked up again at each use instead of
 * being kept as a pointer. A derived update first asks whether editing is still on, since the
 * controller may delete itself there, then checks the focus and finally stores into the egg or
 * loads from it. Moves along the race line go through raceLinePosition, which faceAlongRaceLine
 * sets to start with.
 */
#include "game/race/editing/gaRaceEditController.h"

#include "core/broker/enParamNode.h"
#include "core/services/enKeyboard.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enMarker.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/entities/enMarkerQuery.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kEggListKey = "eggListName";
constexpr const char* kEggNameKey = "eggName";
constexpr const char* kSlotKey = "aiSlot";
const enName kEditingEggs("Editing/Eggs");
const enName kEggsFocus("Editing/EggsFocus");
const enName kHelp("Editing/AIHelp");
constexpr float kSmallestDistance = 1.0f;
}

void gaRaceEditController::readEggKeys(const enParamNode& node)
{
    // Each field changes only when its key is present. Parameters stored by writeParams lack these
    // keys, so reading them back must not clear the names.
    enName name;
    if (node.getString(kEggListKey, name))
        eggListName = name;
    if (node.getString(kEggNameKey, name))
        eggName = name;
    std::int32_t slot = 0;
    if (node.getInt(kSlotKey, slot))
        aiSlot = slot;
}

enEggList* gaRaceEditController::findEggList() const
{
    return enEggListManager::instance().getList(eggListName);
}

enEgg* gaRaceEditController::findEgg() const
{
    const enEggList* list = findEggList();
    const char* name = eggName.getText();
    enEgg* egg = list && name ? list->findEgg(name) : nullptr;
    // An egg is returned only with a valid slot, so callers can index its slots without a test of
    // their own.
    return egg && aiSlot >= 0 && aiSlot < enEgg::kSlotCount ? egg : nullptr;
}

bool gaRaceEditController::removedWhenNotEditing(enEntity& entity)
{
    if (enBroker::instance().getBool(kEditingEggs))
        return false;
    // The controller does not know its slot and looks for itself. After setAI no member may be
    // used, so the loop ends at once and callers must return when they get true.
    for (int slot = 0; slot < enEntity::kBehaviourSlots; ++slot)
    {
        if (entity.getAI(slot) == this)
        {
            entity.setAI(slot, nullptr); // deletes this controller
            break;
        }
    }
    return true;
}

bool gaRaceEditController::inFocus() const
{
    const enStringList* focus = enBroker::instance().getStringList(kEggsFocus);
    const char* name = eggName.getText();
    if (!focus || !name)
        return false;
    // Names must match in full and in case. Entries without text are passed over because strcmp
    // cannot take null.
    return std::any_of(focus->begin(), focus->end(), [name](const enString& entry) {
        return entry.getText() != nullptr && std::strcmp(entry.getText(), name) == 0;
    });
}

void gaRaceEditController::setHelp(std::initializer_list<const char*> lines)
{
    // The new list replaces the previous help text as a whole.
    enStringList help;
    for (const char* line : lines)
        help.emplace_back(line);
    enBroker::instance().setStringList(kHelp, std::move(help));
}

void gaRaceEditController::storeIntoEgg(enEntity& entity)
{
    enEgg* egg = findEgg();
    if (!egg)
        return;
    egg->slots[aiSlot].setParams(writeParams());
    // Only the position is copied, so the egg keeps its own rotation.
    egg->matrix3d.setPosition(entity.get3d().transform.position());
}

void gaRaceEditController::loadFromEgg(enEntity& entity)
{
    const enEgg* egg = findEgg();
    if (!egg)
        return;
    if (const enXmlElement* params = egg->slots[aiSlot].getParams())
    {
        // The copy lives only until this block ends, so readParams must not keep pointers into it.
        const std::unique_ptr<enXmlElement> copy = params->clone();
        readParams(&entity, *copy);
    }
}

const enMarkerList* gaRaceEditController::raceLine()
{
    return enMarkerManager::instance().getList(enName(kRaceLineName));
}

bool gaRaceEditController::stepAlongRaceLine(enEntity& entity, int step)
{
    const enMarkerList* line = raceLine();
    const int count = line ? line->getCount() : 0;
    // A missing line counts as empty, which also keeps the modulo below from dividing by zero.
    if (count == 0)
        return false;
    // Start leaves the position one past the nearest marker, which may be the count.
    raceLinePosition = ((raceLinePosition + step) % count + count) % count;
    // The index now lies from 0 to count - 1, as adding count before the second modulo lifts a
    // negative remainder. With ten markers, a step back from 0 gives 9 and a step on from 9 gives
    // 0.
    entity.get3d().transform.setPosition(line->get(raceLinePosition).getPosition());
    return true;
}

bool gaRaceEditController::moveOnLeftControl(enEntity& entity, enKeyboard& keyboard)
{
    // Without Ctrl the arrows are not asked for, so their presses remain for the derived
    // controller's own keys.
    if (!keyboard.isLeftCtrlHeld())
        return false;
    if (keyboard.isLeftPressed())
        return stepAlongRaceLine(entity, -1);
    if (keyboard.isRightPressed())
        return stepAlongRaceLine(entity, 1);
    return false;
}

int gaRaceEditController::nearestMarkerIndex(const enMarkerList& line, const geF3v& point)
{
    enMarkerQuery query;
    query.point = point;
    query.run(line);
    query.sortByDistance();
    if (query.result.empty())
        return -1;
    // The query yields markers and not their indices, so the index is found by comparing
    // positions. Of several markers at the same place, the first is returned.
    const geF3v nearest = query.result.front().getPosition();
    const auto& markers = line.getMarkers();
    const auto found = std::find_if(markers.begin(), markers.end(),
                                    [&nearest](const enMarker& marker) { return marker.getPosition() == nearest; });
    return found == markers.end() ? -1 : static_cast<int>(found - markers.begin());
}

void gaRaceEditController::faceAlongRaceLine(enEntity& entity)
{
    enName arrow;
    arrow.setFromPath(kArrowModel); // stored as the scene files store models
    // The model is set before the line is looked up, so the arrow is assigned even without a race
    // line.
    entity.get3d().setModelName(arrow);
    const enMarkerList* line = raceLine();
    if (!line)
        return;
    geF44m& transform = entity.get3d().transform;
    const int nearest = nearestMarkerIndex(*line, transform.position());
    if (nearest < 0)
        return;
    // Set before the test for the last marker, so stepping starts from the right place there too.
    raceLinePosition = nearest + 1;
    // The last marker has no next one to face.
    if (nearest + 1 >= line->getCount())
        return;
    const geF3v along = normalised(line->get(nearest + 1).getPosition() - line->get(nearest).getPosition());
    const geF3v side = normalised(geF3v{along.z, 0.0f, along.x});
    transform.setRow(2, along);
    transform.setRow(0, side);
    transform.setRow(1, normalised(cross(along, side)));
    transform.orthonormalise();
}

bool gaRaceEditController::raiseOrLower(float& value, int step)
{
    if (step > 0)
    {
        // Raising has no upper limit and always counts as a change.
        value += 1.0f;
        return true;
    }
    const float lowered = value - 1.0f;
    if (lowered <= kSmallestDistance)
    {
        value = kSmallestDistance;
        return false;
    }
    value = lowered;
    return true;
}
