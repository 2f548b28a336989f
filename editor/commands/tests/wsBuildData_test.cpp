/*
 * Runs the graphics-folder build over a real temporary tree and checks its log, its counters and
 * the names it offers to the loaders. The fixture gives each test a new tree and removes it
 * afterwards; the tests put files and links into it. The loaders read no file: they record the
 * offered name and succeed only for names in a given set, so a test decides which files fail.
 */
#include "editor/commands/wsBuildData.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class wsBuildDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on at the same time out of each other's folders;
        // the removal clears what an earlier run with the same id may have left.
        root = fs::temp_directory_path() / ("korlan-builddata-" + std::to_string(getpid()));
        fs::remove_all(root);
        gx = root / "datagx";
        fs::create_directories(gx);
    }
    void TearDown() override { fs::remove_all(root); }

    void touch(const fs::path& relative)
    {
        fs::create_directories((gx / relative).parent_path());
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the build looks at it.
        std::ofstream(gx / relative) << "x";
    }
    // The game's form of the graphics folder: "\" separators and a trailing one.
    std::string startFolder() const
    {
        std::string text = gx.string() + "/";
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }
    wsBuildData::Loaders loadersOf(const std::set<std::string>& present)
    {
        // The set is captured by value because callers pass temporaries, which are gone when the
        // build runs. One function serves all three kinds, so `offered` mixes models, textures and
        // image banks in call order.
        const auto load = [this, present](enName name) {
            offered.emplace_back(name.getText());
            return present.count(name.getText()) > 0;
        };
        return {load, load, load};
    }

    fs::path root;
    fs::path gx;
    std::vector<std::string> offered;
};

TEST_F(wsBuildDataTest, AnEmptyFolderCountsItselfOnly)
{
    enLogCapture log;
    wsBuildData build(loadersOf({}));
    build.run(startFolder().c_str());
    std::string folder = startFolder();
    // The log shows the start folder without its trailing separator.
    folder.pop_back();
    EXPECT_EQ(log.text(), "BuildData : DIR : " + folder + "\nBuildData : Completed.\n" +
                              "1 dirs, 0 files (0 failed)\n0 models (0 failed)\n0 textures (0 failed)\n" +
                              "0 imagebanks (0 failed)\n");
}

TEST_F(wsBuildDataTest, NoStartFolderIsLogged)
{
    enLogCapture log;
    wsBuildData build(loadersOf({}));
    // An empty and a null folder are treated alike: one line each, and no totals.
    build.run("");
    build.run(nullptr);
    EXPECT_EQ(log.text(), "BuildData : Could not get a start dir\nBuildData : Could not get a start dir\n");
}

TEST_F(wsBuildDataTest, FilesAreOfferedByKindAndCounted)
{
    touch("cars/T1.gxm");
    touch("cars/broken.gxm");
    touch("cars/x.gxm.bak");
    touch("tex/road.gxi");
    touch("a.gxb");
    touch("fonts/f.gxp");
    touch("readme.txt");
    touch(".hidden/skipped.gxm");
    touch(".notes.txt"); // a dot file is still a file
    // A link back to an enclosing folder must not be walked, or the walk would go round without
    // end.
    fs::create_directory_symlink(gx, gx / "cars" / "loop");
    fs::create_directories(root / "outside");
    std::ofstream(root / "outside" / "far.gxm") << "x";
    fs::create_directory_symlink(root / "outside", gx / "out");
    fs::create_directory_symlink(gx / "tex", gx / "texlink"); // inside: walked

    const fs::path before = fs::current_path();
    enLogCapture log;
    // Names are relative to the start folder, in lower case, joined by "\" and without extension:
    // cars/T1.gxm becomes cars\t1. cars\broken is left out so that its loader fails.
    wsBuildData build(loadersOf({"cars\\t1", "tex\\road", "texlink\\road", "a", "fonts\\f"}));
    build.run(startFolder().c_str());
    EXPECT_EQ(fs::current_path(), before) << "the current directory never changes";

    const wsBuildDataCounts& c = build.counts();
    EXPECT_EQ(c.dirs, 5) << log.text(); // datagx, cars, fonts, tex, texlink
    // Three in cars, one each in tex, texlink and fonts, and a.gxb, readme.txt and .notes.txt at
    // the top: 3 + 3 + 3 = 9.
    EXPECT_EQ(c.files, 9) << log.text();
    EXPECT_EQ(c.failedFiles, 4) << "broken.gxm, x.gxm.bak, readme.txt, .notes.txt";
    EXPECT_EQ(c.models, 1);
    EXPECT_EQ(c.failedModels, 1) << "broken.gxm counts here and in failed files";
    EXPECT_EQ(c.textures, 2); // road, and again through the link
    EXPECT_EQ(c.failedTextures, 0);
    // a.gxb and fonts/f.gxp: both extensions count as image banks.
    EXPECT_EQ(c.imageBanks, 2);
    EXPECT_EQ(c.failedImageBanks, 0);
    for (const char* never : {"outside", "far", "skipped", ".bak"})
        EXPECT_EQ(log.text().find(never), std::string::npos) << never;
    EXPECT_NE(log.text().find("BuildData : MODEL : cars\\t1\n"), std::string::npos);
    EXPECT_NE(log.text().find("BuildData : TEXTURE : tex\\road\n"), std::string::npos);
    EXPECT_NE(log.text().find("BuildData : IMAGE BANK : a\n"), std::string::npos);
    EXPECT_NE(log.text().find("5 dirs, 9 files (4 failed)\n"), std::string::npos);
    // A failed model is neither tried again nor offered as another kind.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "cars\\broken"), 1);
}

} // namespace
