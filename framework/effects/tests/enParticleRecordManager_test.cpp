/*
 * Checks the table of particle records against its XML form: what a fresh table writes, what comes
 * back after a write and a read, and how reading treats foreign, malformed and repeated records.
 * The tests share one table, a singleton, which the fixture resets around each of them, so index 0
 * is the seed record unless a test removes it. Small helpers turn elements into text and back, and
 * most comparisons are made on that text or on single fields of the record read. A record element
 * with distinct numbers and names, built from the table's own output, shows that no field is lost
 * on the way.
 */
#include "framework/effects/enParticleRecordManager.h"

#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "core/broker/enXmlValueCodec.h"
#include "core/xml/enXmlWriter.h"
#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The seed record of a fresh table as written: every group, key, type and
// number format.
constexpr const char* kFreshTable = R"(<ParticleRecords>
  <ParticleRecord Name="particle/seed">
    <Model>
      <Value Name="Model Name" Type="String" Value="Null"/>
      <Value Name="Texture Name" Type="String" Value="Null"/>
      <Value Name="Visual Type" Type="String" Value="Null"/>
      <Value Name="Render Mode" Type="Int" Value="0"/>
      <Value Name="Face Camera" Type="Bool" Value="False"/>
    </Model>
    <PhysicalProperties>
      <Value Name="Local Gravity" Type="Vector3" Value="0.00 0.00 0.00"/>
      <Value Name="Mass" Type="Float" Value="1.00000"/>
      <Value Name="Friction" Type="Float" Value="0.01000"/>
    </PhysicalProperties>
    <Intensity>
      <Value Name="Intensity Initial" Type="Float" Value="1.00000"/>
      <Value Name="Intensity Inherit" Type="Float" Value="0.00000"/>
      <Value Name="Intensity Initial Turb" Type="Float" Value="0.10000"/>
      <Value Name="Intensity Inherit Turb" Type="Float" Value="0.00000"/>
      <Value Name="Intensity Clamp" Type="Float" Value="1.00000"/>
      <Value Name="Intensity Scale" Type="Float" Value="1.00000"/>
      <Value Name="Intensity Base" Type="Float" Value="0.00000"/>
      <Value Name="Intensity Order" Type="Float" Value="0.00000"/>
      <Value Name="Intensity Entropy" Type="Float" Value="0.01000"/>
    </Intensity>
    <Rotation>
      <Value Name="Rotation Enabled" Type="Bool" Value="False"/>
      <Value Name="Rotation Initial" Type="Float" Value="0.00000"/>
      <Value Name="Rotation Inherit" Type="Float" Value="0.00000"/>
      <Value Name="Rotation Initial Turb" Type="Float" Value="0.00000"/>
      <Value Name="Rotation Inherit Turb" Type="Float" Value="0.00000"/>
      <Value Name="Rotation Offset" Type="Float" Value="0.00000"/>
      <Value Name="Rotation Offset Turb" Type="Float" Value="0.00000"/>
      <Value Name="Rotation Scale" Type="Float" Value="0.00000"/>
      <Value Name="Rotation Decay" Type="Float" Value="0.00000"/>
    </Rotation>
    <Size>
      <Value Name="Size Initial" Type="Float" Value="1.00000"/>
      <Value Name="Size Inherit" Type="Float" Value="0.00000"/>
      <Value Name="Size Initial Turb" Type="Float" Value="0.10000"/>
      <Value Name="Size Inherit Turb" Type="Float" Value="0.10000"/>
      <Value Name="Size Clamp" Type="Float" Value="1.00000"/>
      <Value Name="Size Scale" Type="Float" Value="1.00000"/>
      <Value Name="Size Base" Type="Float" Value="0.00000"/>
      <Value Name="Size Order" Type="Float" Value="0.00000"/>
      <Value Name="Size Entropy" Type="Float" Value="0.01000"/>
    </Size>
    <Speed>
      <Value Name="Speed Initial" Type="Float" Value="0.00000"/>
      <Value Name="Speed Inherit" Type="Float" Value="0.00000"/>
      <Value Name="Speed Initial Turb" Type="Float" Value="0.00000"/>
      <Value Name="Speed Inherit Turb" Type="Float" Value="0.00000"/>
    </Speed>
    <Direction>
      <Value Name="Direction Initial" Type="Vector3" Value="0.00 0.00 0.00"/>
      <Value Name="Direction Inherit" Type="Float" Value="0.10000"/>
      <Value Name="Direction Initial Turb" Type="Float" Value="0.50000"/>
      <Value Name="Direction Inherit Turb" Type="Float" Value="0.10000"/>
      <Value Name="Direction Turb" Type="Float" Value="0.30000"/>
      <Value Name="Direction Noise P" Type="Float" Value="0.01000"/>
      <Value Name="Direction Noise" Type="Float" Value="0.01000"/>
    </Direction>
    <Spawn>
      <Value Name="Spawn Distribute" Type="Bool" Value="False"/>
      <Value Name="Spawn Offset" Type="Float" Value="0.01000"/>
      <Value Name="Spawn Offset Dir Inherit" Type="Float" Value="0.01000"/>
      <Value Name="Spawn Offset Turb" Type="Float" Value="0.01000"/>
      <Value Name="Spawn Offset Dir Turb" Type="Float" Value="0.01000"/>
      <Value Name="Spawn Sleep Min" Type="Float" Value="0.00000"/>
      <Value Name="Spawn Sleep Max" Type="Float" Value="0.00000"/>
      <Value Name="Spawn Sleep Turb" Type="Float" Value="0.00000"/>
      <Value Name="Spawn Sleep Decay" Type="Float" Value="0.00000"/>
    </Spawn>
    <Vortex>
      <Value Name="Vortex Enable" Type="Bool" Value="False"/>
      <Value Name="Vortex Pull" Type="Float" Value="0.00000"/>
      <Value Name="Vortex Ratt" Type="Float" Value="0.00000"/>
      <Value Name="Vortex Latt" Type="Float" Value="0.00000"/>
      <Value Name="Vortex Axis" Type="Vector3" Value="0.00 1.00 0.00"/>
    </Vortex>
    <ImpactPlane>
      <Value Name="Impact Plane Enable" Type="Bool" Value="False"/>
      <Value Name="Impact Plane Normal" Type="Vector3" Value="0.00 1.00 0.00"/>
      <Value Name="Impact Plane Distance" Type="Float" Value="0.00000"/>
    </ImpactPlane>
    <Birth>
      <Value Name="Birth Decay P" Type="Float" Value="0.01000"/>
      <Value Name="Birth Size Death P" Type="Float" Value="1.00000"/>
      <Value Name="Birth Intensity Death P" Type="Float" Value="1.00000"/>
      <Value Name="Birth Spawn Death P" Type="Float" Value="0.00000"/>
      <Value Name="Birth Spawn Random P" Type="Float" Value="0.00000"/>
      <Value Name="Birth Spawn Min" Type="Float" Value="0.00000"/>
      <Value Name="Birth Spawn Max" Type="Float" Value="0.00000"/>
      <Value Name="Birth Spawn Ratio" Type="Float" Value="0.00000"/>
      <Value Name="Birth Spawn Class Name 1" Type="String" Value="Null"/>
      <Value Name="Birth Spawn Class Name 2" Type="String" Value="Null"/>
    </Birth>
  </ParticleRecord>
