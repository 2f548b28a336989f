/*
 * Tests how enResourceManager turns resource names into handles, keys and loaded objects, mostly
 * with fake model sources in a temporary resource folder. The tests follow a name from
 * registration through loading to release, forgetting and flush, and check which of handle, name
 * and object survives each step. Names of models, textures and image banks meet in one map, so
 * several tests check what one kind does to another. The last two tests work on the manager held
 * by the graphics root instead, and swap the installed maker for that, so they put the earlier
 * maker back before they end.
 */
#include "resources/managers/enResourceManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "render/buffers/wsDxTexture.h"
#include "resources/managers/enModelManager.h"
#include "resources/managers/enTextureManager.h"
#include "resources/managers/tests/enResourceFixture.h"

namespace
{
// Fixture with a manager of its own for each test, so handles and the texture prefix do not carry
// over from one test to the next.
class ResourceManager : public resourceTest::ResourceFolder
{
protected:
    // The base folder is set up first. The fake sources go in before a test asks for a model, so
    // model loads run through the fakes, whose read counters the tests compare.
    void SetUp() override
    {
        ResourceFolder::SetUp();
        manager.models().sources() = fakes.make();
    }

    // A released or unknown handle may give a name without text. The null becomes an empty string
    // here because building a std::string from a null pointer is undefined.
    std::string keyOf(std::uint32_t textureHandle) const
    {
        const char* text = manager.getTextureName(textureHandle).getText();
        return text ? text : "";
    }

