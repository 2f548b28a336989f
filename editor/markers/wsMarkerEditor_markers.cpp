// The commands that change the current list's markers: new, remove, cut,
// copy, paste, reverse, stepping the selection, cycling types, snapping and
// the two marker dialogs. Each checks what it needs (a chosen list, a
// selected marker, a filled copy buffer) and otherwise changes nothing.
#include "editor/markers/wsMarkerEditor.h"

#include "core/geometry/geF4q.h"
#include "core/graphics/enGeometryQuery.h"
#include "core/text/enLog.h"
#include "editor/cursor/enCursor.h"
#include "editor/markers/wsMarkerDialog.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr const char* kKeepTypeName = "default";
// Starting the probe above the marker lets one that has sunk up to two units below the floor still
// find it.
constexpr float kFloorProbeAbove = 2.0f;
constexpr float kFloorProbeBelow = 1000.0f;
constexpr std::uint32_t kAllGroups = 0xFFFFFFFFu;
constexpr float kSmallestQuaternion = 1.0e-12f;

// The largest multiple of the spacing not above the value.
float gridFloor(float value, float spacing)
{
    // fmod keeps the sign of the value, so below zero one more spacing has to come off. With
    // spacing 5, 7.5 has rest 2.5 and gives 5; -7.5 has rest -2.5, which alone would give -5, and
    // so gives -10; -10 has rest 0 and stays.
    const float rest = std::fmod(value, spacing);
    if (value >= 0.0f || rest == 0.0f)
        return value - rest;
    return value - rest - spacing;
}

// The rotation that turns (0, 1, 0) onto the normal, as rows of a transform
// at the origin. A normal pointing straight down turns half about x.
geF44m alignedTo(const geF3v& normal)
{
    const geF3v up{0.0f, 1.0f, 0.0f};
    const geF3v axis = cross(up, normal);
    // The scalar part is 1 plus the cosine of the angle and the vector part has the length of its
    // sine, which is the half-angle quaternion before scaling. It holds for a normal of unit
    // length. The normal (1, 0, 0) gives (1, 0, 0, -1), a quarter turn about z once scaled.
    geF4q turn(1.0f + dot(up, normal), axis.x, axis.y, axis.z);
    const float lengthSquared = turn.dot(turn);
    // The negated comparison sends a NaN length to the fallback as well as a length near zero.
    if (!(lengthSquared > kSmallestQuaternion))
        turn = geF4q(0.0f, 1.0f, 0.0f, 0.0f);
    else
        geF4q::scaled(turn, 1.0f / std::sqrt(lengthSquared), turn);
    geF33m columns;
    turn.toMatrix33(columns);
    // The quaternion's matrix turns column vectors; a transform's rows are
    // the images of the axes, so its rows are that matrix's columns.
    geF44m out = geF44m::identity;
    for (int row = 0; row < 3; ++row)
        out.setRow(row, {columns.m[0][row], columns.m[1][row], columns.m[2][row]});
    return out;
}

void setPositionRow(enMarker& marker, const geF3v& position)
{
    marker.transform.setPosition(position); // w 1
}

} // namespace

void wsMarkerEditor::applyAngles(geF44m& transform, float pitch, float yaw, float roll)
{
    wsEditorCursor::orientationFromDialogAngles(pitch, yaw, roll, transform);
}

// The rows are the view's, not the list's, so commands that read or change a marker in place
// compare them with getCount first. Without a view the result is empty.
std::vector<int> wsMarkerEditor::selectedRows() const
{
    std::vector<int> rows;
    if (!m_markerView)
        return rows;
    // Each search goes on from the row found last until -1 comes back. eraseSelected and
    // reverseSelected count on the rows rising.
    for (int row = m_markerView->getNextSelected(-1); row != -1; row = m_markerView->getNextSelected(row))
        rows.push_back(row);
    return rows;
}

// Makes the cursor's entities anew, where updateCursor only has the existing cursor load the items
// again. Without a cursor both do nothing.
void wsMarkerEditor::rebuildCursor()
{
    if (enCursor* markerCursor = cursor())
    {
        markerCursor->killEntities();
        markerCursor->buildEntities();
    }
}

void wsMarkerEditor::updateCursor()
{
    if (enCursor* markerCursor = cursor())
        markerCursor->loadFromItems();
}

