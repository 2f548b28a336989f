// Marker lists in the manager and in scene files: the "MarkerLists" section
// written and read, the copy buffer never written, the resource-name rule
// for types, read failures, and the editor's selection.

#include "framework/entities/enMarkerManager.h"

#include "core/tests/enLogCapture.h"
#include "core/xml/tests/enXmlTestTools.h"

#include <gtest/gtest.h>

namespace
{

// Checks how marker lists are kept in the shared manager, how they pass to and from scene XML, and
// how the editor's selection changes them. Save tests build lists and compare what writeXml gives;
// load tests parse XML, call readXml and look the lists up by name. Round trips chain the two with
// a clear() in between, so that old lists cannot satisfy the checks. The fixture's reference is to
// the one manager instance, which is why it is cleared before and after each test.
class enMarkerManagerTest : public testing::Test
{
protected:
    void SetUp() override { markers.clear(); }
    void TearDown() override { markers.clear(); }

    static enMarker makeMarker(const char* type, const geF3v& position, const geF3v& direction)
    {
        enMarker marker;
        marker.type = enName(type);
        marker.setPosition(position);
        marker.setDirection(direction);
        return marker;
    }

    enMarkerManager& markers = enMarkerManager::instance();
};

// The comparison is with the exact text, so indentation, carriage returns, attribute order and the
// order of the three values are all fixed here. Lists come out by name id, and markers by their
// place in the list, numbered from 0.
TEST_F(enMarkerManagerTest, WritesTheMarkerListsSection)
{
    // Interned here first, so "Grid" has the lower id and comes first.
    const enName grid("MarkerWriteTestGrid");
    const enName cameras("MarkerWriteTestCameras");
    markers.createList(cameras)->append(makeMarker("cam", {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
    enMarkerList* gridList = markers.createList(grid);
    // Components are written with two decimals: 1.234 comes out as 1.23, and the 0.004 of the next
    // marker as 0.00.
    gridList->append(makeMarker("slot", {1.234f, 5.0f, 6.0f}, {1.0f, 0.0f, -0.5f}));
    gridList->append(makeMarker("Null", {-1.0f, 0.0f, 0.004f}, {0.0f, 1.0f, 0.0f}));
    // A list that was created and then deleted must leave no List element behind.
    markers.createList(enName("MarkerWriteTestGone"));
    markers.deleteList(enName("MarkerWriteTestGone"));

    std::unique_ptr<enXmlElement> section = markers.writeXml();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(xmlText(*section),
        "<MarkerLists>\r\n"
        "  <List Name=\"MarkerWriteTestGrid\">\r\n"
        "    <Marker No=\"0\">\r\n"
        "      <Value Name=\"Marker Type\" Type=\"String\" Value=\"slot\"/>\r\n"
        "      <Value Name=\"Marker Pos\" Type=\"Vector3\" Value=\"1.23 5.00 6.00\"/>\r\n"
        "      <Value Name=\"Marker Dir\" Type=\"Vector3\" Value=\"1.00 0.00 -0.50\"/>\r\n"
        "    </Marker>\r\n"
        "    <Marker No=\"1\">\r\n"
        "      <Value Name=\"Marker Type\" Type=\"String\" Value=\"Null\"/>\r\n"
        "      <Value Name=\"Marker Pos\" Type=\"Vector3\" Value=\"-1.00 0.00 0.00\"/>\r\n"
        "      <Value Name=\"Marker Dir\" Type=\"Vector3\" Value=\"0.00 1.00 0.00\"/>\r\n"
        "    </Marker>\r\n"
        "  </List>\r\n"
        "  <List Name=\"MarkerWriteTestCameras\">\r\n"
        "    <Marker No=\"0\">\r\n"
        "      <Value Name=\"Marker Type\" Type=\"String\" Value=\"cam\"/>\r\n"
        "      <Value Name=\"Marker Pos\" Type=\"Vector3\" Value=\"0.00 2.00 0.00\"/>\r\n"
        "      <Value Name=\"Marker Dir\" Type=\"Vector3\" Value=\"0.00 0.00 1.00\"/>\r\n"
        "    </Marker>\r\n"
        "  </List>\r\n"
        "</MarkerLists>\r\n");
}

// Precision is lost at the save, not at the load: 1.234 is written as 1.23 and reads back as
// exactly 1.23f. The direction keeps its length of 2, so neither step normalises it.
TEST_F(enMarkerManagerTest, WrittenListsReadBackWithTwoDecimals)
{
    const enName line("MarkerRoundTripLine");
    markers.createList(line)->append(makeMarker("gps", {1.234f, 5.0f, 6.0f}, {0.0f, 0.0f, 2.0f}));
    std::unique_ptr<enXmlElement> section = markers.writeXml();
    ASSERT_NE(section, nullptr);

    // Without this, the list still in memory could pass the checks even if reading did nothing.
    markers.clear();
    ASSERT_TRUE(markers.readXml(*section));
    const enMarkerList* list = markers.getList(line);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 1);
    const enMarker& marker = list->get(0);
    EXPECT_EQ(marker.type, enName("gps"));
    EXPECT_EQ(marker.getPosition(), (geF3v{1.23f, 5.0f, 6.0f}));
    EXPECT_EQ(marker.getDirection(), (geF3v{0.0f, 0.0f, 2.0f}));
    // The file holds just position and direction, so the rest of the matrix has to be rebuilt on
    // reading, including this corner.
    EXPECT_EQ(marker.transform.m[3][3], 1.0f);
}

// List names are cut on saving, at a line feed, at a double quote or after 99 bytes, while types
// keep their dots and folders. A list whose name was cut is therefore found under the shorter name
// after loading.
TEST_F(enMarkerManagerTest, SavesOfNamesThatUsedToBreakTheFileReadBackEqual)
{
    // At 120 bytes this is over the limit, so 21 bytes are dropped and 99 remain.
    const std::string longName(120, 'm');
    const struct
    {
        const char* edge;
        std::string listName;
        const char* type;
        // The name to look up after the round trip, which differs from listName in the cases where
        // the save cuts it.
        std::string readListName;
    } cases[] = {
        {"plain", "MarkerSavePlain", "gps", "MarkerSavePlain"},
        {"line feed in the list name", "MarkerSave\nFeed", "gps", "MarkerSave"},
        {"double quote in the list name", "MarkerSave\"Quote\"", "gps", "MarkerSave"},
        {"list name past 99 bytes", longName, "gps", longName.substr(0, 99)},
        {"dotted type", "MarkerSaveDots", "start.v2", "MarkerSaveDots"},
        {"dot in a folder", "MarkerSaveDots", "a.b\\c", "MarkerSaveDots"},
        {"model folder inside the type", "MarkerSaveGx", "x\\datagx\\y.z", "MarkerSaveGx"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        markers.clear();
        markers.createList(enName(c.listName.c_str()))->append(makeMarker(c.type, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}));
        std::string first;
        {
            // The capture ends with this block, so it covers the first save and nothing after it.
            enLogCapture log; // cut names are logged
            first = xmlText(*markers.writeXml());
        }
        const std::unique_ptr<enXmlElement> parsed = parseXml(first);
        ASSERT_NE(parsed, nullptr) << first;
        markers.clear();
        ASSERT_TRUE(markers.readXml(*parsed));
        // Looked up by the cut name: "MarkerSave\nFeed" has to be found as "MarkerSave".
        const enMarkerList* list = markers.getList(enName(c.readListName.c_str()));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getCount(), 1);
        EXPECT_STREQ(list->get(0).type.getText(), c.type);
        // Loaded and saved again, nothing more is lost.
        EXPECT_EQ(xmlText(*markers.writeXml()), first);
    }
}

// A manager without lists gives no section at all. One that holds just the copy buffer gives a
// section with no List in it, so callers of writeXml must handle both null and an empty element.
TEST_F(enMarkerManagerTest, CopyBufferIsNeverWritten)
{
    EXPECT_EQ(markers.writeXml(), nullptr) << "no list array at all";

    markers.createList(enName(enMarkerManager::kCopyBufferName))
        ->append(makeMarker("x", {1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f}));
    std::unique_ptr<enXmlElement> section = markers.writeXml();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(describeXml(section.get()), "MarkerLists");
}

// A type is lower-cased, its slashes become backslashes and its last extension is dropped, so
// "Grid/Start.Slot.XML" becomes "grid\start.slot" and the inner dot stays. The No attribute and
// the marker's tag are ignored, and the values are found by name in whatever order they stand.
TEST_F(enMarkerManagerTest, ReadsTypesByTheResourceNameRuleAndIgnoresNumbers)
{
    std::unique_ptr<enXmlElement> section = parseXml(
        "<MarkerLists>"
        "<List Name=\"MarkerReadTestStart\">"
        "<Marker No=\"7\">"
        "<Value Name=\"Marker Type\" Type=\"String\" Value=\"Grid/Start.Slot.XML\"/>"
        "<Value Name=\"Marker Pos\" Type=\"Vector3\" Value=\"1.5 2 3\"/>"
        "<Value Name=\"Marker Dir\" Type=\"Vector3\" Value=\"0 1 0\"/>"
        "</Marker>"
        "<Anything>"
        "<Value Name=\"Marker Dir\" Type=\"Vector3\" Value=\"3 0 0\"/>"
        "<Value Name=\"Marker Pos\" Type=\"Vector3\" Value=\"0 0 0\"/>"
        "<Value Name=\"Marker Type\" Type=\"String\" Value=\"Null\"/>"
        "</Anything>"
        "</List>"
        "</MarkerLists>");
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(markers.readXml(*section));

    const enMarkerList* list = markers.getList(enName("MarkerReadTestStart"));
    ASSERT_NE(list, nullptr);
    // Both children count as markers, the one tagged Anything included, and No="7" still lands at
    // index 0.
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_EQ(list->get(0).type, enName("grid\\start.slot"));
    EXPECT_EQ(list->get(0).getPosition(), (geF3v{1.5f, 2.0f, 3.0f}));
    // A vertical direction leaves no side or up axis.
    EXPECT_EQ(list->get(0).transform.row(0), geF3v::zero);
    EXPECT_EQ(list->get(0).transform.row(1), geF3v::zero);
    // The type text "Null" maps to name id 0, the same id that a marker without a type has.
    EXPECT_EQ(list->get(1).type.getId(), 0);
    EXPECT_EQ(list->get(1).getDirection(), (geF3v{3.0f, 0.0f, 0.0f}));
}

// A marker with a NaN or infinite component is dropped and logged, but the read still succeeds and
// the markers around it are kept. This differs from a missing or mistyped value, which makes
// readXml return false.
TEST_F(enMarkerManagerTest, MarkersWithoutAFinitePlaceOrHeadingAreSkippedWithTheirLine)
{
    struct NotFiniteCase
    {
        const char* position;
        const char* direction;
    };
    // The bad component moves through x, y and z and from position to direction. 1e400 is a
    // well-formed number, but it overflows to infinity and so has to be refused as well.
    const NotFiniteCase cases[] = {
        {"nan 0 0", "0 0 1"}, {"0 inf 0", "0 0 1"}, {"0 0 -inf", "0 0 1"},
        {"1e400 0 0", "0 0 1"}, {"1 2 3", "nan 0 1"}, {"1 2 3", "0 0 inf"},
    };
    // Builds the text of one marker element, so that each case can put a bad marker between two
    // good ones.
    const auto marker = [](const char* position, const char* direction) {
        return std::string("<Marker><Value Name=\"Marker Type\" Type=\"String\" Value=\"a\"/>") +
               "<Value Name=\"Marker Pos\" Type=\"Vector3\" Value=\"" + position + "\"/>" +
               "<Value Name=\"Marker Dir\" Type=\"Vector3\" Value=\"" + direction + "\"/></Marker>";
    };
    for (const NotFiniteCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.position) + " / " + c.direction);
        markers.clear();
        std::unique_ptr<enXmlElement> section =
            parseXml("<MarkerLists><List Name=\"MarkerNotFinite\">" + marker("1 0 0", "0 0 1") +
                     marker(c.position, c.direction) + marker("3 0 0", "0 0 1") + "</List></MarkerLists>");
        ASSERT_NE(section, nullptr);
        // Opened after parsing, so the text holds what readXml logs.
        enLogCapture log;
        EXPECT_TRUE(markers.readXml(*section)) << "the rest of the scene's lists is read";
        // The number counts markers in the file from 0, so the middle of the three is marker 1.
        EXPECT_EQ(log.text(), "enMarkerManager: Marker 1 of list 'MarkerNotFinite' skipped (not a finite number)\n");
        const enMarkerList* list = markers.getList(enName("MarkerNotFinite"));
        ASSERT_NE(list, nullptr);
        // The third marker moves up to index 1: a skipped marker leaves no gap or placeholder.
        ASSERT_EQ(list->getCount(), 2);
        EXPECT_EQ(list->get(0).getPosition().x, 1.0f);
        EXPECT_EQ(list->get(1).getPosition().x, 3.0f);
    }
}

