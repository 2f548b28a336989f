#pragma once

#include "core/text/enName.h"
#include "framework/entities/enMarkerList.h"

#include <memory>
#include <vector>

class enXmlElement;

// The marker lists of the loaded scene, found by name id (an array index),
// and the editor's selection of one marker. Filled by the scene load,
// emptied by the scene reset; owns its lists. Main thread only.
class enMarkerManager
{
public:
    // The editor's copy buffer: never saved with the scene.
    static constexpr const char* kCopyBufferName = "MarkerViewCopyBufferName";

    static enMarkerManager& instance();

    // None for a name without a list.
    enMarkerList* getList(enName name) const;
    // A new empty list under the name, replacing (deleting) any old one.
    enMarkerList* createList(enName name);
    // The same with a given list, which the manager now owns.
    enMarkerList* setList(enName name, std::unique_ptr<enMarkerList> list);
    void deleteList(enName name);
    // Deletes every list and the selection's copy.
    void clear();
    // Slots of the list array, absent lists included.
    int getListSlotCount() const { return static_cast<int>(m_lists.size()); }

    // The "MarkerLists" element of every list but the copy buffer, in order
    // of name id; none at all while no list was ever stored since the last
    // clear.
    std::unique_ptr<enXmlElement> writeXml() const;
    // Lists read before a failure stay. False for a wrong tag, a "List"
    // without "Name" as its first attribute, or a marker missing its type,
    // position or direction.
    bool readXml(const enXmlElement& element);
    // Logs every list that holds markers, in order of name id, as nested
    // blocks with one line per marker (position, direction, type).
    void dump() const;

    // Selection: a copy of one marker to edit, its index and list.
    // select forgets the old selection and copies the marker when the list
    // and index exist.
    void select(enName list, int index);
    // The selected marker in its list; none without a valid selection.
    enMarker* getCurrent() const;
    // The copy being edited; none when there is none.
    enMarker* getSelectionCopy() const { return m_selection.copy.get(); }
    int getSelectionIndex() const { return m_selection.index; }
    enName getSelectionList() const { return m_selection.list; }
    // Writes the copy back over the marker, or erases the marker when there
    // is no copy; then forgets the selection.
    void commit();
    // Appends a marker of type id 0 at the origin and selects it, without a copy.
    void append(enName list);
    void forget();

private:
    struct Selection
    {
        std::unique_ptr<enMarker> copy;
        int index = -1;
        enName list;
    };

    enMarkerManager() = default;

    std::vector<std::unique_ptr<enMarkerList>> m_lists; // by name id; null where none
    Selection m_selection;
};
