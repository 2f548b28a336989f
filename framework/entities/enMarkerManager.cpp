/*
 * Keeps marker lists in a vector indexed by name id, reads and writes them as XML, and holds one
 * selected marker for editing. A slot without a list is null, so finding a list is a range check
 * and an array index. The selection stores a list name and an index rather than a pointer, and
 * getCurrent looks the marker up afresh, so a deleted list or a shortened one yields none. An edit
 * runs from select, through changes to the copy, to commit, which ends the selection.
 */
#include "framework/entities/enMarkerManager.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "core/broker/enXmlValueCodec.h"
#include "core/text/enLog.h"
#include "core/text/enLogBlock.h"

#include <cmath>
#include <cstdio>

namespace
{

constexpr const char* kRootTag = "MarkerLists";
constexpr const char* kListTag = "List";
constexpr const char* kMarkerTag = "Marker";
constexpr const char* kNameAttribute = "Name";
constexpr const char* kNumberAttribute = "No";
constexpr const char* kTypeKey = "Marker Type";
constexpr const char* kPositionKey = "Marker Pos";
constexpr const char* kDirectionKey = "Marker Dir";

// The number is the marker's index in the list. Reading goes by the order of the elements and does
// not look at it.
std::unique_ptr<enXmlElement> writeMarker(const enMarker& marker, int number)
{
    auto element = std::make_unique<enXmlElement>(enName(kMarkerTag));
    // Room for any 32-bit int: at most 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    element->addAttribute(enName(kNumberAttribute), enName(text));
    enParamNode values(element.get());
    values.setString(kTypeKey, marker.type.toPath());
    values.setVector3(kPositionKey, marker.getPosition());
    values.setVector3(kDirectionKey, marker.getDirection());
    return element;
}

bool isFinite(const geF3v& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

enum class MarkerRead
{
    Taken,
    // All values were read but one is not finite; the list goes on without this marker.
    Skipped,
    // A value could not be read, which ends the whole readXml.
    Failed,
};

// The marker is written to only when the result is Taken.
MarkerRead readMarker(const enXmlElement& element, enMarker& marker)
{
    const enParamNode values(&element);
    enName typeText;
    geF3v position;
    geF3v direction;
    if (!values.getString(kTypeKey, typeText) || !values.getVector3(kPositionKey, position)
        || !values.getVector3(kDirectionKey, direction))
        return MarkerRead::Failed;
    // A place or heading that is not finite would poison every query and path
    // through the list: that marker is left out, the rest of the list is read.
    if (!isFinite(position) || !isFinite(direction))
        return MarkerRead::Skipped;
    marker.type.setFromPath(typeText.getText());
    marker.transform = geF44m::identity;
    marker.setPosition(position);
    // The file holds no side or up axis; both are rebuilt here from the direction.
    marker.setDirection(direction);
    return MarkerRead::Taken;
}

} // namespace

enMarkerManager& enMarkerManager::instance()
{
    // Made at the first call and never deleted, so it can still be used while static objects are
    // destroyed at exit.
    static enMarkerManager* manager = new enMarkerManager;
    return *manager;
}

// The manager keeps ownership; the pointer holds until the list is replaced, deleted or cleared.
enMarkerList* enMarkerManager::getList(enName name) const
{
    const std::int32_t id = name.getId();
    if (id < 0 || static_cast<std::size_t>(id) >= m_lists.size())
        return nullptr;
    return m_lists[static_cast<std::size_t>(id)].get();
}

enMarkerList* enMarkerManager::createList(enName name)
{
    return setList(name, std::make_unique<enMarkerList>());
}

// Takes ownership and destroys a list already under that name, so pointers to the old one must not
// be kept. With a negative id the list handed in is destroyed and null comes back.
enMarkerList* enMarkerManager::setList(enName name, std::unique_ptr<enMarkerList> list)
{
    const std::int32_t id = name.getId();
    if (id < 0)
        return nullptr;
    const auto index = static_cast<std::size_t>(id);
    // Id 40 with ten slots grows the vector to 41, the new slots null. Only the owning pointers
    // move, so other lists keep their addresses.
    if (index >= m_lists.size())
        m_lists.resize(index + 1);
    m_lists[index] = std::move(list);
    return m_lists[index].get();
}

void enMarkerManager::deleteList(enName name)
{
    const std::int32_t id = name.getId();
    // The slot itself stays, since the position of the others is their id.
    if (id >= 0 && static_cast<std::size_t>(id) < m_lists.size())
        m_lists[static_cast<std::size_t>(id)].reset();
}

void enMarkerManager::clear()
{
    m_lists.clear();
    forget();
}

std::unique_ptr<enXmlElement> enMarkerManager::writeXml() const
{
    // Tests for slots, not lists: when the lists were deleted one by one, a root without children
    // is still returned.
    if (m_lists.empty())
        return nullptr;
    auto root = std::make_unique<enXmlElement>(enName(kRootTag));
    const enName copyBuffer(kCopyBufferName);
    for (std::size_t id = 0; id < m_lists.size(); ++id)
    {
        const enMarkerList* list = m_lists[id].get();
        const enName name = enName::fromId(static_cast<std::int32_t>(id));
        // The copy buffer is stored like the other lists but kept out of the file.
        if (list == nullptr || name == copyBuffer)
            continue;
        enXmlElement* listElement = root->appendChild(std::make_unique<enXmlElement>(enName(kListTag)));
        listElement->addAttribute(enName(kNameAttribute), enXmlValueCodec().readable(name));
        for (int i = 0; i < list->getCount(); ++i)
            listElement->appendChild(writeMarker(list->get(i), i));
    }
    return root;
}

// Lists in the element replace those of the same name, and others stay. A failure does not roll
// back: what was read before it remains.
bool enMarkerManager::readXml(const enXmlElement& element)
{
    if (element.getTag() != enName(kRootTag))
        return false;
    const enName listTag(kListTag);
    const enName nameAttribute(kNameAttribute);
    for (const enXmlElement* listElement = element.getFirstChild(); listElement != nullptr;
         listElement = listElement->getNextSibling())
    {
        // The name must be the first attribute; further ones are ignored.
        if (listElement->getTag() != listTag || listElement->getAttributeCount() < 1
            || listElement->getAttribute(0).name != nameAttribute)
            return false;
        const enName listName = listElement->getAttribute(0).value;
        enMarkerList* list = createList(listName);
        int number = 0;
        // The count includes skipped markers, so the log gives the place in the file. If marker 1
        // of 0 to 2 is skipped, marker 2 lands at index 1.
        for (const enXmlElement* markerElement = listElement->getFirstChild(); markerElement != nullptr;
             markerElement = markerElement->getNextSibling(), ++number)
        {
            enMarker marker;
            const MarkerRead read = readMarker(*markerElement, marker);
            if (read == MarkerRead::Failed)
                return false;
            if (read == MarkerRead::Skipped)
                logPrintf("enMarkerManager: Marker %d of list '%s' skipped (not a finite number)\n", number,
                          listName.textOrEmpty());
            else
                list->append(marker);
        }
    }
    return true;
}

void enMarkerManager::dump() const
{
    logPrintf("enMarkerManager\n");
    const enLogBlock managerBlock;
    for (std::size_t id = 0; id < m_lists.size(); ++id)
    {
        const enMarkerList* list = m_lists[id].get();
        // Lists without markers are left out here, though writeXml does write them.
        if (list == nullptr || list->isEmpty())
            continue;
        const char* name = enName::fromId(static_cast<std::int32_t>(id)).getText();
        logPrintf("enMarkerList(%s)\n", name ? name : "");
        const enLogBlock listBlock;
        for (const enMarker& marker : list->getMarkers())
        {
            const geF3v p = marker.getPosition();
            const geF3v d = marker.getDirection();
            const char* type = marker.type.getText();
            logPrintf("enMarker(Pos [%.2f %.2f %.2f] Dir [%.2f %.2f %.2f] Type [%s])\n", p.x, p.y, p.z, d.x, d.y, d.z,
                      type ? type : "");
        }
    }
}

void enMarkerManager::select(enName list, int index)
{
    // Done before the checks, so a request that fails leaves nothing selected.
    forget();
    // Const, so that get picks the overload that leaves the revision alone.
    const enMarkerList* markers = getList(list);
    if (markers == nullptr || index < 0 || index >= markers->getCount())
        return;
    m_selection.copy = std::make_unique<enMarker>(markers->get(index));
    m_selection.index = index;
    m_selection.list = list;
}

enMarker* enMarkerManager::getCurrent() const
{
    enMarkerList* markers = getList(m_selection.list);
    if (markers == nullptr || m_selection.index < 0 || m_selection.index >= markers->getCount())
        return nullptr;
    // This get renews the list's revision, even if the caller only reads the marker.
    return &markers->get(m_selection.index);
}

void enMarkerManager::commit()
{
    if (enMarker* marker = getCurrent())
    {
        // With a copy the marker takes over its values; without one it is erased from the list.
        if (m_selection.copy)
            *marker = *m_selection.copy;
        else
            getList(m_selection.list)->erase(m_selection.index);
    }
    // After an erase the same index would mean the next marker, so the selection must go.
    forget();
}

void enMarkerManager::append(enName list)
{
    forget();
    enMarkerList* markers = getList(list);
    if (markers == nullptr)
        return;
    markers->append(enMarker());
    // With four markers before, the new one is at index 4. No copy is made, unlike in select.
    m_selection.index = markers->getCount() - 1;
    m_selection.list = list;
}

void enMarkerManager::forget()
{
    m_selection.copy.reset();
    // An index of -1 alone makes getCurrent return null.
    m_selection.index = -1;
    m_selection.list = enName();
}
