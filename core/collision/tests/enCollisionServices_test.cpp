// The collision holder answers with the do-nothing geometry query (no hit,
// zero vectors, tags -1) and registry until others are installed, reaches
// the installed ones afterwards, and the do-nothing ones after restoreDefaults.

#include "core/collision/enCollisionServices.h"

#include "core/collision/enContactSink.h"
#include "core/collision/enSegmentProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Overrides just enough to be told apart from the do-nothing query, which reports no hit and tag
// -1.
class HitEverything : public enGeometryQuery
{
public:
    bool hasHit() const override { return true; }
    std::int32_t hitTag() const override { return 12; }
};

// Runs a full query sequence before checking, so the answers are those after a test was asked for,
// not just those of a fresh object.
void expectNoHit(enGeometryQuery& query)
{
    query.reset();
    query.testSegment({0.0f, 10.0f, 0.0f}, {0.0f, -10.0f, 0.0f}, nullptr);
    query.setOption(1);
    EXPECT_FALSE(query.hasHit());
    EXPECT_EQ(query.hitTag(), -1);
    EXPECT_EQ(query.hitSurface(), -1);
    EXPECT_EQ(*query.hitPosition(), geF3v::zero);
    EXPECT_EQ(*query.hitNormal(), geF3v::zero);
    // Starts from values that are neither zero nor a default, so a getter that wrote zeros on no
    // hit would fail the comparison.
    geF3v untouched{7.0f, 8.0f, 9.0f};
    query.getHitPosition(untouched);
    query.getHitNormal(untouched);
    EXPECT_EQ(untouched, (geF3v{7.0f, 8.0f, 9.0f}));
}

// The holder is one object shared by all tests in the program, so each test must leave the
// do-nothing services installed, or the first check here would meet another test's query.
TEST(enCollisionServicesTest, InstalledQueryReplacesTheDoNothingOneUntilRestored)
{
    enCollisionServices& services = enCollisionServices::instance();
    expectNoHit(services.getGeometryQuery());

    HitEverything query;
    services.installGeometryQuery(&query);
    EXPECT_EQ(&services.getGeometryQuery(), &query);
    EXPECT_TRUE(services.getGeometryQuery().hasHit());

    // Must run before the local query goes out of scope, since the holder keeps only a pointer to
    // it. The checks above are EXPECT and not ASSERT, so a failed one still lets this line run.
    services.restoreDefaults();
    EXPECT_NE(&services.getGeometryQuery(), &query);
    expectNoHit(services.getGeometryQuery());

    services.installGeometryQuery(&query);
    // Installing null is the second way back to the default, tried apart from restoreDefaults.
    services.installGeometryQuery(nullptr);
    expectNoHit(services.getGeometryQuery());
}

TEST(enCollisionServicesTest, InstalledRegistryIsClearedThroughTheHolderUntilRestored)
{
    struct CountingRegistry : enCollisionRegistry
    {
        void clear() override { ++clears; }
        int clears = 0;
    };
    enCollisionServices& services = enCollisionServices::instance();
    // Shows that the call can be made with nothing installed; it comes before the counting
    // registry exists and so leaves its count alone.
    services.getRegistry().clear(); // the do-nothing registry

    CountingRegistry registry;
    services.installRegistry(&registry);
    services.getRegistry().clear();
    EXPECT_EQ(registry.clears, 1);

    services.restoreDefaults();
    EXPECT_NE(&services.getRegistry(), &registry);
    services.getRegistry().clear();
    // Still 1: the clear after the restore went to the do-nothing registry.
    EXPECT_EQ(registry.clears, 1);
}

// Counts the contacts instead of keeping them, so a test can show that a registry put none in the
// sink.
class NoContacts : public enContactSink
{
public:
    void addContact(enCollisionBody*, enCollisionBody*, const geF3v&, const geF3v&, float, float, float, float,
        std::int32_t, const geF3v&, const geF3v&, std::int32_t, std::int32_t) override
    {
        ++count;
    }
    int count = 0;
};

