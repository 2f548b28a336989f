/*
 * Shows a marker list as display entities and copies edits in both directions. Building comes
 * first; after it, storing writes the entities' transforms and models to the markers, and loading
 * does the reverse. Markers and entities are paired by index alone, so the pairing holds only
 * while the list keeps its order. The list is looked up by name on each call, and a missing one
 * ends the call early.
 */
#include "editor/cursor/enCursor.h"

#include "framework/entities/enEntity.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"

#include <algorithm>

enCursor::enCursor()
{
    setSwitchPath(enName(kSwitchPath));
}

enMarkerList* enCursor::list() const
{
    return enMarkerManager::instance().getList(getListName());
}

void enCursor::storeToItems()
{
    enMarkerList* markers = list();
    if (!markers)
        return;
    // The list can change length after the build: with 5 markers and 3 entities, only the first 3
    // pairs are copied.
    const std::size_t count = std::min(static_cast<std::size_t>(markers->getCount()), entities().size());
    for (std::size_t i = 0; i < count; ++i)
    {
        enMarker& marker = markers->get(static_cast<int>(i));
        const en3d& part = entities()[i]->get3d();
        marker.transform = part.transform;
        marker.type = part.getModelName();
    }
}

void enCursor::loadFromItems()
{
    enMarkerList* markers = list();
    if (!markers)
        return;
    const std::size_t count = std::min(static_cast<std::size_t>(markers->getCount()), entities().size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const enMarker& marker = markers->get(static_cast<int>(i));
        en3d& part = entities()[i]->get3d();
        part.transform = marker.transform;
        part.setModelName(marker.type);
    }
}

void enCursor::lookAtItem(int view, int index)
{
    enMarkerList* markers = list();
    if (!markers || markers->isEmpty() || index < 0 || index >= markers->getCount())
        return;
    placeCamera(view, markers->get(index).getPosition());
}

void enCursor::buildEntities()
{
    // Emptied before the lookup, so a missing list leaves no entities here.
    entities().clear();
    enMarkerList* markers = list();
    if (!markers)
        return;
    for (const enMarker& marker : markers->getMarkers())
    {
        auto* entity = new enEntity;
        entity->get3d().setModelName(marker.type);
        entity->get3d().transform = marker.transform;
        // Editing pauses the game; the markers' stand-ins must still tick.
        entity->setFreezable(false);
        entities().push_back(entity);
    }
    setEntitiesBuilt(true);
}