// The list in the file has no markers, so a count of 0 shows that the old marker went with the old
// list and that the two were not merged.
TEST_F(enMarkerManagerTest, ReadingReplacesAListOfTheSameName)
{
    const enName name("MarkerReplaceTest");
    markers.createList(name)->append(enMarker());
    std::unique_ptr<enXmlElement> section = parseXml("<MarkerLists><List Name=\"MarkerReplaceTest\"/></MarkerLists>");
    ASSERT_TRUE(markers.readXml(*section));
    ASSERT_NE(markers.getList(name), nullptr);
    EXPECT_EQ(markers.getList(name)->getCount(), 0);
}

// Reading goes in file order, returns false at the first fault and undoes nothing. A caller that
// gets false may therefore be left with a partly filled manager.
TEST_F(enMarkerManagerTest, ReadFailuresStopAndKeepWhatWasRead)
{
    struct FailCase
    {
        const char* edge;
        const char* text;
    };
    // The root must be MarkerLists, its children must be List elements with Name as their first
    // attribute, and a marker needs a direction and a position of type Vector3.
    const FailCase cases[] = {
        {"wrong tag", "<Markers><List Name=\"MarkerFailKept\"/></Markers>"},
        {"child not a list", "<MarkerLists><List Name=\"MarkerFailKept\"/><Group Name=\"X\"/></MarkerLists>"},
        {"name not first", "<MarkerLists><List Name=\"MarkerFailKept\"/><List Id=\"1\" Name=\"X\"/></MarkerLists>"},
        {"no attributes", "<MarkerLists><List Name=\"MarkerFailKept\"/><List/></MarkerLists>"},
        {"missing direction",
            "<MarkerLists><List Name=\"MarkerFailKept\"/><List Name=\"MarkerFailBroken\"><Marker>"
            "<Value Name=\"Marker Type\" Type=\"String\" Value=\"a\"/>"
            "<Value Name=\"Marker Pos\" Type=\"Vector3\" Value=\"1 2 3\"/>"
            "</Marker></List></MarkerLists>"},
        {"position of another type",
            "<MarkerLists><List Name=\"MarkerFailKept\"/><List Name=\"MarkerFailBroken\"><Marker>"
            "<Value Name=\"Marker Type\" Type=\"String\" Value=\"a\"/>"
            "<Value Name=\"Marker Pos\" Type=\"Vector2\" Value=\"1 2\"/>"
            "<Value Name=\"Marker Dir\" Type=\"Vector3\" Value=\"1 2 3\"/>"
            "</Marker></List></MarkerLists>"},
    };
    for (const FailCase& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // Cleared at the start of a round and not at its end, so the lists of the last case are
        // still there for the check after the loop.
        markers.clear();
        std::unique_ptr<enXmlElement> section = parseXml(c.text);
        ASSERT_NE(section, nullptr);
        EXPECT_FALSE(markers.readXml(*section));
        // A wrong root tag is refused before any list is read. In the other cases MarkerFailKept
        // comes before the fault and so stays.
        const bool wrongTag = std::string(c.edge) == "wrong tag";
        EXPECT_EQ(markers.getList(enName("MarkerFailKept")) != nullptr, !wrongTag);
    }
    // The broken list was made before its marker failed.
    EXPECT_NE(markers.getList(enName("MarkerFailBroken")), nullptr);
}

