/*
 * Compares the text that a broker's dump sends to the log with the layout expected of it. Each
 * test fills a broker of its own, then puts a log capture in place, so that the text holds just
 * what is written from there on, and joins the captured pieces for the comparison. The dump runs
 * from a size header through the entries and their counts by level to the list of save files.
 * Sizes are read from the broker rather than written out, so the tests don't depend on how many
 * entries it holds.
 */
#include "core/enBroker.h"

#include "core/tests/enLogCapture.h"
#include "core/tests/enTestParams.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The empty line takes the block's indentation too.
constexpr const char* kCounts = "  \n"
                                "  NUM BROKER ENTRIES: GLOBAL [%d]\n"
                                "  NUM BROKER ENTRIES: SCENE  [%d]\n"
                                "  NUM BROKER ENTRIES: USER    [%d]\n"
                                "  ------------------------------------\n"
                                "  NUM BROKER ENTRIES: TOTAL   [%d]\n";

// Fills in the counts block; the total is the sum of the three levels, so a caller can't pass one
// that disagrees.
std::string counts(int global, int scene, int user)
{
    char text[512];
    std::snprintf(text, sizeof text, kCounts, global, scene, user, global + scene + user);
    return text;
}

// The entry without a value may add to the size in the header, but it gets no line and counts
// towards no level.
TEST(enBrokerDump, AnEmptyBrokerDumpsItsHeaderAndZeroCounts)
{
    enBroker broker;
    broker.getInt(enName("DumpTest/NeverSet")); // an empty entry is not listed
    enLogCapture log;
    broker.dump();
    const std::string size = std::to_string(broker.getEntryCount());
    EXPECT_EQ(log.text(), "enBroker(Size " + size + " Capacity " + size + ")\n{\n" + counts(0, 0, 0) +
                              "}\nenBroker FilenamesList Num entries =0\n{\n}\n");
}

// Entries are expected in the order they were first set, with names padded to 20 columns. One
// entry has its marks changed, one has a numeric level, and the other nine keep the scene level,
// which gives counts(1, 9, 1).
TEST(enBrokerDump, EachEntryShowsItsMarksAndItsValueByType)
{
    enBroker broker;
    const enName flagged("DumpTest/Flagged");
    broker.setBool(flagged, true);
    // Level 0 is shown as GLOBAL and an untouched level as SCENE; another number, such as the 12
    // below, is shown as itself.
    broker.setLevel(flagged, 0);
    broker.setRevision(flagged, 3);
    broker.setSaveFlag(flagged, true);
    broker.setPlayerStateFlag(flagged, true);
    broker.setSaveFile(flagged, enName("Game"));
    // The nearest float to 1.255 lies just below it, so two decimals give 1.25 and not 1.26.
    broker.setFloat(enName("DumpTest/Float"), 1.255f);
    const enName user("DumpTest/User");
    broker.setInt(user, -4);
    broker.setLevel(user, 12);
    geF44m matrix;
    // Just one element is set, the first of the fourth printed group; the expected zeros rely on a
    // new matrix being all zero.
    matrix.m[3][0] = 5.5f;
    broker.setMatrix(enName("DumpTest/Matrix"), matrix);
    broker.setString(enName("DumpTest/String"), enName("Jo"));
    broker.setVector4(enName("DumpTest/V4"), geF4v(1, 2, 3, 4));
    broker.setVector3(enName("DumpTest/V3"), geF3v(1, 2, 3));
    broker.setVector2(enName("DumpTest/V2"), geF2v{1, 2});
    broker.setMarkerListName(enName("DumpTest/Markers"), enName("Route"));
    broker.setStringList(enName("DumpTest/List"), enStringList{enString("a"), enString("b")});
    broker.setXmlFilename(enName("DumpTest/File"), enName("x.xml"));
    broker.addSaveFile(enName("Game"));
    broker.addSaveFile(enName("options"));

    enLogCapture log;
    broker.dump();
    // The marks of an entry that was set once and left alone. The string list can't share them, as
    // its single set already shows revision 1.
    const std::string scene = "  [Rev=0] [ID=SCENE ] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] ";
    const std::string expected =
        "enBroker(Size " + std::to_string(broker.getEntryCount()) + " Capacity " +
        std::to_string(broker.getEntryCount()) + ")\n{\n" +
        "  [Rev=3] [ID=GLOBAL] [Save: S=T, O=F, PS=T] [SaveFile=Game] DumpTest/Flagged     (Bool)      = True\n" +
        scene + "DumpTest/Float       (Float)     = 1.25\n" +
        "  [Rev=0] [ID=     12] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/User        (Int)       = -4\n" +
        scene + "DumpTest/Matrix      (Matrix)    = [0.00 0.00 0.00 0.00] [0.00 0.00 0.00 0.00] "
                "[0.00 0.00 0.00 0.00] [5.50 0.00 0.00 0.00]\n" +
        scene + "DumpTest/String      (String)    = \"Jo\"\n" +
        scene + "DumpTest/V4          (nuVector4) = 1.00,2.00,3.00,4.00\n" +
        scene + "DumpTest/V3          (nuVector3) = 1.00,2.00,3.00\n" +
        scene + "DumpTest/V2          (nuVector2) = 1.00,2.00\n" +
        scene + "DumpTest/Markers     (MarkerListName)    = \"Route\"\n" +
        "  [Rev=1] [ID=SCENE ] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/List        (StringList)\n"
        "  {\n    \"a\"\n    \"b\"\n  }\n" +
        scene + "DumpTest/File        (XmlFilename)    = \"x.xml\"\n" + counts(1, 9, 1) +
        "}\nenBroker FilenamesList Num entries =2\n{\n  Game\n  options\n}\n";
    EXPECT_EQ(log.text(), expected);
    // The dump must undo its own indentation, or whatever is logged next would be shifted.
    EXPECT_EQ(enLog::indent, 0);
}

// Looks for fragments instead of the whole text, so the XML layout may change around them. The
// speed of 31 differs from the default of 7, which shows that the stored object's own value is
// written.
TEST(enBrokerDump, AParameterSetIsFollowedByItsParameters)
{
    enBroker broker;
    auto params = std::make_unique<enTestParams>();
    params->speed = 31;
    broker.setXmlData(enName("DumpTest/Params"), std::move(params));
    enLogCapture log;
    broker.dump();
    const std::string text = log.text();
    EXPECT_NE(text.find("DumpTest/Params      (xmlData)\n  <Params>"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Speed\""), std::string::npos);
    EXPECT_NE(text.find("\"31\""), std::string::npos);
}

} // namespace