// Calls all slots after the destructor in order; returns whether any
// answered true or non-null, and leaves the outputs for the caller to check.
bool callEverySlot(enCollisionRegistry& registry, std::vector<geF3v>& outline, float& area, float& depth,
    std::vector<enSegmentProbe>& probes, NoContacts& contacts)
{
    const geF3v a{0, 0, 0}, b{1, 0, 0}, c{0, 0, 1};
    bool any = false;
    registry.reset();
    registry.clear();
    registry.removeVanished();
    // The 3 is arbitrary but must agree with "addModelInstance 3" in the expected journal below.
    registry.addModelInstance(nullptr, nullptr, 3);
    registry.markAllDirty();
    // The |= on bools does not short-circuit: the right side is called even when any is already
    // true. Writing any = any || ... would skip the later calls and leave gaps in the journal.
    any |= registry.collidePair(nullptr, nullptr, contacts);
    registry.querySegments(probes, nullptr);
    any |= registry.sectionHull(nullptr, geF3v::unitY, 0.0f, outline);
    any |= registry.findHullInstance(nullptr) != nullptr;
    any |= registry.findCylinderInstance(nullptr) != nullptr;
    any |= registry.bspTreeOf(nullptr) != nullptr;
    any |= registry.testTriangle(a, b, c, area, depth, nullptr);
    registry.forgetEntities();
    return any;
}

TEST(enCollisionServicesTest, DefaultRegistryAnswersFalseOrNullInEverySlotAndTouchesNoOutput)
{
    // The outline starts with one point and the floats with 7 and 8, so appending, clearing or
    // zeroing an output would show. Empty or zero starting values would hide some of these.
    std::vector<geF3v> outline{{5, 5, 5}};
    float area = 7.0f, depth = 8.0f;
    std::vector<enSegmentProbe> probes(1);
    probes[0].start = {0, 10, 0};
    probes[0].end = {0, -10, 0};
    NoContacts contacts;
    EXPECT_FALSE(callEverySlot(enCollisionServices::instance().getRegistry(), outline, area, depth, probes, contacts));
    EXPECT_EQ(outline.size(), 1u);
    EXPECT_EQ(area, 7.0f);
    EXPECT_EQ(depth, 8.0f);
    // The probe's segment is set, but its result fields must still hold the values an
    // enSegmentProbe starts with.
    EXPECT_FALSE(probes[0].hit);
    EXPECT_EQ(probes[0].hitTag, -1);
    EXPECT_EQ(contacts.count, 0);
}

// Journals every call by its slot name.
class RecordingRegistry : public enCollisionRegistry
{
public:
    // Each override appends one entry, so the journal shows the order and the number of calls as
    // well as which slots were reached.
    void reset() override { calls.push_back("reset"); }
    void clear() override { calls.push_back("clear"); }
    void removeVanished() override { calls.push_back("removeVanished"); }
    void addModelInstance(enEntity*, enCollisionBody*, std::int32_t tag) override
    {
        calls.push_back("addModelInstance " + std::to_string(tag));
    }
    void markAllDirty() override { calls.push_back("markAllDirty"); }
    bool collidePair(enEntity*, enEntity*, enContactSink&) override
    {
        calls.push_back("collidePair");
        // The true answers here, in sectionHull and in testTriangle are what make callEverySlot
        // return true; the three look-ups return null and add nothing to it.
        return true;
    }
    void querySegments(std::vector<enSegmentProbe>& probes, enEntity*) override
    {
        // The batch size goes into the entry to show that the caller's own vector arrived: two
        // probes give "querySegments 2".
        calls.push_back("querySegments " + std::to_string(probes.size()));
    }
    bool sectionHull(enEntity*, const geF3v&, float, std::vector<geF3v>&) override
    {
        calls.push_back("sectionHull");
        return true;
    }
    moHullInstance* findHullInstance(enEntity*) override
    {
        calls.push_back("findHullInstance");
        return nullptr;
    }
    moCylinderInstance* findCylinderInstance(enEntity*) override
    {
        calls.push_back("findCylinderInstance");
        return nullptr;
    }
    moBspSplitNode* bspTreeOf(enEntity*) override
    {
        calls.push_back("bspTreeOf");
        return nullptr;
    }
    bool testTriangle(const geF3v&, const geF3v&, const geF3v&, float&, float&, enEntity*) override
    {
        calls.push_back("testTriangle");
        return true;
    }
    void forgetEntities() override { calls.push_back("forgetEntities"); }

