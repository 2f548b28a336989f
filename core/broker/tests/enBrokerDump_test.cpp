// The broker's dump: the exact header and value line of every type, the
// level counts and the save-file list.

#include "core/broker/enBroker.h"

#include "core/tests/enLogCapture.h"
#include "core/broker/tests/enTestParams.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The capture starts before the dump and ends with this function, so the text holds the dump's
// lines and nothing logged while a test filled its broker.
std::string dumpOf(const enBroker& broker)
{
    enLogCapture log;
    broker.dump();
    return log.text();
}

TEST(enBrokerDumpTest, BrokerWithOnlyEmptyEntriesDumpsFourZeroCounts)
{
    enBroker broker;
    broker.getInt(enName("DumpTest/NeverSet")); // a read makes an empty entry
    // Entries are indexed by the id of their path, so the count depends on the names interned
    // earlier in the process and is asked for, not written as a number. A count of zero would
    // leave no empty entry to test.
    const int size = broker.getEntryCount();
    ASSERT_GT(size, 0);

    // The empty entries count towards Size and Capacity, but they get no value line and are left
    // out of the level counts and the total.
    const std::string expected = "enBroker(Size " + std::to_string(size) + " Capacity " + std::to_string(size) +
                                 ")\n"
                                 "{\n"
                                 "  \n" // the log indents empty lines too
                                 "  NUM BROKER ENTRIES: GLOBAL [0]\n"
                                 "  NUM BROKER ENTRIES: SCENE  [0]\n"
                                 "  NUM BROKER ENTRIES: USER    [0]\n"
                                 "  ------------------------------------\n"
                                 "  NUM BROKER ENTRIES: TOTAL   [0]\n"
                                 "}\n"
                                 "enBroker FilenamesList Num entries =0\n"
                                 "{\n"
                                 "}\n";
    EXPECT_EQ(dumpOf(broker), expected);
}

