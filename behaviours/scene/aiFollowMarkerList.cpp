/*
 * Walks an entity round a closed loop of markers. Each update looks the list up by name, picks the
 * marker after markerIndex as target, moves the index on if the target is near, and then takes one
 * step. A missing or empty list leaves the entity and the index as they are.
 */
#include "behaviours/scene/aiFollowMarkerList.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "core/geometry/geTolerances.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"

namespace
{
constexpr const char* kAiFollowMarkerListListKey = "MarkerListName";
constexpr const char* kAiFollowMarkerListSpeedKey = "Speed";
}

std::unique_ptr<enXmlElement> aiFollowMarkerList::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setMarkerListName(kAiFollowMarkerListListKey, listName);
    node.setFloat(kAiFollowMarkerListSpeedKey, speed);
    return element;
}

void aiFollowMarkerList::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getMarkerListName(kAiFollowMarkerListListKey, listName);
    node.getFloat(kAiFollowMarkerListSpeedKey, speed);
}

void aiFollowMarkerList::update(enEntity& entity)
{
    const enMarkerList* list = enMarkerManager::instance().getList(listName);
    if (!list || list->isEmpty())
        return;
    const int count = list->getCount();
    // With 3 markers, index 0 heads for 1, index 1 for 2, and index 2 wraps to 0; a single marker
    // is its own successor.
    auto targetOf = [count](int index) { return index + 1 < count ? index + 1 : 0; };
    // The list can differ from one update to the next, so an index outside it restarts at 0 before
    // it is used.
    if (markerIndex < 0 || markerIndex >= count)
        markerIndex = 0;

    geF44m& transform = entity.get3d().transform;
    const geF3v position = transform.position();
    const geF3v target = list->get(targetOf(markerIndex)).getPosition();
    if ((target - position).length() < kReached)
        markerIndex = targetOf(markerIndex);

    // Still towards the target of this update, even when it was just reached.
    const geF3v towards = target - position;
    // Too short a vector gives no usable direction. An index moved on above is kept, so the next
    // update heads for the next marker.
    if (towards.lengthSquared() <= geEpsilon)
        return;
    transform.setRow(3, position + normalised(towards) * speed);
}
