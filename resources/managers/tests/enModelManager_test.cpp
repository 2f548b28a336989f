/*
 * Runs the model manager on fake sources that count source reads, compiles, cache reads and cache
 * writes, so the counters tell which way a model came. A name is registered for a handle, and the
 * first request either reads a current cache or compiles the source, writes the cache and reads it
 * back; later requests return the loaded model. Tests write their files first, with chosen ages,
 * and judge by counters, log, bytes in use or generation. Eviction tests use 12 MiB models, of
 * which two fit the budget and three do not.
 */
#include "resources/managers/enModelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "resources/managers/tests/enResourceFixture.h"

namespace
{
namespace fs = std::filesystem;
using resourceTest::FakeModel;
using resourceTest::FakeSources;

class ModelManager : public resourceTest::ResourceFolder
{
protected:
    void SetUp() override
    {
        ResourceFolder::SetUp();
        manager.sources() = fakes.make();
    }

    std::uint32_t handleOf(const char* name) { return manager.registerModel(enName(name)); }

    // Declared before the manager and so destroyed after it: the callbacks the manager holds point
    // into this object.
    FakeSources fakes;
    enModelManager manager;
};

TEST_F(ModelManager, TheCacheIsUsedWhileCurrentAndRebuiltOtherwise)
{
    struct Case
    {
        const char* name;
        int sourceAge; // s before the test began; kNone: no file
        int cacheAge;
        bool sourceInArchive;
        bool cacheInArchive;
        bool validCache;
        int compiles;
        // A running total over both loads: 1 then 1 means that the second load took the cache, 1
        // then 2 that it compiled again.
        int compilesAfterReload; // a rebuilt cache is loose and new
    };
    constexpr int kNone = -10000;
    // The cache may lag its source by up to 20 s; at 21 it is rebuilt. A loose cache is not
    // accepted for a source in the archive, so the cache written by the first load does not spare
    // the second a compile.
    const Case cases[] = {
        {"cache 20 s older than its source", 0, 20, false, false, true, 0, 0},
        {"cache 21 s older than its source", 0, 21, false, false, true, 1, 1},
        {"cache newer than its source", 30, 0, false, false, true, 0, 0},
        {"valid cache without source", kNone, 0, false, false, true, 0, 0},
        {"invalid cache", 30, 0, false, false, false, 1, 1},
        {"source in the archive, loose cache", 0, 0, true, false, true, 1, 2},
        {"source in the archive, no cache", 0, kNone, true, false, true, 1, 2},
        {"both in the archive", 0, 0, true, true, true, 0, 0},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = "case" + std::to_string(index++);
        std::vector<fileTest::ZipMember> members;
        if (c.sourceAge != kNone)
        {
            if (c.sourceInArchive)
                members.push_back({"datagx/" + name + ".gxm", "source"});
            else
                writeFile("datagx/" + name + ".gxm", "source", c.sourceAge);
        }
        const std::string cache = c.validCache ? "DX" : "XX";
        if (c.cacheAge != kNone)
        {
            if (c.cacheInArchive)
                members.push_back({"datagx/" + name + ".dx", cache});
            else
                writeFile("datagx/" + name + ".dx", cache, c.cacheAge);
        }
        wsFile::closeArchive();
        if (!members.empty())
            fileTest::writeZip(m_root / "data.vlt", members);

        fakes.compiles = 0;
        const std::uint32_t handle = handleOf(name.c_str());
        EXPECT_NE(manager.getModel(handle), nullptr);
        EXPECT_EQ(fakes.compiles, c.compiles);
        // A load after unloading decides again.
        manager.unloadModel(handle);
        EXPECT_NE(manager.getModel(handle), nullptr);
        EXPECT_EQ(fakes.compiles, c.compilesAfterReload);
        std::error_code error;
        fs::remove(m_root / "data.vlt", error);
    }
}

TEST_F(ModelManager, AModelWithNeitherSourceNorCacheFailsOnceAndThenQuietly)
{
    enLogCapture log;
    const std::uint32_t handle = handleOf("cars\\ghost");
    EXPECT_EQ(manager.getModel(handle), nullptr);
    const std::string gx = enDataFolders::instance().getGxPath();
    std::string cache = gx + "cars\\ghost.dx";
    std::replace(cache.begin(), cache.end(), '/', '\\'); // the cache path is logged with '\' throughout
    // A source that cannot be read does not end the load: the cache is still tried, and its
    // failure is the last line.
    EXPECT_EQ(log.text(), "Cached model out of date, missing or invalid format. Reading GXM: [" + gx +
                              "cars\\ghost.gxm]\nMaking dx model for moModel named : [cars\\ghost]\nCan't load GXM [" +
                              gx + "cars\\ghost.gxm]\nCannot load cached model: [" + cache + "]\n");
    log.clear();
    const int reads = fakes.reads + fakes.cacheReads;
    EXPECT_EQ(manager.getModel(handle), nullptr);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(fakes.reads + fakes.cacheReads, reads);
}

TEST_F(ModelManager, ARebuiltModelIsCachedAndReadBack)
{
    writeFile("datagx/tree.gxm", "source");
    enLogCapture log;
    wsDxModel* model = manager.getModel(handleOf("tree"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(fakes.cacheWrites, 1);
    EXPECT_EQ(fakes.cacheReads, 1);
    EXPECT_TRUE(fs::exists(m_root / "datagx/tree.dx"));
    EXPECT_NE(log.text().find("Saved cached model: ["), std::string::npos);
    EXPECT_NE(log.text().find("Loaded cached model: ["), std::string::npos);
    // The cast holds because the models here are all made by the fakes. The model returned is the
    // one read back from the cache, not the one compiled, and its draw tree was made once.
    EXPECT_EQ(static_cast<FakeModel*>(model)->prepared, 1);
}

TEST_F(ModelManager, WithCachingDisabledEveryLoadRebuildsAndNothingIsCached)
{
    // Set in the shared broker; the fixture's TearDown clears it, or later tests would run without
    // caching.
    enBroker::instance().setBool(enName("ModelCaching/CachingDisabled"), true);
    writeFile("datagx/tree.gxm", "source", 100);
    writeFile("datagx/tree.dx", "DX"); // valid and newer: still not used
    enLogCapture log;
    const std::uint32_t handle = handleOf("tree");
    EXPECT_NE(manager.getModel(handle), nullptr);
    manager.unloadModel(handle);
    EXPECT_NE(manager.getModel(handle), nullptr);
    EXPECT_EQ(fakes.compiles, 2);
    EXPECT_EQ(fakes.cacheWrites, 0);
    EXPECT_EQ(fakes.cacheReads, 0);
    EXPECT_EQ(log.text().rfind("Caching disabled. Reading GXM: [", 0), 0u);
}

TEST_F(ModelManager, OldestModelsGoWhenTheBudgetIsPassed)
{
    fakes.compiledSize = 12 * FakeSources::kMiB;
    for (const char* name : {"a", "b", "c", "d"})
        writeFile(std::string("datagx/") + name + ".gxm", "source");
    const std::uint32_t a = handleOf("a");
    const std::uint32_t b = handleOf("b");
    const std::uint32_t c = handleOf("c");
    ASSERT_NE(manager.getModel(a), nullptr);
    ASSERT_NE(manager.getModel(b), nullptr);
    EXPECT_EQ(manager.bytesInUse(), 24 * FakeSources::kMiB);
    ASSERT_NE(manager.getModel(c), nullptr); // 36 MiB: a, used longest ago, goes
    EXPECT_EQ(manager.bytesInUse(), 24 * FakeSources::kMiB);

    // The evicted handle loads again (from the cache written the first time).
    const int compiles = fakes.compiles;
    // Now b is the oldest: loading a makes 36 MiB again and b goes, leaving c and a, so the last
    // request finds c still loaded. The size comes back right because the fake cache stores it
    // after its two letters.
    ASSERT_NE(manager.getModel(a), nullptr);
    EXPECT_EQ(fakes.compiles, compiles);
    EXPECT_EQ(manager.bytesInUse(), 24 * FakeSources::kMiB); // b went for it
    EXPECT_NE(manager.getModel(c), nullptr);
}

TEST_F(ModelManager, APinnedModelOrTheOneLoadingIsNeverFreed)
{
    fakes.compiledSize = 12 * FakeSources::kMiB;
    for (const char* name : {"a", "b", "c"})
        writeFile(std::string("datagx/") + name + ".gxm", "source");
    const std::uint32_t a = handleOf("a");
    const std::uint32_t b = handleOf("b");
    const std::uint32_t c = handleOf("c");
    wsDxModel* inUse = manager.getModel(a);
    manager.pinModel(a);
    manager.getModel(b);
    manager.getModel(c); // a is the oldest but pinned: b goes
    const int reads = fakes.cacheReads;
    EXPECT_EQ(manager.getModel(a), inUse);
    EXPECT_NE(manager.getModel(c), nullptr);
    EXPECT_EQ(fakes.cacheReads, reads) << "a and c stayed loaded";
    EXPECT_NE(manager.getModel(b), nullptr);
    EXPECT_EQ(fakes.cacheReads, reads + 1) << "b was the one unloaded";
    manager.unloadAll();
    EXPECT_EQ(manager.bytesInUse(), 12 * FakeSources::kMiB); // a survives unloading all too
    EXPECT_EQ(manager.getModel(a), inUse);
    // A pinned handle refuses to be unregistered until the pin is released, so the pointer in
    // inUse stays good up to then.
    EXPECT_FALSE(manager.unregisterModel(a));
    manager.unpinModel(a);
    EXPECT_TRUE(manager.unregisterModel(a));
    EXPECT_EQ(manager.bytesInUse(), 0u);

    // One model above the whole budget still loads and stays.
    fakes.compiledSize = 40 * FakeSources::kMiB;
    // The fake compiler reads compiledSize at each compile, so the new size touches only models
    // compiled from here on. The model being loaded is exempt from eviction, which is how 40 MiB
    // can stay above the budget.
    writeFile("datagx/huge.gxm", "source");
    const std::uint32_t huge = handleOf("huge");
    EXPECT_NE(manager.getModel(huge), nullptr);
    EXPECT_EQ(manager.bytesInUse(), 40 * FakeSources::kMiB);
}

TEST_F(ModelManager, DeviceDataGoesAndTheNextRequestRebuildsIt)
{
    writeFile("datagx/tree.gxm", "source");
    const std::uint32_t handle = handleOf("tree");
    auto* model = static_cast<FakeModel*>(manager.getModel(handle));
    ASSERT_NE(model, nullptr);
    manager.releaseDeviceData();
    EXPECT_FALSE(model->hasDrawTree());
    // The model object is kept and only its draw tree goes, so the pointer held here stays good.
    // The first preparation came with the load, the second comes with this request.
    EXPECT_EQ(manager.getModel(handle), model);
    EXPECT_TRUE(model->hasDrawTree());
    EXPECT_EQ(model->prepared, 2);
}

TEST_F(ModelManager, AnUnsafeNameOpensNothing)
{
    enLogCapture log;
    EXPECT_EQ(manager.getModel(handleOf("..\\x")), nullptr);
    EXPECT_EQ(log.text(), "enModelManager: refused model name [..\\x]\n");
    // Neither the source nor the cache is read for a refused name. The fake checkCache keeps no
    // count, so these counters speak for the two readers alone.
    EXPECT_EQ(fakes.reads + fakes.cacheReads, 0);
}

TEST_F(ModelManager, AbsentSourcesAreReportedOnceAndLoadingGoesOnAsForAnUnreadableSource)
{
    // Default sources carry no reader, so tree.gxm goes unread although it exists, and the load
    // fails as if the file could not be read, down to trying the cache.
    manager.sources() = enModelSources{};
    writeFile("datagx/tree.gxm", "source");
    enLogCapture log;
    EXPECT_EQ(manager.getModel(handleOf("tree")), nullptr);
    const std::string text = log.text();
    EXPECT_NE(text.find("enModelManager: no source-model reader - source models are not read\n"), std::string::npos);
    EXPECT_NE(text.find("Can't load GXM ["), std::string::npos);
    EXPECT_NE(text.find("Cannot load cached model: ["), std::string::npos);
    log.clear();
    EXPECT_EQ(manager.getModel(handleOf("bush")), nullptr);
    // The missing reader is reported once per manager, not once per model, which is why a second
    // name is asked for after the log is cleared.
    EXPECT_EQ(log.text().find("no source-model reader"), std::string::npos);
}

TEST_F(ModelManager, TheGenerationChangesWithEveryChangeOfTheModelANameGives)
{
    fakes.compiledSize = 12 * FakeSources::kMiB;
    for (const char* name : {"a", "b", "c"})
        writeFile(std::string("datagx/") + name + ".gxm", "source");
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t missing = 0;
    struct Case
    {
        const char* name;
        std::function<void()> action;
        bool changes;
    };
    // The steps share one manager and run in order, each starting from the state the last one
    // left. Earlier steps fill in the handles that later ones use, through the reference captures,
    // so a row cannot simply be moved or dropped.
    const Case cases[] = {
        {"registering", [&] { a = handleOf("a"); }, true},
        {"the first load", [&] { manager.getModel(a); }, true},
        {"the loaded model asked again", [&] { manager.getModel(a); }, false},
        {"pinned and unpinned", [&] { manager.pinModel(a); manager.unpinModel(a); }, false},
        {"its draw tree released and made again", [&] { manager.releaseDeviceData(); manager.getModel(a); }, false},
        {"unloaded", [&] { manager.unloadModel(a); }, true},
        {"unloaded when not loaded", [&] { manager.unloadModel(a); }, false},
        {"loaded again", [&] { manager.getModel(a); }, true},
        {"a failed load", [&] { missing = handleOf("missing"); manager.getModel(missing); }, true},
        {"the failed one asked again", [&] { manager.getModel(missing); }, false},
        {"unloading all", [&] { manager.unloadAll(); }, true},
        {"two loaded, the third evicting the oldest",
         [&] {
             // Nothing is loaded when this step starts, so a and b make 24 MiB and the third load
             // reaches 36 and frees a. That leaves b loaded for the step that unregisters it.
             b = handleOf("b");
             manager.getModel(a);
             manager.getModel(b);
             manager.getModel(handleOf("c"));
             EXPECT_EQ(manager.bytesInUse(), 24 * FakeSources::kMiB);
         },
         true},
        {"unregistered", [&] { EXPECT_TRUE(manager.unregisterModel(b)); }, true},
        {"unregistered when not loaded", [&] { EXPECT_TRUE(manager.unregisterModel(missing)); }, true},
        {"the owner's names", [&] { manager.namesChanged(); }, true},
    };
    std::vector<std::uint64_t> seen{manager.generation()};
    for (const Case& step : cases)
    {
        SCOPED_TRACE(step.name);
        const std::uint64_t before = manager.generation();
        step.action();
        EXPECT_EQ(manager.generation() != before, step.changes);
        // A number that came back could make a model pointer kept from earlier look current to a
        // caller that compares generations.
        if (step.changes)
            EXPECT_EQ(std::count(seen.begin(), seen.end(), manager.generation()), 0) << "never seen before";
        seen.push_back(manager.generation());
    }

    // Another manager, even one made where another was, starts afresh.
    std::optional<enModelManager> other;
    other.emplace();
    const std::uint64_t first = other->generation();
    // emplace destroys the manager and builds the next in the same storage, so the address cannot
    // tell them apart; the generation must, and so may not restart from a fixed value.
    other.emplace();
    EXPECT_NE(other->generation(), first);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), first), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), other->generation()), 0);
}

TEST_F(ModelManager, HandlesAreReusedAndNamesKeptPerHandle)
{
    const std::uint32_t a = handleOf("a");
    const std::uint32_t b = handleOf("b");
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(manager.getModelName(b), enName("b"));
    EXPECT_EQ(manager.getModelName(0), enName());
    EXPECT_EQ(manager.getModelName(99), enName());
    EXPECT_EQ(manager.getModel(99), nullptr);
    EXPECT_TRUE(manager.unregisterModel(a));
    EXPECT_EQ(manager.getModelName(a), enName());
    // The freed handle 1 is given out again before a new number is used; with 1 and 2 both taken,
    // the next name gets 3.
    EXPECT_EQ(handleOf("c"), a);
    EXPECT_EQ(handleOf("d"), 3u);
}
} // namespace