// Gives each of the twelve types one value and varies level, flags and save file between them.
// Bool is moved to level 0 (GLOBAL), Int and File to levels counted as USER, and the other nine
// stay at the default SCENE, hence 1 + 9 + 2 = 12.
TEST(enBrokerDumpTest, EveryTypeHasItsLineAndEveryLevelItsCount)
{
    // Interned in this order, so the entries dump in this order.
    const enName names[] = {enName("DumpTest/Bool"),   enName("DumpTest/Float"),   enName("DumpTest/Int"),
                            enName("DumpTest/Matrix"), enName("DumpTest/String"),  enName("DumpTest/V4"),
                            enName("DumpTest/V3"),     enName("DumpTest/V2"),      enName("DumpTest/Markers"),
                            enName("DumpTest/List"),   enName("DumpTest/Params"),  enName("DumpTest/File")};
    enBroker broker;
    broker.setBool(names[0], true);
    broker.setLevel(names[0], 0);
    broker.setSaveFlag(names[0], true);
    broker.setSaveFile(names[0], enName("options"));
    // The nearest float lies slightly above 2.345, so two decimals give 2.35.
    broker.setFloat(names[1], 2.345f);
    broker.setPlayerStateFlag(names[1], true);
    broker.setInt(names[2], -7);
    broker.setInt(names[2], 8); // revision 1
    // A level other than GLOBAL or SCENE is printed as its number, padded with blanks on the left.
    broker.setLevel(names[2], 2);
    geF44m matrix = geF44m::identity;
    // The 10.50 comes first in the fourth bracket of the expected line, which fixes that each
    // bracket is a row of m and not a column.
    matrix.m[3][0] = 10.5f;
    broker.setMatrix(names[3], matrix);
    broker.setString(names[4], enName("Hello"));
    broker.setOptionsFlag(names[4], true);
    broker.setVector4(names[5], geF4v{1.0f, 2.0f, 3.0f, 4.0f});
    broker.setVector3(names[6], geF3v{1.5f, -2.5f, 0.0f});
    // 0.125 is exact in binary and so a true tie at two decimals; the expected 0.12 is the tie
    // rounded to the even digit.
    broker.setVector2(names[7], geF2v{0.125f, 8.0f});
    broker.setMarkerListName(names[8], enName("RaceLine"));
    // A list stands at Rev=1 after a single set, as does the parameter set below, while the other
    // types are still at 0 after their first.
    broker.setStringList(names[9], enStringList{enString("one"), enString("two")});
    // A new enTestParams prints Speed as 7. Its nested Value line carries no save flags.
    broker.setXmlData(names[10], std::make_unique<enTestParams>());
    broker.setXmlFilename(names[11], enName("PlayerState"));
    // Eight digits are wider than the padded column; the number is printed whole and pushes the
    // rest of the line to the right.
    broker.setLevel(names[11], 12345678);
    broker.addSaveFile(enName("options"));
    broker.addSaveFile(enName("Game"));

    // Counts empty entries too, so it need not be twelve.
    const int size = broker.getEntryCount();
    const std::string expected =
        "enBroker(Size " + std::to_string(size) + " Capacity " + std::to_string(size) + ")\n" +
        "{\n"
        "  [Rev=0] [ID=GLOBAL] [Save: S=T, O=F, PS=F] [SaveFile=options] DumpTest/Bool        (Bool)      = True\n"
        "  [Rev=0] [ID=SCENE ] [Save: S=F, O=F, PS=T] [SaveFile=__NO_SAVE] DumpTest/Float       (Float)     = 2.35\n"
        "  [Rev=1] [ID=      2] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/Int         (Int)       = 8\n"
        "  [Rev=0] [ID=SCENE ] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/Matrix      (Matrix)    = "
        "[1.00 0.00 0.00 0.00] [0.00 1.00 0.00 0.00] [0.00 0.00 1.00 0.00] [10.50 0.00 0.00 1.00]\n"
        "  [Rev=0] [ID=SCENE ] [Save: S=F, O=T, PS=F] [SaveFile=__NO_SAVE] DumpTest/String      (String)    = \"Hello\"\n"
        "  [Rev=0] [ID=SCENE ] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/V4          (nuVector4) = "
        "1.00,2.00,3.00,4.00\n"
        "  [Rev=0] [ID=SCENE ] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/V3          (nuVector3) = "
        "1.50,-2.50,0.00\n"
        "  [Rev=0] [ID=SCENE ] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/V2          (nuVector2) = 0.12,8.00\n"
        "  [Rev=0] [ID=SCENE ] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/Markers     (MarkerListName)    = "
        "\"RaceLine\"\n"
        "  [Rev=1] [ID=SCENE ] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/List        (StringList)\n"
        "  {\n"
        "    \"one\"\n"
        "    \"two\"\n"
        "  }\n"
        "  [Rev=1] [ID=SCENE ] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/Params      (xmlData)\n"
        "  <Params>\n"
        "    <Value Name=\"Speed\" Type=\"Int\" Value=\"7\"/>\n"
        "  </Params>\n"
        "  [Rev=0] [ID=12345678] [Save: S=F, O=F, PS=F] [SaveFile=__NO_SAVE] DumpTest/File        (XmlFilename)    = "
        "\"PlayerState\"\n"
        "  \n"
        "  NUM BROKER ENTRIES: GLOBAL [1]\n"
        "  NUM BROKER ENTRIES: SCENE  [9]\n"
        "  NUM BROKER ENTRIES: USER    [2]\n"
        "  ------------------------------------\n"
        "  NUM BROKER ENTRIES: TOTAL   [12]\n"
        "}\n"
        "enBroker FilenamesList Num entries =2\n"
        "{\n"
        "  options\n"
        "  Game\n"
        "}\n";
    EXPECT_EQ(dumpOf(broker), expected);
}

} // namespace
