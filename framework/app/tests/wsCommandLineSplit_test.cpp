/*
 * Checks how a command line, or an array of ready-made arguments, becomes the entries of an
 * enCommandLine. Two helpers each pass a fresh list through one wsCommandLineSplit call and copy
 * the result into strings, so the tests compare plain vectors. A table covers blanks, quotes and
 * the length limit for lines; further tests cover a null line, host arguments and a list that
 * already holds an entry.
 */
#include "framework/app/wsCommandLineSplit.h"

#include "core/text/enCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Copies the entries in index order, so one vector comparison checks their number, order and text
// together.
std::vector<std::string> arguments(const enCommandLine& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.getCount(); ++i)
        out.emplace_back(list.get(i));
    return out;
}

std::vector<std::string> splitLine(const char* line)
{
    enCommandLine list;
    wsCommandLineSplit::splitLine(line, list);
    return arguments(list);
}

// For an empty vector data() may be null while the count is 0, so the call has to accept that
// pair.
std::vector<std::string> addArguments(std::vector<const char*> argv)
{
    enCommandLine list;
    wsCommandLineSplit::addArguments(static_cast<int>(argv.size()), argv.data(), list);
    return arguments(list);
}

// The two sides of the limit: 254 characters are the longest piece kept, 255 the shortest one
// dropped.
const std::string k254(254, 'x');
const std::string k255(255, 'y');
const std::string k300(300, 'z');

struct LineCase
{
    const char* name;
    // A string rather than a pointer, because some rows are joined at run time and c_str() needs
    // their text to live through the check.
    std::string line;
    std::vector<std::string> expected;
};

} // namespace

TEST(wsCommandLineSplit, LineTable)
{
    const std::vector<LineCase> cases = {
        {"empty", "", {}},
        {"one argument", "-host", {"-host"}},
        {"blanks between", "-client 10.0.0.2 -name Player", {"-client", "10.0.0.2", "-name", "Player"}},
        {"one quoted argument", "\"a b\"", {"a b"}},
        {"quoted last argument", "-loadscene \"My Stage\"", {"-loadscene", "My Stage"}},
        {"quoted argument before another", "-loadscene \"My Stage\" -host", {"-loadscene", "My Stage", "-host"}},
        {"unclosed quote runs to the end", "-loadscene \"My Stage", {"-loadscene", "My Stage"}},
        {"empty quotes", "\"\"", {""}},
        {"runs of blanks and a leading blank", "  -host   -name  P ", {"-host", "-name", "P"}},
        {"a quote inside a piece stays", "a\"b c", {"a\"b", "c"}},
        {"254 characters kept", k254, {k254}},
        {"255 characters dropped", k255, {}},
        {"300 characters between two short ones dropped", "-a " + k300 + " -b", {"-a", "-b"}},
        // The quotes count: 252 characters and two quotes are 254, kept; 253 and two are 255, dropped.
        {"quoted, 254 with its quotes", "\"" + std::string(252, 'q') + "\"", {std::string(252, 'q')}},
        {"quoted, 255 with its quotes", "\"" + std::string(253, 'q') + "\" -b", {"-b"}},
        {"unclosed quote counts its opening quote", "\"" + std::string(254, 'q'), {}},
    };
    for (const LineCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(splitLine(test.line.c_str()), test.expected);
    }
}

TEST(wsCommandLineSplit, NullLineGivesNoArgument)
{
    EXPECT_TRUE(splitLine(nullptr).empty());
}

TEST(wsCommandLineSplit, HostArgumentsPassWholeUnderTheSameLengthRule)
{
    EXPECT_TRUE(addArguments({}).empty());
    EXPECT_EQ(addArguments({"-host"}), std::vector<std::string>{"-host"});
    // The blank in "My Stage" splits nothing here, since each array element is already one
    // argument.
    EXPECT_EQ(addArguments({"-loadscene", "My Stage", "-host"}),
              (std::vector<std::string>{"-loadscene", "My Stage", "-host"}));
    EXPECT_EQ(addArguments({""}), std::vector<std::string>{""});
    EXPECT_EQ(addArguments({"-a", k254.c_str(), k255.c_str(), "-b"}), (std::vector<std::string>{"-a", k254, "-b"}));
    // With a blank it would be quoted in a line: 253 characters become 255.
    const std::string blank253 = std::string(126, 'a') + " " + std::string(126, 'b');
    // 125 + 1 + 126 is 252 characters; the two quotes a line would need make 254, which is still
    // kept.
    const std::string blank252 = std::string(125, 'a') + " " + std::string(126, 'b');
    EXPECT_EQ(addArguments({blank253.c_str(), blank252.c_str()}), std::vector<std::string>{blank252});
}

TEST(wsCommandLineSplit, AppendsToWhatTheListHolds)
{
    enCommandLine list;
    // The entry added first must survive, so splitLine may not clear the list it is given.
    list.add("first");
    wsCommandLineSplit::splitLine("second third", list);
    EXPECT_EQ(arguments(list), (std::vector<std::string>{"first", "second", "third"}));
}
