// The editor cursor over one marker list: one display entity per marker, in
// list order, showing the marker's type as its model, and the moved
// transforms and types copied back into the markers. Main thread only.
#pragma once

#include "editor/cursor/wsEditorCursor.h"

class enMarkerList;

class enCursor : public wsEditorCursor
{
public:
    static constexpr const char* kSwitchPath = "Editing/Markers";

    enCursor();

    void storeToItems() override;
    void loadFromItems() override;
    // Nothing for a missing or empty list.
    void lookAtItem(int view, int index) override;
    // The old entities must have been killed first (killEntities).
    void buildEntities() override;

private:
    enMarkerList* list() const;
};