enName wsMarkerEditor::catalogueType(int index) const
{
    enName name;
    if (!m_catalogue.nameAt(index, name))
        return enName();
    enName type;
    type.setFromPath(name.getText());
    return type;
}

// With a valid row selected, the new marker is a copy placed right after it: row 2 of 5 gives a
// copy at row 3. Otherwise a marker of the first catalogue type is appended at the origin.
void wsMarkerEditor::newMarker()
{
    enMarkerList* markers = list();
    if (m_selectedListRow == -1 || !markers)
        return;
    int row = 0;
    if (m_selectedMarkerRow != -1 && !markers->isEmpty() && m_selectedMarkerRow < markers->getCount())
    {
        const enMarker copy = markers->get(m_selectedMarkerRow);
        row = m_selectedMarkerRow + 1;
        markers->insert(row, 1, copy);
    }
    else
    {
        enMarker marker;
        marker.type = catalogueType(0);
        marker.setDirection({1.0f, 0.0f, 0.0f});
        marker.setPosition(0.0f, 0.0f, 0.0f);
        markers->append(marker);
        row = markers->getCount() - 1;
    }
    // The view must show the new row before it can be selected, and the selection must be in place
    // before it is handed to the cursor.
    refreshMarkers(false);
    rebuildCursor();
    m_markerView->setSelected(row, true);
    m_selectedMarkerRow = row;
    rebuildSelection();
    handSelectionToCursor();
    refreshCoincidence();
}

void wsMarkerEditor::eraseSelected(enMarkerList& markers)
{
    // Each erase moves the later rows down by one index, so the number already erased is taken
    // off: rows 2, 4 and 5 are erased as 2, 3 and 3.
    int erased = 0;
    for (const int row : selectedRows())
        markers.erase(row - erased++);
}

void wsMarkerEditor::removeMarkers()
{
    enMarkerList* markers = list();
    if (m_selectedListRow == -1 || !markers)
        return;
    if (m_selectedMarkerRow != -1)
        eraseSelected(*markers);
    refreshMarkers(false);
    rebuildCursor();
}

void wsMarkerEditor::fillCopyBuffer()
{
    enMarkerManager& manager = enMarkerManager::instance();
    // The buffer is a named list in the marker manager. Deleting and making it again lets a new
    // copy replace the last one instead of adding to it.
    if (m_copyBufferFilled)
        manager.deleteList(m_copyBufferName);
    enMarkerList* buffer = manager.createList(m_copyBufferName);
    const enMarkerList* markers = list();
    for (const int row : selectedRows())
    {
        if (row < markers->getCount())
            buffer->append(markers->get(row));
    }
    m_copyBufferFilled = true;
}

void wsMarkerEditor::copyMarkers()
{
    if (m_selectedMarkerRow == -1 || !list())
        return;
    fillCopyBuffer();
}

void wsMarkerEditor::cutMarkers()
{
    if (m_selectedMarkerRow == -1 || !list())
        return;
    // The copy comes first because the removal takes the selected markers away. The selected row
    // is reset last, since removeMarkers erases nothing while it is -1.
    fillCopyBuffer();
    removeMarkers();
    m_selectedMarkerRow = -1;
}

void wsMarkerEditor::pasteMarkers()
{
    enMarkerList* markers = list();
    const enMarkerList* buffer = enMarkerManager::instance().getList(m_copyBufferName);
    if (!m_copyBufferFilled || !markers || !buffer)
        return;
    // The pasted markers follow this row, by default the last one. In an empty list it is -1, so
    // pasting starts at 0.
    int at = markers->getCount() - 1;
    if (m_selectedMarkerRow != -1 && m_selectedMarkerRow < markers->getCount())
        at = m_selectedMarkerRow;
    int position = at + 1;
    for (const enMarker& marker : buffer->getMarkers())
        markers->insert(position++, 1, marker);
    refreshMarkers(false);
    rebuildCursor();
}

