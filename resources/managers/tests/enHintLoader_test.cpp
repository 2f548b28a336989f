/*
 * Checks hint loading through what it logs. The first fixture writes a hint file whose resources
 * do not exist, so every request leaves its failure text, and the log shows what was asked for and
 * in which order. The second puts a resource manager in the graphics root, writes real images and
 * announces a loaded scene, to see that entity banks and hints load by themselves and stay cached.
 */
#include "resources/managers/enHintLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/graphics/enImage.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enSceneListenerList.h"
#include "platform/win32/DebugOutput.h"
#include "render/frame/wsDxGraphics.h"
#include "resources/managers/enModelManager.h"
#include "resources/managers/enResourceManager.h"
#include "resources/managers/tests/enResourceFixture.h"
#include "resources/images/wsGxiWriter.h"

namespace
{
namespace fs = std::filesystem;

std::string backslashed(std::string text)
{
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

// What a request for a resource that does not exist logs.
std::string missingModel(const std::string& name)
{
    // The source path is logged with the graphics folder's own slashes, the cache path with
    // backslashes only, so just the second is converted.
    const std::string source = enDataFolders::instance().getGxPath() + name + ".gxm";
    return "Cached model out of date, missing or invalid format. Reading GXM: [" + source +
           "]\nMaking dx model for moModel named : [" + name + "]\nCan't load GXM [" + source +
           "]\nCannot load cached model: [" + backslashed(enDataFolders::instance().getGxPath()) + name + ".dx]\n";
}
// Only the cache line is expected: with no ".gxi" either, convertGxi returns before it logs
// anything.
std::string missingTexture(const std::string& name)
{
    return "Cannot load cached texture: [" + std::string(enDataFolders::instance().getGxPath()) + name + ".dxt]\n";
}
std::string missingBank(const std::string& name)
{
    return "Cannot load cached image bank: [" + backslashed(enDataFolders::instance().getGxPath()) + name +
           ".dxb]\n";
}
std::string noBrackets(int line)
{
    return "Parse error at line number " + std::to_string(line) + " in .hnt file - no [] around resource name?\n";
}
// In the cases below this is followed by a model request: a line with an unknown type word still
// asks for its name as a model.
std::string unknownType(int line)
{
    return "Parse error at line number " + std::to_string(line) + " in .hnt file - resource type not recognised\n";
}

class HintFiles : public resourceTest::ResourceFolder
{
protected:
    void SetUp() override
    {
        ResourceFolder::SetUp();
        resources.models().sources() = fakes.make();
    }

    // The capture starts after the file is written, so the returned text holds only what loading
    // logs. Each call overwrites the same hint file.
    std::string loadHints(const std::string& text)
    {
        writeFile("DataScene/Test.hnt", text);
        enLogCapture log;
        win32::DebugOutputRecorder packerReports;
        enHintLoader(resources).loadSceneHints(enName("DataScene/Test.xml"));
        return log.text();
    }

    // Declared before resources and so destroyed after it: the manager is gone before the fakes
    // its sources were made from.
    resourceTest::FakeSources fakes;
    enResourceManager resources;
};

TEST_F(HintFiles, EachLineRequestsItsResource)
{
    // The length cases sit on either side of the limit: "model [" is 7 characters and "]" is 1, so
    // 246 letters make 254, which fits, and 247 make 255, which stops the loading. Lines before
    // the long one are still requested, those after it are not.
    const struct
    {
        const char* name;
        std::string text;
        std::string log;
    } cases[] = {
        {"type words in any case", "Model [a]\nMODEL [b]\r\nmodel[c]\n",
         missingModel("a") + missingModel("b") + missingModel("c")},
        {"names are normalised", "model [Cars/Rally1.GXM]\n", missingModel("cars\\rally1")},
        {"two names", "model [a][b]\nmodel [c]\n", noBrackets(1) + missingModel("c")},
        {"text after the name", "model [a] b\n", noBrackets(1)},
        {"no type word piece", "[a]\n", noBrackets(1)},
        {"doubled bracket", "model [a]]\n", missingModel("a")},
        {"blank line", "model [a]\n\nmodel [b]\n", missingModel("a") + noBrackets(2) + missingModel("b")},
        {"unknown type word", "sound [x]\n", unknownType(1) + missingModel("x")},
        {"blanks only before the name", " \t[x]\n", unknownType(1) + missingModel("x")},
        {"textures, full size and banks", "texture [t]\nfstexture [u]\nimage [p]\nimagebank [q]\n",
         missingTexture("t") + missingTexture("u") + missingBank("p") + missingBank("q")},
        {"last line without line feed", "model [a]\nmodel [b]", missingModel("a") + missingModel("b")},
        {"line of 254 characters", "model [" + std::string(246, 'k') + "]\n", missingModel(std::string(246, 'k'))},
        {"third line of 300 characters", "model [a]\nmodel [b]\nmodel [" + std::string(292, 'k') + "]\nmodel [d]\n",
         missingModel("a") + missingModel("b") + "Line 3 too long in hint file - aborting HINT loading\n"},
        {"line of 255 characters", "model [" + std::string(247, 'k') + "]\n",
         "Line 1 too long in hint file - aborting HINT loading\n"},
        // The last line is held to the same length, line feed or not.
        {"last line of 254 characters without line feed", "model [a]\nmodel [" + std::string(246, 'k') + "]",
         missingModel("a") + missingModel(std::string(246, 'k'))},
        {"last line of 255 characters without line feed", "model [a]\nmodel [" + std::string(247, 'k') + "]",
         missingModel("a") + "Line 2 too long in hint file - aborting HINT loading\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The name a comes up in many cases; if its handle were kept, a later case could meet the
        // earlier attempt and log less than it expects.
        resources.forgetAll(); // every case asks anew
        // Comparing the whole log makes an extra request, a missing one or a changed order fail
        // the case.
        EXPECT_EQ(loadHints(c.text), c.log);
    }
}

TEST_F(HintFiles, HintFileLiesBesideTheSceneFile)
{
    std::string path;
    ASSERT_TRUE(enHintLoader::hintFileName("DataScene/Test.xml", path));
    EXPECT_EQ(path, std::string(enDataFolders::instance().getRootPath()) + "DataScene\\Test.hnt");
    // What follows the last ".xml" is dropped with it, so ".old" disappears, while the ".xml" in
    // the folder name stays.
    ASSERT_TRUE(enHintLoader::hintFileName("a.xml/b.xml.old", path));
    EXPECT_EQ(path, std::string(enDataFolders::instance().getRootPath()) + "a.xml\\b.hnt") << "the last .xml";
    // The extension is matched by case, so a scene ending in ".XML" gets no hint file name.
    EXPECT_FALSE(enHintLoader::hintFileName("DataScene/Test.XML", path));

    enLogCapture log;
    enHintLoader(resources).loadSceneHints(enName("DataScene/None.xml"));
    EXPECT_EQ(log.text(), "") << "a scene without hints is normal";
    // The log is not cleared in between: it was empty so far, so the refusal must be its only
    // line.
    enHintLoader(resources).loadSceneHints(enName("../Test.xml"));
    EXPECT_EQ(log.text(), "enHintLoader: refused scene name [../Test.xml]\n");
}

// The root's resource manager, as the program installs it.
class ScenePreloading : public resourceTest::ResourceFolder
{
protected:
    void SetUp() override
    {
        ResourceFolder::SetUp();
        // installMaker returns the maker it replaces, so it is fetched here, before installInRoot
        // sets another, and TearDown can put it back.
        previous = wsDxResources::installMaker(nullptr);
        enResourceManager::installInRoot();
        // installInRoot fills only a root that holds no manager; remaking also replaces one left
        // from before, so each test starts with empty caches.
        root().remakeResources();
    }
    void TearDown() override
    {
        // Entities go while the test's manager is still in place. The old maker must be back
        // before the remake, or the root would get another manager of this class.
        enEntityManager::instance().clear();
        wsDxResources::installMaker(previous);
        root().remakeResources();
        ResourceFolder::TearDown();
    }

    // The folder is made under m_root but the image is written by a relative path, so the working
    // directory must be m_root. Only the ".gxp" source is written; the ".dxb" cache has to come
    // from loading it.
    void writeBank(const std::string& name)
    {
        fs::create_directories(m_root / "datagx");
        const std::string path = "datagx/" + name + ".gxp";
        ASSERT_TRUE(wsGxiWriter().write(path.c_str(), enImage(8, 8)));
    }

    wsDxResources::Maker previous;
};

TEST_F(ScenePreloading, SceneBanksAndHintsLoadWhenTheSceneIsLoaded)
{
    writeBank("font");
    writeBank("hinted");
    {
        // Both sides are powers of two, as convertGxi demands. The datagx folder exists already,
        // made by writeBank above.
        enImage texture(4, 4);
        ASSERT_TRUE(wsGxiWriter().write("datagx/hintedtexture.gxi", texture));
    }
    // The texture stands before the bank, so the order of the log lines shows whether the file's
    // order is kept.
    writeFile("DataScene/Test.hnt", "texture [hintedtexture]\nimage [hinted]\n");
    // The label is handed to nothing here; the preload has to find it through the entity manager,
    // which TearDown clears.
    auto* label = new enEntity();
    label->set2d(std::make_unique<en2d>());
    label->get2d()->setRunImageBank(enName("font"));
    label->get2d()->appendCode(0);
    label->get2d()->setRunImageBank(enName()); // a run without a bank asks for nothing
    label->get2d()->appendCode(1);

    enLogCapture log;
    win32::DebugOutputRecorder packerReports;
    // Nothing here calls the resource manager: this notice alone has to start both the entity
    // preload and the hint file.
    enSceneListenerList::instance().notifyLoaded(enName("DataScene/Test.xml"));
    const std::string text = log.text();
    const std::string gx = backslashed(enDataFolders::instance().getGxPath());
    const std::size_t font = text.find("Loaded cached image bank: [" + gx + "font.dxb]");
    const std::size_t texture = text.find("Loaded cached DX texture: [hintedtexture]");
    const std::size_t hinted = text.find("Loaded cached image bank: [" + gx + "hinted.dxb]");
    // npos is the largest value, so a missing last line would pass the order checks below; each
    // position is therefore asserted first.
    ASSERT_NE(font, std::string::npos) << text;
    ASSERT_NE(texture, std::string::npos) << text;
    ASSERT_NE(hinted, std::string::npos) << text;
    EXPECT_LT(font, texture) << "the entities first, then the hint file in its order";
    EXPECT_LT(texture, hinted);
    EXPECT_EQ(text.find("Null"), std::string::npos) << text;

    // Cleared so that the last check sees only the second request, which must find the bank
    // without reading a file again.
    log.clear();
    auto* resources = enResourceManager::instance();
    ASSERT_NE(resources, nullptr);
    EXPECT_NE(resources->getImageBank(enName("hinted")), nullptr);
    EXPECT_EQ(log.text(), "") << "found in the cache at the first frame";
}
} // namespace