</ParticleRecords>
)";

// A failed write gives a fixed marker text instead of an error, so the comparison in the calling
// test fails and prints the marker.
std::string textOf(const enXmlElement& element)
{
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    if (!xmlToText(element, text, length))
        return "<unwritable>";
    std::string result;
    for (std::size_t i = 0; i < length; ++i)
    {
        // Carriage returns are dropped because the expected texts here are compared with plain
        // line feeds.
        if (text[i] != '\r')
            result += text[i];
    }
    return result;
}

// A parse failure is recorded with the parser's line but does not stop the test, as a fatal
// assertion cannot be used in a function that returns a value. The caller then holds a null
// pointer and has to check it before going on if the text may be bad.
std::unique_ptr<enXmlElement> parse(const std::string& text)
{
    enXmlParser parser;
    std::unique_ptr<enXmlElement> root = parser.parse(text.data(), text.size());
    EXPECT_NE(root, nullptr) << "line " << parser.getLine();
    return root;
}

// A name may have no text at all, and building a std::string from a null pointer is undefined, so
// such a name becomes a visible marker.
std::string nameText(enName name)
{
    const char* text = name.getText();
    return text != nullptr ? text : "<none>";
}

// A record element whose every value differs from every other and from
// its default, rebuilt from the written default record with the codec.
std::unique_ptr<enXmlElement> distinctRecord(const enXmlElement& written, const char* name)
{
    enXmlValueCodec codec;
    auto record = std::make_unique<enXmlElement>(enName("ParticleRecord"));
    record->addAttribute(enName("Name"), enName(name));
    // Counts the values across all groups and is not restarted per group. The tests rely on that
    // numbering: Model holds values 1 to 5, so Local Gravity is 6 and Mass is 7, and the last key,
    // Birth Spawn Class Name 2, is 73.
    int n = 0;
    for (const enXmlElement* group = written.getFirstChild(); group != nullptr; group = group->getNextSibling())
    {
        enXmlElement* copy = record->appendChild(std::make_unique<enXmlElement>(group->getTag()));
        for (const enXmlElement* value = group->getFirstChild(); value != nullptr; value = value->getNextSibling())
        {
            ++n;
            // Attributes are taken by position: 0 is the key and 1 the type, in the order the
            // writer puts them in the fresh table's text.
            const enName key = value->getAttribute(0).value;
            const std::string type = nameText(value->getAttribute(1).value);
            // Steps of an eighth are exact in binary and need at most three decimals, so the five
            // written for a Float lose nothing. A Vector3 has only two, which still suffices where
            // vectors stand: values 6, 40, 60 and 62 give 2.75, 7, 9.5 and 9.75. A new key placed
            // before one of them shifts the numbers and may bring a third decimal, which would
            // then be rounded.
            const float number = 2.0f + float(n) * 0.125f;
            if (type == "Float")
                copy->appendChild(codec.writeFloat(key, number));
            else if (type == "Bool")
                copy->appendChild(codec.writeBool(key, true));
            else if (type == "Int")
                copy->appendChild(codec.writeInt(key, n));
            else if (type == "Vector3")
                copy->appendChild(codec.writeVector3(key, geF3v(number, -number, float(n))));
            else
                copy->appendChild(codec.writeString(key, enName(("name" + std::to_string(n)).c_str())));
        }
    }
    return record;
}

