/*
 * Checks the tool that lists source files with the headers they include, first on single include
 * lines and then on a folder tree built for each test. The tool looks for "..\Components" relative
 * to the current folder, so the fixture makes a "Work" folder in its temporary root and moves into
 * it. The results are compared both as the returned list and as the log text printed during the
 * scan.
 */
#include "framework/debug/wsDependencyMaker.h"

#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using fileTest::writeAll;
namespace fs = std::filesystem;

// The component sources beside the working folder "Work", as the tool expects them.
class wsDependencyMakerTest : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        // The sources have to lie beside the current folder, not in it, since the tool goes up one
        // level first.
        fs::create_directory(m_root / "Work");
        fs::current_path(m_root / "Work");
        enName("Work"); // the name table's first use logs its allocation: not inside a capture
    }

    static std::vector<std::string> names(const std::vector<enName>& list)
    {
        std::vector<std::string> out;
        // Turns the names into strings, so that a failed comparison prints readable text.
        for (enName name : list)
            out.emplace_back(name.getText());
        return out;
    }
};

TEST(wsDependencyMakerName, IncludeLinesGiveTheHeaderName)
{
    struct Case
    {
        const char* line;
        const char* name;
    };
    // The name is what stands between the last slash or backslash and the last ".h". Angle
    // brackets, a missing closing quote, no ".h" or a slash behind the ".h" give an empty name.
    const Case cases[] = {
        {"#include \"../Engine/enBroker.h\"", "enBroker"},
        {"#include \"..\\Core\\enLog.h\"\r", "enLog"},
        {"#include \"wsFile.h\"", "wsFile"},
        {"#include <windows.h>", ""},
        {"#include \"noExtension\"", ""},
        {"#include \"unclosed.h", ""},
        {"#include \"a.h/b\"", ""},
        {"#include \"Sub/x.hpp\"", "x"}, // the last ".h" of the line, whatever follows it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(wsDependencyMaker::includedName(c.line), c.name);
    }
}

TEST_F(wsDependencyMakerTest, ScansTheComponentsAndReadsTheirIncludes)
{
    // On disk in another case: the folder is found through the path layer.
    writeAll(m_root / "components/Engine/enBroker.cpp", "#include \"enBroker.h\"\r\n"
                                                        "#include \"../Engine/enXmlData.h\"\r\n"
                                                        "#include <windows.h>\r\n"
                                                        "#include \"..\\Core\\enLog.h\"");
    // This file, the header and the one under .svn must all be missing from the three items
    // expected below; app.cpp, directly in the top folder, must be there.
    writeAll(m_root / "components/Engine/Broker.CPP", "#include \"ignored.h\"\n");
    writeAll(m_root / "components/Engine/enXmlData.cpp", "#include \"../Engine/enBroker.h\"\n");
    writeAll(m_root / "components/Engine/enXmlData.h", "#include \"notASource.h\"\n");
    writeAll(m_root / "components/.svn/hidden.cpp", "");
    writeAll(m_root / "components/app.cpp", "int main() {}\n");

    enLogCapture log;
    const std::unique_ptr<DependencyList> list = wsDependencyMaker::make();
    ASSERT_TRUE(list);
    const std::vector<DependencyList::Item>& items = list->items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_STREQ(items[0].name.getText(), "app");
    EXPECT_STREQ(items[1].name.getText(), "enBroker");
    // The path is spelled with "Components" and backslashes, although the folder on disk is
    // "components".
    EXPECT_STREQ(items[1].path.getText(), "..\\Components\\Engine\\enBroker.cpp");
    EXPECT_EQ(names(items[1].dependencies), (std::vector<std::string>{"enXmlData", "enLog"}))
        << "its own header and <windows.h> are left out";
    EXPECT_STREQ(items[2].name.getText(), "enXmlData");
    EXPECT_EQ(names(items[2].dependencies), (std::vector<std::string>{"enBroker"}));
    EXPECT_FALSE(items[1].placed);

    // Each source is logged as name(path), followed by its dependencies, indented by two spaces,
    // in the order of the include lines.
    EXPECT_EQ(log.text(), "app(..\\Components\\app.cpp)\n"
                          "enBroker(..\\Components\\Engine\\enBroker.cpp)\n"
                          "  [enXmlData]\n"
                          "  [enLog]\n"
                          "enXmlData(..\\Components\\Engine\\enXmlData.cpp)\n"
                          "  [enBroker]\n");
}

TEST_F(wsDependencyMakerTest, AMissingFolderGivesAnEmptyListSilently)
{
    enLogCapture log;
    const std::unique_ptr<DependencyList> list = wsDependencyMaker::make();
    // The pointer is set even when nothing was found; an empty result shows in items only.
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->items.empty());
    EXPECT_EQ(log.text(), "");
}

TEST_F(wsDependencyMakerTest, ASourceThatCannotBeOpenedEmptiesTheWholeList)
{
    writeAll(m_root / "Components/a.cpp", "#include \"b.h\"\n");
    // A link to a file that does not exist: the folder listing finds it, but opening it fails.
    fs::create_symlink(m_root / "nowhere.cpp", m_root / "Components/broken.cpp");
    // Comes after broken.cpp in the scan and is missing from the expected log, which shows that
    // the scan ends at the first failure.
    writeAll(m_root / "Components/c.cpp", "");

    enLogCapture log;
    const std::unique_ptr<DependencyList> list = wsDependencyMaker::make();
    ASSERT_TRUE(list);
    // The item for a.cpp was complete and already logged, yet it is dropped with the rest.
    EXPECT_TRUE(list->items.empty());
    EXPECT_EQ(log.text(), "a(..\\Components\\a.cpp)\n"
                          "  [b]\n"
                          "broken(..\\Components\\broken.cpp)\n"
                          "wsDependencyMaker: Can't open file '..\\Components\\broken.cpp'\n");
}

} // namespace