TEST_F(enMarkerManagerTest, ListsByName)
{
    const enName name("MarkerListsByName");
    EXPECT_EQ(markers.getList(name), nullptr);
    enMarkerList* first = markers.createList(name);
    first->append(enMarker());
    // Creating a list under a name already in use gives an empty one, so the marker appended
    // through the first pointer is gone.
    enMarkerList* second = markers.createList(name);
    EXPECT_EQ(markers.getList(name), second);
    EXPECT_EQ(second->getCount(), 0);

    auto given = std::make_unique<enMarkerList>();
    // The raw pointer is taken before the move, because the unique_ptr is null once setList has
    // received the list.
    enMarkerList* kept = given.get();
    EXPECT_EQ(markers.setList(name, std::move(given)), kept);
    EXPECT_EQ(markers.getList(name), kept);
    markers.deleteList(name);
    EXPECT_EQ(markers.getList(name), nullptr);
    // An id far above those handed out, 1 << 30 or 1073741824, must give null like any other name
    // without a list.
    EXPECT_EQ(markers.getList(enName::fromId(1 << 30)), nullptr);
}

// Selecting a marker makes a copy to edit, and commit() writes that copy back to the list and ends
// the selection. Without a copy, commit() erases the selected marker instead.
TEST_F(enMarkerManagerTest, SelectionEditsCommitsAndErases)
{
    const enName name("MarkerSelectionTest");
    enMarkerList* list = markers.createList(name);
    list->append(makeMarker("a", {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}));
    list->append(makeMarker("b", {2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}));

    // The list has two markers, so index 5 is out of range and selects nothing: no copy and no
    // current marker.
    markers.select(name, 5);
    EXPECT_EQ(markers.getSelectionCopy(), nullptr);
    EXPECT_EQ(markers.getCurrent(), nullptr);

    markers.select(name, 1);
    ASSERT_NE(markers.getSelectionCopy(), nullptr);
    // getCurrent() points at the marker inside the list, while getSelectionCopy() points at
    // separate storage.
    EXPECT_EQ(markers.getCurrent(), &list->get(1));
    markers.getSelectionCopy()->setPosition(9.0f, 9.0f, 9.0f);
    EXPECT_EQ(list->get(1).getPosition(), (geF3v{2.0f, 0.0f, 0.0f})) << "edits go to the copy";
    markers.commit();
    EXPECT_EQ(list->get(1).getPosition(), (geF3v{9.0f, 9.0f, 9.0f}));
    // An index of -1 means that nothing is selected.
    EXPECT_EQ(markers.getSelectionIndex(), -1);

    // Appended without a copy: committing it erases it again.
    markers.append(name);
    EXPECT_EQ(list->getCount(), 3);
    // append() selects the new last marker, index 2 of 3, but makes no copy of it.
    EXPECT_EQ(markers.getSelectionIndex(), 2);
    EXPECT_EQ(markers.getSelectionCopy(), nullptr);
    // The appended marker is a default one, with type id 0 and an identity transform.
    EXPECT_EQ(list->get(2).type.getId(), 0);
    EXPECT_EQ(list->get(2).transform, geF44m::identity);
    markers.commit();
    EXPECT_EQ(list->getCount(), 2);

    markers.select(name, 0);
    // Unlike commit(), this drops the selection without touching the list, and the remembered list
    // name goes back to id 0.
    markers.forget();
    EXPECT_EQ(markers.getSelectionCopy(), nullptr);
    EXPECT_EQ(markers.getSelectionList().getId(), 0);
}

} // namespace