// Takes the record over and returns a section that owns it, since readXml expects the
// ParticleRecords element and not a bare record.
std::unique_ptr<enXmlElement> sectionOf(std::unique_ptr<enXmlElement> record)
{
    auto section = std::make_unique<enXmlElement>(enName("ParticleRecords"));
    section->appendChild(std::move(record));
    return section;
}

// The table outlives the tests, so it is reset on both sides: before, to start from the seed
// record alone, and after, so that other suites in the same program do not meet these records.
class enParticleRecordManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { table.reset(); }
    void TearDown() override { table.reset(); }

    // A "ParticleRecords" section of the given record texts.
    static std::unique_ptr<enXmlElement> section(const std::string& records)
    {
        return parse("<ParticleRecords>" + records + "</ParticleRecords>");
    }

    // Refers to the singleton itself, not to a copy, so changes made through it are seen by
    // anything else that asks for the instance.
    enParticleRecordManager& table = enParticleRecordManager::instance();
};
}

// Compares the whole text, so a changed default, a renamed key, a different order of keys or
// another number of decimals makes it fail.
TEST_F(enParticleRecordManagerTest, FreshTableHoldsTheSeedRecordWithItsDefaults)
{
    ASSERT_EQ(table.getCount(), 1);
    EXPECT_EQ(table.getSeedIndex(), 0);
    EXPECT_EQ(nameText(table.get(0).name), "particle/seed");
    // A record built without a name is called differently from the seed, so adding one to the
    // table would not replace the seed.
    EXPECT_EQ(nameText(enParticleRecord().name), "particle/default");

    const std::unique_ptr<enXmlElement> written = table.writeXml();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(textOf(*written), kFreshTable);
}

