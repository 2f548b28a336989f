// The marker manager's dump: nested blocks of the non-empty lists, in order
// of name id, one line per marker.
#include "framework/entities/enMarkerManager.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

namespace
{

// Compares the text that dump() logs with exact expected strings. The tests share one manager
// instance, so the fixture clears it before and after each test; a list left behind would
// otherwise show up in the next dump. Each test builds its lists first and opens the log capture
// just before dumping, so the captured text is that of the dump.
class enMarkerManagerDumpTest : public testing::Test
{
protected:
    void SetUp() override { enMarkerManager::instance().clear(); }
    void TearDown() override { enMarkerManager::instance().clear(); }
};

TEST_F(enMarkerManagerDumpTest, NonEmptyListsInNameIdOrder)
{
    // Interned in this order, so "First" has the lower id whatever the creation order.
    const enName first("MarkerDumpTestFirst");
    const enName empty("MarkerDumpTestEmpty");
    const enName second("MarkerDumpTestSecond");
    enMarkerManager& markers = enMarkerManager::instance();
    enMarker gate;
    gate.type = enName("markers\\gate");
    gate.setPosition(1.0f, 2.5f, -3.0f);
    gate.setDirection({0.0f, 0.0f, 1.0f});
    markers.createList(second)->append(gate);
    // A list without markers is left out whole, with neither a header nor braces.
    markers.createList(empty);
    enMarker plain;
    markers.createList(first)->append(plain);
    // The gate goes in after the default marker, and the dump keeps that order within the list.
    markers.getList(first)->append(gate);

    enLogCapture log;
    markers.dump();
    EXPECT_EQ(log.text(), "enMarkerManager\n"
                          "{\n"
                          "  enMarkerList(MarkerDumpTestFirst)\n"
                          "  {\n"
                          "    enMarker(Pos [0.00 0.00 0.00] Dir [0.00 0.00 1.00] Type [Null])\n"
                          "    enMarker(Pos [1.00 2.50 -3.00] Dir [0.00 0.00 1.00] Type [markers\\gate])\n"
                          "  }\n"
                          "  enMarkerList(MarkerDumpTestSecond)\n"
                          "  {\n"
                          "    enMarker(Pos [1.00 2.50 -3.00] Dir [0.00 0.00 1.00] Type [markers\\gate])\n"
                          "  }\n"
                          "}\n");
}

// The manager holds a list here, but an empty one, so just the outer block remains.
TEST_F(enMarkerManagerDumpTest, NoListsGiveAnEmptyBlock)
{
    enMarkerManager::instance().createList(enName("MarkerDumpTestOnlyEmpty"));
    enLogCapture log;
    enMarkerManager::instance().dump();
    EXPECT_EQ(log.text(), "enMarkerManager\n{\n}\n");
}

} // namespace