    std::vector<std::string> calls;
};

// Each method records a different component of the offset, so an entry shows both which method ran
// and that its argument came through in place.
class RecordingDrawer : public enCollisionDebugDraw
{
public:
    void drawBoxHulls(const geF3v& offset) override { calls.push_back("box " + std::to_string(offset.x)); }
    void drawHulls(const geF3v& offset) override { calls.push_back("hulls " + std::to_string(offset.y)); }
    void drawCylinders(const geF3v& offset) override { calls.push_back("cylinders " + std::to_string(offset.z)); }

    std::vector<std::string> calls;
};

// Installs all three services together and checks that each call lands in the right object, then
// that none does after the restore. The journals are compared whole the first time and by size
// afterwards, since a stray call could only make them longer.
TEST(enCollisionServicesTest, InstalledRegistryAndDrawerReceiveEveryCallUntilRestored)
{
    enCollisionServices& services = enCollisionServices::instance();
    HitEverything query;
    RecordingRegistry registry;
    RecordingDrawer drawer;
    services.installGeometryQuery(&query);
    services.installRegistry(&registry);
    services.installDebugDraw(&drawer);

    std::vector<geF3v> outline;
    float area = 0, depth = 0;
    std::vector<enSegmentProbe> probes(2);
    NoContacts contacts;
    EXPECT_TRUE(callEverySlot(services.getRegistry(), outline, area, depth, probes, contacts));
    // Must list the entries in the order in which callEverySlot makes its calls; adding or moving
    // a call there means changing this list too.
    const std::vector<std::string> slots{"reset", "clear", "removeVanished", "addModelInstance 3", "markAllDirty",
        "collidePair", "querySegments 2", "sectionHull", "findHullInstance", "findCylinderInstance", "bspTreeOf",
        "testTriangle", "forgetEntities"};
    EXPECT_EQ(registry.calls, slots);

    services.getDebugDraw().drawBoxHulls({1, 0, 0});
    services.getDebugDraw().drawHulls({0, 2, 0});
    services.getDebugDraw().drawCylinders({0, 0, 3});
    // std::to_string prints a float with six decimals, so an offset of 1 reads "1.000000".
    const std::vector<std::string> drawn{"box 1.000000", "hulls 2.000000", "cylinders 3.000000"};
    EXPECT_EQ(drawer.calls, drawn);

    services.restoreDefaults();
    EXPECT_NE(&services.getGeometryQuery(), &query);
    EXPECT_NE(&services.getRegistry(), &registry);
    EXPECT_NE(&services.getDebugDraw(), &drawer);
    // False here after true above, through the same holder: the registry that answered is no
    // longer the recording one.
    EXPECT_FALSE(callEverySlot(services.getRegistry(), outline, area, depth, probes, contacts));
    services.getDebugDraw().drawHulls({});
    EXPECT_EQ(registry.calls.size(), slots.size());
    EXPECT_EQ(drawer.calls.size(), drawn.size());

    // Reinstalls the drawer so that the null install has something to remove; the draw call after
    // it must not lengthen the journal.
    services.installDebugDraw(&drawer);
    services.installDebugDraw(nullptr);
    services.getDebugDraw().drawCylinders({});
    EXPECT_EQ(drawer.calls.size(), drawn.size());
}

} // namespace