// Feeds a section of distinct values through the table and expects the same text back. The few
// fields checked by hand tie keys to members, which the text comparison alone could not do: two
// members swapped both in reading and in writing would still give equal text.
TEST_F(enParticleRecordManagerTest, EveryFieldRoundTripsThroughTheSection)
{
    // The written section has the seed as its only child, so its first child is the template with
    // every group and key.
    const std::unique_ptr<enXmlElement> fresh = table.writeXml();
    const std::unique_ptr<enXmlElement> section = sectionOf(distinctRecord(*fresh->getFirstChild(), "smoke/grey"));

    ASSERT_TRUE(table.readXml(*section));
    // Reading adds to what the table holds: the seed stays at 0 and the new record follows at 1.
    ASSERT_EQ(table.getCount(), 2);
    const enParticleRecord& read = table.get(1);
    EXPECT_EQ(nameText(read.name), "smoke/grey");
    EXPECT_EQ(nameText(read.modelName), "name1");
    EXPECT_EQ(nameText(read.visualType), "name3");
    EXPECT_EQ(read.renderMode, 4);
    EXPECT_TRUE(read.faceCamera);
    // Local Gravity is the sixth value: 2 + 6 * 0.125 = 2.75, its negative, and the count 6
    // itself.
    EXPECT_EQ(read.localGravity, geF3v(2.75f, -2.75f, 6.0f));
    EXPECT_EQ(read.mass, 2.875f);
    EXPECT_TRUE(read.impactPlaneEnable);
    EXPECT_EQ(nameText(read.birthSpawnClassName2), "name73");

    // Written again, the record gives back exactly what was read: no field
    // is lost, swapped or rounded.
    table.removeAt(0);
    // The seed was taken out just before, so the table writes a section with the one record and
    // the two texts can be compared whole.
    const std::unique_ptr<enXmlElement> rewritten = table.writeXml();
    ASSERT_NE(rewritten, nullptr);
    EXPECT_EQ(textOf(*rewritten), textOf(*section));
}

