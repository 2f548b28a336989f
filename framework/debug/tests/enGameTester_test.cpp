/*
 * Runs the game tester on a small broker and checks only what it logs. A good run dumps a copy of
 * the entries as they look after being written out and read back, and a failed run logs one
 * message that tells which half went wrong. Reading a parameter set back needs its class in the
 * shared enXmlDataList, so the fixture registers enTestParams there and empties the list
 * afterwards.
 */
#include "framework/debug/enGameTester.h"

#include "core/broker/enBroker.h"
#include "core/broker/enXmlDataList.h"
#include "core/tests/enLogCapture.h"
#include "core/broker/tests/enTestParams.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The dump's lines that list entries, without the header's own parts.
std::vector<std::string> entryLines(const std::string& dump)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < dump.size())
    {
        // A last line without a line feed gives npos; substr then cuts the count to what is left,
        // and start moves to the end of the dump to stop the loop.
        const std::size_t end = dump.find('\n', start);
        const std::string line = dump.substr(start, end - start);
        if (line.find("[Rev=") != std::string::npos)
            lines.push_back(line);
        start = end == std::string::npos ? dump.size() : end + 1;
    }
    return lines;
}

class enGameTesterTest : public ::testing::Test
{
protected:
    // The list is shared by the whole process, so what is added here has to be taken out in the
    // destructor.
    enGameTesterTest() { enXmlDataList::instance().add(std::make_unique<enTestParams>()); }
    ~enGameTesterTest() override { enXmlDataList::instance().clear(); }

    enBroker broker;
};

TEST_F(enGameTesterTest, DumpsACopyOfEveryNonEmptyEntryUnderTheTestFile)
{
    broker.setInt(enName("Tester/Laps"), 3);
    broker.setOptionsFlag(enName("Tester/Laps"), true);
    broker.setSaveFile(enName("Tester/Laps"), enName("options"));
    broker.setBool(enName("Tester/Menues"), true);
    broker.setStringText("Tester/Scene", "Frontend");
    broker.setXmlData(enName("Tester/Params"), std::make_unique<enTestParams>());
    // Reads a name that was never set. It must not appear in the dump, hence four lines from five
    // names.
    broker.getFloat(enName("Tester/Empty"));

    enLogCapture log;
    enGameTester::run(broker);
    const std::vector<std::string> lines = entryLines(log.text());
    ASSERT_EQ(lines.size(), 4u) << log.text();
    // The dump is expected in the order in which the entries were set.
    const char* names[] = {"Tester/Laps", "Tester/Menues", "Tester/Scene", "Tester/Params"};
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE(lines[i]);
        // Holds for Tester/Laps too, although its entry in the running broker names "options" as
        // its save file.
        EXPECT_NE(lines[i].find("[SaveFile=TestFile] "), std::string::npos);
        EXPECT_NE(lines[i].find(names[i]), std::string::npos);
        EXPECT_NE(lines[i].find("[ID=GLOBAL]"), std::string::npos) << "read as a file is: level 0";
    }
    EXPECT_NE(lines[0].find("[Save: S=T, O=T, PS=F]"), std::string::npos) << "the flags travel";
    EXPECT_NE(lines[0].find("= 3"), std::string::npos);
    EXPECT_NE(lines[2].find("= \"Frontend\""), std::string::npos);
    EXPECT_NE(log.text().find("NUM BROKER ENTRIES: TOTAL   [4]"), std::string::npos);

    EXPECT_EQ(broker.getSaveFile(enName("Tester/Laps")), enName("options")) << "the running broker is untouched";
}

TEST_F(enGameTesterTest, FailuresAreLogged)
{
    // An XmlData entry without a parameter set cannot be written: no "Broker" section.
    broker.setXmlData(enName("Tester/NoParams"), nullptr);
    {
        // The inner block ends this capture before the second one starts, so each sees the
        // messages of one run only.
        enLogCapture log;
        enGameTester::run(broker);
        EXPECT_EQ(log.text(), "enGameTester: Can't find 'Broker'\n");
    }

    // A parameter set whose class is not registered cannot be read back.
    broker.setXmlData(enName("Tester/NoParams"), std::make_unique<enOtherTestParams>());
    // The null set was replaced under the same name, so writing now gets through and the failure
    // moves to the reading half.
    enLogCapture log;
    enGameTester::run(broker);
    EXPECT_EQ(log.text(), "enGameTester: Can't make broker\n");
}

} // namespace