void wsMarkerEditor::reverseSelected()
{
    enMarkerList* markers = list();
    const std::vector<int> rows = selectedRows();
    if (m_selectedMarkerRow == -1 || !markers || rows.empty())
        return;
    // The whole range is reversed, unselected rows between included: with rows 1 and 4 selected, 1
    // swaps with 4 and 2 with 3.
    const int first = rows.front();
    const int last = std::min(rows.back(), markers->getCount() - 1);
    logPrintf("IndexOfFirst %d\n", first);
    logPrintf("IndexOfLast %d\n", rows.back());
    for (int low = first, high = last; low < high; ++low, --high)
        std::swap(markers->get(low), markers->get(high));
    refreshMarkers(false);
    rebuildCursor();
}

// Leaves one row selected and wraps at both ends: with 4 rows, a step of 1 from row 3 gives 0 and
// a step of -1 from row 0 gives 3. With no current row it picks row 0 whatever the step.
void wsMarkerEditor::stepSelection(int step)
{
    if (!m_markerView)
        return;
    const int rows = m_markerView->getItemCount();
    for (int i = 0; i < rows; ++i)
        m_markerView->setSelected(i, false);
    if (rows == 0)
        return;
    int row = 0;
    if (m_selectedMarkerRow != -1)
    {
        row = m_selectedMarkerRow + step;
        if (row >= rows)
            row = 0;
        else if (row < 0)
            row = rows - 1;
    }
    m_markerView->setSelected(row, true);
    m_selectedMarkerRow = row;
    setTitle();
    rebuildSelection();
    if (list())
        handSelectionToCursor();
    refreshCoincidence();
    rebuildCursor();
}

// Each marker moves on from its own type, so a mixed selection is not made alike. A type the
// catalogue does not know is left alone, as it has no neighbour to step to.
void wsMarkerEditor::cycleType(int step)
{
    enMarkerList* markers = list();
    if (m_selectedMarkerRow == -1 || !markers)
        return;
    const int last = m_catalogue.lastIndex();
    for (const int row : selectedRows())
    {
        if (row >= markers->getCount())
            continue;
        enMarker& marker = markers->get(row);
        const int index = m_catalogue.indexOf(marker.type);
        if (index < 0)
            continue;
        int next = index + step;
        if (next > last)
            next = 0;
        else if (next < 0)
            next = last;
        marker.type = catalogueType(next);
    }
    refreshMarkers(true);
    rebuildCursor();
}

void wsMarkerEditor::snapToGrid()
{
    enMarkerList* markers = list();
    if (m_selectedListRow == -1 || m_selectedMarkerRow == -1 || !markers)
        return;
    const float spacing[3] = {m_options.gridSpacingX, m_options.gridSpacingY, m_options.gridSpacingZ};
    const std::uint8_t bits[3] = {wsEditorOptions::kAxisX, wsEditorOptions::kAxisY, wsEditorOptions::kAxisZ};
    for (const int row : selectedRows())
    {
        if (row >= markers->getCount())
            continue;
        enMarker& marker = markers->get(row);
        float position[3] = {marker.transform.m[3][0], marker.transform.m[3][1], marker.transform.m[3][2]};
        for (int axis = 0; axis < 3; ++axis)
        {
            // An axis switched off keeps its value, and so does one whose spacing is not positive,
            // for which the remainder would be NaN at 0. With spacing 2, -3 becomes -4.
            if ((m_options.gridAxes & bits[axis]) != 0 && spacing[axis] > 0.0f)
                position[axis] = gridFloor(position[axis], spacing[axis]);
        }
        setPositionRow(marker, {position[0], position[1], position[2]});
    }
    refreshMarkers(true);
    updateCursor();
}

void wsMarkerEditor::snapToFloor()
{
    enMarkerList* markers = list();
    if (m_selectedListRow == -1 || m_selectedMarkerRow == -1 || !markers)
        return;
    for (const int row : selectedRows())
    {
        if (row >= markers->getCount())
            continue;
        enMarker& marker = markers->get(row);
        geF3v position = marker.getPosition();
        const geF3v from{position.x, position.y + kFloorProbeAbove, position.z};
        const geF3v to{position.x, position.y - kFloorProbeBelow, position.z};
        const enGeometryQuery& hit = enEntityManager::instance().hitTest(from, to, kAllGroups);
        if (hit.hasHit())
        {
            // This replaces the whole transform, earlier turning and position included, so the
            // position is kept in a local and written back after the hit is dealt with.
            if (m_options.alignToNormal)
                marker.transform = alignedTo(*hit.hitNormal());
            position = *hit.hitPosition();
            // With the floor at y 0 and an offset of 0.5, a marker at y -1 is probed from y 1
            // downwards and ends at 0.5.
            position.y += m_options.heightOffset;
        }
        setPositionRow(marker, position);
    }
    refreshMarkers(true);
    updateCursor();
}