// Each case is saved, parsed, read and saved again. A name may be cut on the first save, at a line
// feed, at a double quote or after 99 bytes, but the cut name has to be stable from then on, which
// the second save proves.
TEST_F(enParticleRecordManagerTest, SavesOfNamesThatUsedToBreakTheFileReadBackEqual)
{
    const std::string longName(120, 'p');
    const struct
    {
        const char* edge;
        std::string name;
        const char* model;
        // The name expected after reading; it differs from the one stored only where saving cuts
        // it. Model and texture names have no such field, as they must come back unchanged.
        std::string readName;
    } cases[] = {
        {"plain", "smoke/grey", "fx\\smoke", "smoke/grey"},
        {"line feed in the name", "smoke\ngrey", "fx\\smoke", "smoke"},
        {"double quote in the name", "smoke\"grey", "fx\\smoke", "smoke"},
        {"name past 99 bytes", longName, "fx\\smoke", longName.substr(0, 99)},
        {"dotted model name", "dots", "smoke.v2", "dots"},
        {"model folder inside the name", "gx", "x\\datagx\\y.z", "gx"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        table.reset();
        // Takes the seed out as well, so the record under test is the only one and the text holds
        // nothing else.
        table.removeAt(0);
        enParticleRecord record(enName(c.name.c_str()));
        record.modelName = enName(c.model);
        record.textureName = enName(c.model);
        table.addOrReplace(record);
        std::string first;
        {
            // The capture lives only in this block, so messages from the parsing and reading below
            // are not swallowed with the expected ones.
            enLogCapture log; // cut names are logged
            first = textOf(*table.writeXml());
        }
        const std::unique_ptr<enXmlElement> parsed = parse(first);
        ASSERT_NE(parsed, nullptr) << first;
        // Empties the table again; whatever is at index 0 afterwards can only have come from the
        // parsed text.
        table.removeAt(0);
        ASSERT_TRUE(table.readXml(*parsed));
        ASSERT_EQ(table.getCount(), 1);
        EXPECT_EQ(nameText(table.get(0).name), c.readName);
        // Names with a dot or with datagx inside are the hard ones: a path read from foreign text
        // loses its folders up to datagx and its extension, as the next test shows, yet what the
        // table itself saved has to come back whole.
        EXPECT_EQ(nameText(table.get(0).modelName), c.model);
        EXPECT_EQ(nameText(table.get(0).textureName), c.model);
        // Loaded and saved again, nothing more is lost.
        EXPECT_EQ(textOf(*table.writeXml()), first);
    }
}

// Group tags carry no meaning when reading: Size Clamp is found under an unknown group and Mass
// under Model. The record is accepted although most keys are missing, and these become zero or the
// empty name instead of keeping the constructor's defaults.
TEST_F(enParticleRecordManagerTest, ReadingTakesValuesByKeyWhateverTheirGroup)
{
    const std::unique_ptr<enXmlElement> read = section(
        R"(<ParticleRecord Name="spark">)"
        R"(<Anything><Value Name="Size Clamp" Type="Float" Value="0.25000"/></Anything>)"
        R"(<Model><Value Name="Mass" Type="Int" Value="5"/>)"
        R"(<Value Name="Model Name" Type="String" Value="C:\Game\DataGX\Cars\Spark.X"/>)"
        R"(<Value Name="Texture Name" Type="String" Value="datagx/FX/Spark.tga"/>)"
        R"(<Value Name="Visual Type" Type="String" Value="Add"/></Model>)"
        R"(<Other/></ParticleRecord>)");
    ASSERT_TRUE(table.readXml(*read));
    ASSERT_EQ(table.getCount(), 2);
    const enParticleRecord& spark = table.get(1);
    EXPECT_EQ(spark.sizeClamp, 0.25f);
    // The value 5 is stored as an Int while the field is a Float; the mismatch is no error for
    // readXml, which still returned true.
    EXPECT_EQ(spark.mass, 0.0f) << "a key stored with another type reads as zero";
    EXPECT_EQ(spark.friction, 0.0f) << "a missing key reads as zero, not the default 0.01";
    EXPECT_EQ(spark.localGravity, geF3v()) << "missing gravity is zero";
    EXPECT_EQ(spark.vortexAxis, geF3v());
    // Everything up to and including the datagx folder goes, whatever its case, and so does the
    // extension; the rest is lowercased and a forward slash becomes a backslash. The visual type
    // below is not a path and keeps its capital.
    EXPECT_EQ(nameText(spark.modelName), "cars\\spark");
    EXPECT_EQ(nameText(spark.textureName), "fx\\spark");
    EXPECT_EQ(nameText(spark.visualType), "Add");
    // A missing name reads as the id 0, not as a name with the text Null.
    EXPECT_EQ(spark.birthSpawnClassName1.getId(), 0);
}

// Vectors are written with two decimals, so a component smaller than 0.005 turns into exactly 0 on
// the way, while the vortex axis of 0 1 0 survives.
TEST_F(enParticleRecordManagerTest, DefaultGravityWrittenWithTwoDecimalsReadsBackAsZero)
{
    enParticleRecord dust(enName("dust"));
    table.addOrReplace(dust);
    const std::unique_ptr<enXmlElement> written = table.writeXml();
    // Drops the added record, so that index 1 below is the one read from the text and not the one
    // put in by hand.
    table.reset();
    ASSERT_TRUE(table.readXml(*written));
    ASSERT_EQ(table.getCount(), 2);
    EXPECT_EQ(table.get(1).localGravity, geF3v());
    EXPECT_EQ(table.get(1).vortexAxis, geF3v(0, 1, 0));
}

// Reading is not all or nothing: it returns false at the first bad record, keeps the good ones
// before it and does not go on to those after it. A caller that gets false may therefore find the
// table changed.
TEST_F(enParticleRecordManagerTest, AMalformedRecordStopsTheReadingAndKeepsTheRecordsBeforeIt)
{
    struct Case
    {
        const char* edge;
        const char* bad;
    };
    const Case cases[] = {
        {"first attribute not Name", R"(<ParticleRecord Kind="x" Name="b"/>)"},
        {"no attribute", R"(<ParticleRecord/>)"},
        {"other tag", R"(<Record Name="b"/>)"},
        {"value of a type a record cannot hold", R"(<ParticleRecord Name="b"><Model>)"
                                                 R"(<Value Name="Mass" Type="Vector2" Value="1 2"/></Model>)"
                                                 R"(</ParticleRecord>)"},
        {"value that does not decode", R"(<ParticleRecord Name="b"><Model>)"
                                       R"(<Value Name="Mass" Type="Float" Value="heavy"/></Model></ParticleRecord>)"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.edge);
        table.reset();
        // The bad record stands between two good ones, so the expected count of 2 is the seed plus
        // a, and c must be absent.
        const std::unique_ptr<enXmlElement> read = section(std::string(R"(<ParticleRecord Name="a"/>)") + test.bad +
                                                           R"(<ParticleRecord Name="c"/>)");
        EXPECT_FALSE(table.readXml(*read));
        ASSERT_EQ(table.getCount(), 2);
        EXPECT_EQ(nameText(table.get(1).name), "a");
        EXPECT_EQ(table.indexOf(enName("c")), -1);
    }

    table.reset();
    // A wrong root tag is refused before its children are looked at, so the valid record inside is
    // not added and the seed remains alone.
    EXPECT_FALSE(table.readXml(*parse(R"(<Particles><ParticleRecord Name="a"/></Particles>)")));
    EXPECT_EQ(table.getCount(), 1);
}

// The later record wins but takes the slot of the earlier one: fire stays at index 1 with the size
// 3, smoke stays at 2, and the count is the seed plus two.
TEST_F(enParticleRecordManagerTest, ASecondRecordOfTheSameNameReplacesTheFirst)
{
    const std::unique_ptr<enXmlElement> read = section(
        R"(<ParticleRecord Name="fire"><Size><Value Name="Size Initial" Type="Float" Value="1.50000"/></Size>)"
        R"(</ParticleRecord><ParticleRecord Name="smoke"/>)"
        R"(<ParticleRecord Name="fire"><Size><Value Name="Size Initial" Type="Float" Value="3.00000"/></Size>)"
        R"(</ParticleRecord>)");
    ASSERT_TRUE(table.readXml(*read));
    ASSERT_EQ(table.getCount(), 3);
    EXPECT_EQ(table.indexOf(enName("fire")), 1);
    EXPECT_EQ(table.get(1).sizeInitial, 3.0f);
    EXPECT_EQ(table.indexOf(enName("smoke")), 2);
}

// Follows the indices through every change. Adding returns the new index, replacing returns the
// old one, and removing moves later records down, so an index kept across a removal may mean
// another record.
TEST_F(enParticleRecordManagerTest, AddReplaceRemoveAndReset)
{
    enParticleRecord spark(enName("spark"));
    spark.stepValues.friction = 0.5f;
    EXPECT_EQ(table.addOrReplace(spark), 1);
    EXPECT_EQ(table.addOrReplace(enParticleRecord(enName("dust"))), 2);
    spark.mass = 9.0f;
    EXPECT_EQ(table.addOrReplace(spark), 1);
    EXPECT_EQ(table.get(1).mass, 9.0f);
    EXPECT_EQ(table.get(1).stepValues.friction, 0.5f) << "a copy takes the per-step values along";
    EXPECT_EQ(table.indexOf(enName("nothing")), -1);

    // One below the range and one past its end, as three records have the indices 0 to 2; both
    // calls leave the table as it was.
    table.removeAt(-1);
    table.removeAt(3);
    EXPECT_EQ(table.getCount(), 3);
    table.removeAt(1);
    ASSERT_EQ(table.getCount(), 2);
    // Was at 2 and moved down to fill the gap left by spark.
    EXPECT_EQ(table.indexOf(enName("dust")), 1);

    table.reset();
    ASSERT_EQ(table.getCount(), 1);
    EXPECT_EQ(table.indexOf(enName("particle/seed")), 0);
    EXPECT_EQ(table.getSeedIndex(), 0);
    EXPECT_EQ(table.indexOf(enName("dust")), -1);

    // The seed can be removed like any other record; only a reset brings it back.
    table.removeAt(0);
    EXPECT_EQ(table.writeXml(), nullptr) << "an empty table writes no section";
}
