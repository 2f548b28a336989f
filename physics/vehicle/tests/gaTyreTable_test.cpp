// The process-wide tyre table is loaded again for each test through its
// test-only reset.

#include "core/collision/enSurfaceTypeParser.h"
#include "core/tests/enLogCapture.h"
#include "physics/vehicledata/gaTyreParamBroker.h"
#include "physics/vehicle/gaTyreTable.h"
#include "physics/tests/gaPhysicsTest.h"

#include <string>

namespace
{
// The tags in installSurfaces and the set names in writeSet both come from this array, so a
// position here means the same surface in both. It is not the surface's index in the tyre table,
// which each test chooses.
constexpr const char* kSurfaces[] = {"tarmac", "grass", "gravel", "harddirt", "mud"};

class gaTyreTableTest : public gaPhysicsTest
{
protected:
    void SetUp() override
    {
        gaPhysicsTest::SetUp();
        gaTyreTable::resetForTests();
    }
    void TearDown() override
    {
        // The table outlives the test, so without this a later test in the same process would find
        // the sets loaded here.
        gaTyreTable::resetForTests();
        gaPhysicsTest::TearDown();
    }
    // The surfaces at these indices, in the order of kSurfaces.
    static void installSurfaces(const std::array<int, 5>& indices)
    {
        auto parser = std::make_unique<enSurfaceTypeParser>();
        for (std::size_t i = 0; i < indices.size(); ++i)
        {
            const std::string tag = std::string("$surfacetype(") + kSurfaces[i] + ")";
            parser->setSurface(indices[i], enName(tag.c_str()), 1, 1, 1, enName(), true);
        }
        enBroker::instance().setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
    }
    // A set told apart by its PeakMu: type × 10 + the surface's position.
    static void writeSet(int type, std::size_t surface)
    {
        gaTyreParams p = gaTyreParams::makeDefault();
        // The position counts from one: type 1 on grass gives 10 + 1 + 1 = 12, written under the
        // name "grass1".
        p.PeakMu = static_cast<float>(type * 10 + static_cast<int>(surface) + 1);
        gaTyreParamBroker().write((kSurfaces[surface] + std::to_string(type)).c_str(), p);
    }
};

TEST_F(gaTyreTableTest, EachSetLandsAtItsSurfacesIndexAndTypesStopAtTheFirstIncompleteOne)
{
    // Apart from grass, each surface gets an index other than its position in kSurfaces, so a
    // table filled in plain array order would fail the checks below.
    installSurfaces({3, 1, 0, 4, 2});
    for (std::size_t s = 0; s < 5; ++s)
    {
        writeSet(0, s);
        writeSet(1, s);
        if (s != 4)
            writeSet(2, s); // no "mud2"
        writeSet(3, s);     // never seen: after the gap
    }
    const gaTyreTable& table = gaTyreTable::instance();
    // Types 0 and 1 have all five sets. Type 2 lacks mud, so counting stops there, and type 3 is
    // left out although it is complete.
    ASSERT_EQ(table.typeCount(), 2);
    const gaTyreTable::TyreType second = table.type(1);
    EXPECT_EQ(second[3].PeakMu, 11.0f) << "tarmac";
    EXPECT_EQ(second[1].PeakMu, 12.0f) << "grass";
    EXPECT_EQ(second[0].PeakMu, 13.0f) << "gravel";
    EXPECT_EQ(second[4].PeakMu, 14.0f) << "harddirt";
    EXPECT_EQ(second[2].PeakMu, 15.0f) << "mud";
    EXPECT_EQ(table.type(7)[3].PeakMu, 1.0f) << "out of range: type 0";
    EXPECT_EQ(table.type(-1)[3].PeakMu, 1.0f);

    // This fills the gap in type 2, yet the count stays at 2 because the loaded table is kept
    // until resetForTests.
    writeSet(2, 4);
    EXPECT_EQ(gaTyreTable::instance().typeCount(), 2) << "never reloaded";
}

TEST_F(gaTyreTableTest, ASurfaceWithoutAPlaceInTheTableIsReadButNotKept)
{
    // Mud answers at index 9, past the table's end. Its set still has to be found for type 0 to
    // count as complete, hence the type count of 1.
    installSurfaces({0, 1, 2, 3, 9});
    for (std::size_t s = 0; s < 5; ++s)
        writeSet(0, s);
    const gaTyreTable& table = gaTyreTable::instance();
    ASSERT_EQ(table.typeCount(), 1);
    EXPECT_EQ(table.type(0)[3].PeakMu, 4.0f);
    EXPECT_EQ(table.type(0)[4], gaTyreParams()) << "no surface answers at index 4";
}

TEST_F(gaTyreTableTest, AnEmptyTableGivesTheDefaultSetEverywhereWithoutALog)
{
    const enName path(enSurfaceTypeParser::kBrokerPath); // name table made before the capture
    // The round without a surface table must come first, because the parser installed in the
    // second stays on the broker.
    for (bool withParser : {false, true})
    {
        SCOPED_TRACE(withParser ? "no tyre sets" : "no surface table");
        gaTyreTable::resetForTests();
        if (withParser)
            installSurfaces({0, 1, 2, 3, 4});
        enLogCapture log;
        const gaTyreTable& table = gaTyreTable::instance();
        // With no types at all, type(0) still hands out a full row, so a caller need not check the
        // count first.
        EXPECT_EQ(table.typeCount(), 0);
        for (const gaTyreParams& p : table.type(0))
            EXPECT_EQ(p, gaTyreParams::makeDefault());
        if (!withParser)
        {
            EXPECT_EQ(log.text(), "");
        }
    }
}
} // namespace