void wsMarkerEditor::snapNear()
{
    enMarkerList* markers = list();
    if (m_options.snapDistance == 0.0f || m_selectedListRow == -1 || !markers)
        return;
    std::vector<int> rows = selectedRows();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int row) { return row >= markers->getCount(); }),
               rows.end());
    if (rows.size() > 1)
    {
        // Moves take effect at once, so earlier rows win. With distance 1 and markers at x 0, 0.8
        // and 1.6, the second joins the first at 0; the third is then 1.6 from both and stays.
        // Only positions are taken over, not rotations.
        for (const int a : rows)
        {
            for (const int b : rows)
            {
                if (a == b)
                    continue;
                const geF3v from = markers->get(a).getPosition();
                if ((markers->get(b).getPosition() - from).length() < m_options.snapDistance)
                    setPositionRow(markers->get(b), from);
            }
        }
    }
    refreshMarkers(true);
    updateCursor();
}

// Finds a marker again once a dialog has closed, by list, row and name. Editing may have ended or
// the list changed meanwhile, so the commands hold no reference across the dialog and skip the
// marker when this gives null.
enMarker* wsMarkerEditor::sameMarker(enName listName, int row, enName markerName) const
{
    enMarkerList* markers = m_editing && listName == m_currentList ? list() : nullptr;
    if (!markers || row < 0 || row >= markers->getCount() || markers->get(row).name != markerName)
        return nullptr;
    return &markers->get(row);
}

void wsMarkerEditor::editMarkers()
{
    enMarkerList* markers = list();
    const enName listName = m_currentList;
    const std::vector<int> rows = selectedRows();
    if (m_selectedMarkerRow == -1 || !markers || rows.empty())
        return;
    if (rows.size() == 1)
    {
        if (rows.front() >= markers->getCount())
            return;
        const enMarker& before = markers->get(rows.front());
        const enName markerName = before.name;
        wsMarkerDialog dialog(wsMarkerDialog::kSingle, &m_catalogue);
        dialog.type = before.type;
        dialog.name = before.name;
        dialog.transform = before.transform;
        dialog.pitch = dialog.yaw = dialog.roll = wsMarkerDialog::kNoAngle;
        if (!dialog.run() || !dialog.ok)
            return;
        enMarker* found = sameMarker(listName, rows.front(), markerName);
        if (!found)
            return;
        enMarker& marker = *found;
        marker.type = dialog.type;
        marker.name = dialog.name;
        marker.transform = dialog.transform;
        // This follows the assignment of the transform, which would otherwise overwrite the
        // rotation made from the angles.
        applyAngles(marker.transform, dialog.pitch, dialog.yaw, dialog.roll);
    }
    else
    {
        wsMarkerDialog dialog(wsMarkerDialog::kMultiple, &m_catalogue);
        dialog.type = enName(kKeepTypeName);
        // The position serves as an offset here, so it starts at zero: entering (0, 1, 0) raises
        // each marker by 1 and keeps their distances.
        dialog.transform.setPosition({0.0f, 0.0f, 0.0f});
        dialog.pitch = dialog.yaw = dialog.roll = wsMarkerDialog::kNoAngle;
        std::vector<enName> names;
        for (const int row : rows)
            names.push_back(row < markers->getCount() ? markers->get(row).name : enName());
        if (!dialog.run() || !dialog.ok)
            return;
        const geF3v offset = dialog.transform.position();
        const enName keep(kKeepTypeName);
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            enMarker* found = sameMarker(listName, rows[i], names[i]);
            if (!found)
                continue;
            enMarker& marker = *found;
            applyAngles(marker.transform, dialog.pitch, dialog.yaw, dialog.roll);
            setPositionRow(marker, marker.getPosition() + offset);
            if (dialog.type != keep)
                marker.type = dialog.type;
        }
    }
    refreshMarkers(true);
    updateCursor();
}