    resourceTest::FakeSources fakes;
    enResourceManager manager;
};

// Case, slash direction, extension and the path up to the graphics folder must not matter: four
// spellings of one texture lead to one handle. The second argument also differs between calls
// without splitting the key.
TEST_F(ResourceManager, TextureNamesAreNormalisedIntoOneKey)
{
    const std::uint32_t handle = manager.getTextureHandle(enName("Folder/Sub/Name.GXI"), true);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(manager.getTextureHandle(enName("folder\\sub\\name"), false), handle);
    EXPECT_EQ(keyOf(handle), "folder\\sub\\name");
    const std::string inGx = std::string("C:\\Game\\DataGX\\folder\\sub\\name.gxi");
    EXPECT_EQ(manager.getTextureHandle(enName(inGx.c_str()), true), handle);
}

TEST_F(ResourceManager, WithThePrefixSetTexturesKeyByTheResourcesFolder)
{
    // The prefix is the model name cut after its last backslash, so "cars\rally1" gives "cars\".
    manager.setTexturePrefix(enName("cars\\rally1"));
    ASSERT_TRUE(manager.prefixMode());
    EXPECT_STREQ(manager.texturePrefix().getText(), "cars\\");
    // In prefix mode the texture's own folders are dropped and the prefix is put in front:
    // "a\b\wheel.gxi" becomes "wheel" and then "cars\wheel", which the bare name "wheel" reaches
    // too.
    const std::uint32_t wheel = manager.getTextureHandle(enName("a\\b\\wheel.gxi"), true);
    EXPECT_EQ(manager.getTextureHandle(enName("wheel"), true), wheel);
    EXPECT_EQ(keyOf(wheel), "cars\\wheel");
    // A colon ends the dropped part just as a slash does.
    EXPECT_EQ(keyOf(manager.getTextureHandle(enName("x:paint.gxi"), true)), "cars\\paint");

    manager.setTexturePrefix(enName("tree")); // straight in the graphics folder
    // "tree" has no folder, so nothing is put in front, yet the mode is still on and "textures/"
    // is dropped. After the clear below, the same name keeps its folder.
    EXPECT_EQ(keyOf(manager.getTextureHandle(enName("textures/bark.gxi"), true)), "bark");

    manager.clearTexturePrefix();
    EXPECT_EQ(keyOf(manager.getTextureHandle(enName("textures/bark.gxi"), true)), "textures\\bark");
}

// A plain lookup must leave the prefix as it found it. The same text gives two keys while the mode
// is on, and the plain one keeps its handle once the mode is off.
TEST_F(ResourceManager, APlainTextureNameIgnoresThePrefixAndKeepsItsMode)
{
    manager.setTexturePrefix(enName("cars\\rally1"));
    const std::uint32_t water = manager.getPlainTextureHandle(enName("misc/water/watersurface3"));
    EXPECT_EQ(keyOf(water), "misc\\water\\watersurface3");
    EXPECT_TRUE(manager.prefixMode());
    EXPECT_EQ(keyOf(manager.getTextureHandle(enName("misc/water/watersurface3"), true)), "cars\\watersurface3");

    manager.clearTexturePrefix();
    EXPECT_EQ(manager.getPlainTextureHandle(enName("misc/water/watersurface3")), water);
    EXPECT_FALSE(manager.prefixMode());
}

// Textures asked for after a model load are keyed by that model's folder, so getModel has a
// lasting effect on later getTextureHandle calls.
TEST_F(ResourceManager, LoadingAModelSetsItsTexturePrefix)
{
    writeFile("datagx/cars/rally1.gxm", "source");
    ASSERT_NE(manager.getModel(enName("cars\\rally1")), nullptr);
    EXPECT_TRUE(manager.prefixMode());
    EXPECT_STREQ(manager.texturePrefix().getText(), "cars\\");
}

// Model names are not normalised: "Cars\A" and "cars\a" are two models. Texture names are, so a
// texture can only collide with the lower-case one.
TEST_F(ResourceManager, ModelNamesAreKeysAsPassedAndTheFirstKindOwnsAName)
{
    const std::uint32_t upper = manager.getModelHandle(enName("Cars\\A"));
    const std::uint32_t lower = manager.getModelHandle(enName("cars\\a"));
    EXPECT_NE(upper, lower);
    EXPECT_EQ(manager.getModelHandle(enName("Cars\\A")), upper);
    EXPECT_EQ(manager.getModelName(lower), enName("cars\\a"));

    // The texture cars\a normalises to the model's key: it gets the model's handle.
    EXPECT_EQ(manager.getTextureHandle(enName("Cars/A.gxi"), true), lower);
}

// A name that climbs out of the folder with ".." is refused before a source is read, which the
// zero read counters show. The model comes back null, while the texture lookup still gives a
// drawable object.
TEST_F(ResourceManager, AnUnsafeNameOpensNothing)
{
    enLogCapture log;
    EXPECT_EQ(manager.getModel(enName("..\\x")), nullptr);
    wsDxTexture* texture = manager.getTexture(manager.getTextureHandle(enName("..\\y.gxi"), true));
    ASSERT_NE(texture, nullptr); // the green stand-in
    EXPECT_EQ(log.text(), "enModelManager: refused model name [..\\x]\nenTextureManager: refused texture name [..\\y]\n");
    EXPECT_EQ(fakes.reads + fakes.cacheReads, 0);
}

// The failed load is remembered. The counters are noted after the first attempt and must not move
// in the second, otherwise a missing model would cost file reads each time it is asked for.
TEST_F(ResourceManager, AMissingModelStaysMissingWithoutASecondAttempt)
{
    EXPECT_EQ(manager.getModel(enName("nowhere")), nullptr);
    const int reads = fakes.reads + fakes.cacheReads;
    EXPECT_EQ(manager.getModel(enName("nowhere")), nullptr);
    EXPECT_EQ(fakes.reads + fakes.cacheReads, reads);
}

// Forgetting and releasing are opposites here. Forgetting drops the name's way to its handle but
// leaves the entry, so the old handle still answers with its name. Releasing empties the entry,
// and its number is then given out again.
TEST_F(ResourceManager, ForgettingGivesNewHandlesAndReleasingFreesTheName)
{
    const std::uint32_t before = manager.getModelHandle(enName("tree"));
    manager.forgetAll();
    const std::uint32_t after = manager.getModelHandle(enName("tree"));
    EXPECT_NE(after, before);
    EXPECT_EQ(manager.getModelName(before), enName("tree")); // the old entry is still there

    manager.releaseModel(after);
    EXPECT_EQ(manager.getModelName(after), enName());
    EXPECT_EQ(manager.getModelHandle(enName("tree")), after); // registered again, handle reused

    const std::uint32_t texture = manager.getTextureHandle(enName("bark"), true);
    manager.releaseTexture(texture);
    EXPECT_EQ(manager.getTextureName(texture), enName());

    const std::uint32_t bank = manager.getImageBankHandle(enName("fonts\\small"));
    ASSERT_EQ(manager.getImageBankName(bank), enName("fonts\\small"));
    manager.releaseImageBank(bank);
    EXPECT_EQ(manager.getImageBankName(bank), enName());
    EXPECT_EQ(manager.getImageBankHandle(enName("fonts\\small")), bank) << "registered again, handle reused";
}

// The generation tells holders of a looked-up model when to look again. It may stay the same only
// when no model name can have changed its meaning.
TEST_F(ResourceManager, TheModelGenerationChangesWhenANameMayLeadToAnotherModel)
{
    std::uint32_t texture = 0;
    struct Case
    {
        const char* name;
        std::function<void()> action;
        bool changes;
    };
    // The cases run in order on one manager and build on each other: the second needs the name
    // from the first, and the fourth releases the handle that the third stored in texture.
    const Case cases[] = {
        {"a model's name registered", [&] { manager.getModelHandle(enName("cars\\a")); }, true},
        {"the name asked again", [&] { manager.getModelHandle(enName("cars\\a")); }, false},
        {"a texture registered", [&] { texture = manager.getTextureHandle(enName("bark"), true); }, false},
        // Names of all kinds share one map: a model may have taken the name.
        {"the texture released", [&] { manager.releaseTexture(texture); }, true},
        {"every name forgotten", [&] { manager.forgetAll(); }, true},
        {"the model released", [&] { manager.releaseModel(manager.getModelHandle(enName("cars\\a"))); }, true},
    };
    for (const Case& step : cases)
    {
        SCOPED_TRACE(step.name);
        const std::uint64_t before = manager.modelGeneration();
        step.action();
        EXPECT_EQ(manager.modelGeneration() != before, step.changes);
    }
    // A manager that counts must be distinguishable from one that reports kUncountedModels.
    EXPECT_NE(manager.modelGeneration(), wsDxResources::kUncountedModels);
}

// Guards against a remembered name outliving its handle. After "tree" is released its number goes
// to "bush"; if "tree" still led to that number, asking for it would return the bush model.
TEST_F(ResourceManager, ANameAskedAgainAfterItsReleaseIsNotGivenTheHandleAnotherNameTook)
{
    writeFile("datagx/tree.gxm", "tree");
    writeFile("datagx/bush.gxm", "bush");
    const std::uint32_t tree = manager.getModelHandle(enName("tree"));
    ASSERT_NE(manager.getModel(enName("tree")), nullptr);
    manager.releaseModel(tree);
    const std::uint32_t bush = manager.getModelHandle(enName("bush"));
    ASSERT_EQ(bush, tree) << "the freed handle is given out again";
    const std::uint32_t treeAgain = manager.getModelHandle(enName("tree"));
    EXPECT_NE(treeAgain, bush);
    EXPECT_EQ(manager.getModelName(treeAgain), enName("tree"));
    EXPECT_NE(manager.getModel(enName("tree")), manager.getModel(enName("bush")));

    // Forgotten names are asked of the managers again, each once.
    manager.forgetAll();
    const std::uint32_t bushAfter = manager.getModelHandle(enName("bush"));
    EXPECT_NE(bushAfter, bush);
    EXPECT_EQ(manager.getModelHandle(enName("bush")), bushAfter);
}

// The animation belongs to the model and is handed out as a plain pointer, so it lives no longer
// than the model. Null covers both a model without frames and a model that cannot be loaded.
TEST_F(ResourceManager, AModelsAnimationFramesComeWithTheModel)
{
    writeFile("datagx/flag.gxm", "source");
    wsDxModel* model = manager.getModel(enName("flag"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(manager.getModelAnimation(enName("flag")), nullptr) << "no frames";
    model->animation = std::make_unique<wsDxAnimation>();
    EXPECT_EQ(manager.getModelAnimation(enName("flag")), model->animation.get());
    EXPECT_EQ(manager.getModelAnimation(enName("nowhere")), nullptr);
}

TEST_F(ResourceManager, APinnedModelIsNotReleased)
{
    writeFile("datagx/tree.gxm", "source");
    const std::uint32_t handle = manager.getModelHandle(enName("tree"));
    wsDxModel* model = manager.getModelByHandle(handle);
    ASSERT_NE(model, nullptr);
    // By name as the renderer's model instances pin, then by handle.
    wsDxResources& renderSide = manager;
    // Filled by the pin by name and read by the matching unpin, which is why both lambdas capture
    // it by reference.
    std::uint32_t pin = 0;
    const std::function<void()> pins[] = {[&] { pin = renderSide.pinModel(enName("tree")); },
                                          [&] { manager.pinModel(handle); }};
    const std::function<void()> unpins[] = {[&] { renderSide.unpinModel(pin); },
                                            [&] { manager.unpinModel(handle); }};
    // The way by name has to come first. Each round ends with the names forgotten, and "tree"
    // asked for again would be registered under a new handle, so the pin would miss the model
    // under test. The second way needs only the handle.
    for (int way = 0; way < 2; ++way)
    {
        SCOPED_TRACE(way);
        pins[way]();
        enLogCapture log;
        manager.releaseModel(handle);
        manager.forgetAll(); // the names go; the pin still finds its model
        EXPECT_EQ(manager.getModelByHandle(handle), model);
        EXPECT_EQ(log.text(), "enModelManager: model [tree] is in use - not released\n");
        unpins[way]();
    }
    manager.releaseModel(handle);
    EXPECT_EQ(manager.getModelName(handle), enName()) << "released once every pin is out";
}

TEST_F(ResourceManager, FlushDropsDeviceDataAndKeepsEverythingElse)
{
    writeFile("datagx/tree.gxm", "source");
    // The cast relies on the fake sources making FakeModel objects; it is needed to ask about the
    // draw tree.
    auto* model = static_cast<resourceTest::FakeModel*>(manager.getModel(enName("tree")));
    ASSERT_NE(model, nullptr);
    const std::uint32_t handle = manager.getTextureHandle(enName("nothing"), true);
    wsDxTexture* texture = manager.getTexture(handle);
    // Only device data goes: the model and texture objects stay at their addresses, so pointers
    // held by callers remain valid. The texture gets its device side back from the getTexture call
    // below, not from the flush.
    manager.flush();
    EXPECT_FALSE(model->hasDrawTree());
    EXPECT_EQ(texture->deviceTexture(), nullptr);
    EXPECT_EQ(manager.getModel(enName("tree")), model);
    EXPECT_EQ(manager.getTexture(handle), texture);
    EXPECT_NE(texture->deviceTexture(), nullptr);
}

TEST_F(ResourceManager, TheRootsManagerIsFoundThroughTheRootAndKeepsHandlesAcrossARestart)
{
    // With no maker installed a remade root has no manager, so instance() must be null. The old
    // maker is kept for the end of the test.
    const wsDxResources::Maker previous = wsDxResources::installMaker(nullptr);
    root().remakeResources();
    EXPECT_EQ(enResourceManager::instance(), nullptr);

    enResourceManager::installInRoot();
    root().remakeResources();
    enResourceManager* rootManager = enResourceManager::instance();
    ASSERT_NE(rootManager, nullptr);
    EXPECT_EQ(rootManager, root().resources());

    const std::uint32_t handle = rootManager->getTextureHandle(enName("nothing"), true);
    wsDxTexture* texture = rootManager->getTexture(handle);
    ASSERT_NE(texture->deviceTexture(), nullptr);
    // Shutdown and init stand for a device restart. The root keeps the same manager across it, so
    // handles and texture pointers taken before still hold, with the device texture made anew.
    root().shutdown();
    EXPECT_EQ(texture->deviceTexture(), nullptr); // flushed with the device
    root().makeFramework(false);
    ASSERT_TRUE(root().init(&window));
    EXPECT_EQ(enResourceManager::instance(), rootManager);
    EXPECT_EQ(rootManager->getTextureHandle(enName("nothing"), true), handle);
    EXPECT_EQ(rootManager->getTexture(handle), texture);
    EXPECT_NE(texture->deviceTexture(), nullptr);

    // The maker is shared by the whole process. Restoring it and remaking the root gives later
    // tests the set-up they expect.
    wsDxResources::installMaker(previous);
    root().remakeResources();
}
} // namespace

namespace
{
// A root made before the maker is installed, as a model compile before the
// game's set-up makes it, holds no manager; installing gives it one, and an
// install over a manager keeps that manager and its handles.
TEST_F(ResourceManager, InstallingAfterTheRootWasMadeGivesTheRootAManager)
{
    const wsDxResources::Maker previous = wsDxResources::installMaker(nullptr);
    root().remakeResources();
    // The root must already exist here, since the case under test is an install that finds a root
    // without a manager.
    ASSERT_EQ(wsDxGraphics::existing(), &root());
    ASSERT_EQ(enResourceManager::instance(), nullptr);

    enResourceManager::installInRoot();
    enResourceManager* const made = enResourceManager::instance();
    ASSERT_NE(made, nullptr) << "the root still holds the stand-in";
    const std::uint32_t handle = made->getTextureHandle(enName("kept"), true);

    // A second install must not replace the manager, or handles already given out would lose their
    // meaning.
    enResourceManager::installInRoot();
    EXPECT_EQ(enResourceManager::instance(), made);
    EXPECT_EQ(made->getTextureHandle(enName("kept"), true), handle);

    wsDxResources::installMaker(previous);
    root().remakeResources();
}
} // namespace
