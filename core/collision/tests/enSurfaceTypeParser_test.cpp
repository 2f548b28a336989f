/*
 * Tests the table of sixteen surface types: writing it to XML and reading it back, matching
 * material names by their $surfacetype(...) tag, clamping of indices, and finding the table
 * through the broker. Most tests work on a local parser, often one from numberedParser, whose
 * entries differ by index so that a swapped row or column shows. The broker is shared by the whole
 * program, so the test that needs it installs tables through BrokerSurfaceTable, which clears the
 * entry again at the end of its scope.
 */
#include "core/collision/enSurfaceTypeParser.h"

#include "core/broker/enBroker.h"
#include "core/xml/enXmlElement.h"
#include "core/broker/enXmlValueCodec.h"
#include "core/broker/tests/enTestParams.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const enName kGravel("$surfacetype(gravel)");
const enName kTarmac("$surfacetype(tarmac)");

std::string textOf(enName name)
{
    const char* text = name.getText();
    return text != nullptr ? text : "<none>";
}

// A parser whose surface i has distinct entries, so a mixed-up index shows.
enSurfaceTypeParser numberedParser()
{
    enSurfaceTypeParser parser;
    for (int i = 0; i < enSurfaceTypeParser::kSurfaceCount; ++i)
    {
        const std::string type = "$surfacetype(kind" + std::to_string(i) + ")";
        const std::string track = "tracks/mark" + std::to_string(i);
        // Surface 3 gets quality 3.5, friction 5, restitution 6.25 and solid true. The fractions
        // .5, .0 and .25 keep the three columns from ever sharing a value, and floats hold them
        // exactly, so the tests can compare with plain equality.
        parser.setSurface(i, enName(type.c_str()), 0.5f + float(i), 2.0f + float(i), 3.25f + float(i),
                          enName(track.c_str()), i % 3 == 0);
    }
    return parser;
}

void expectSameTable(const enSurfaceTypeParser& actual, const enSurfaceTypeParser& expected)
{
    for (int i = 0; i < enSurfaceTypeParser::kSurfaceCount; ++i)
    {
        // Adds the surface index to a failure message, which would otherwise not say which row
        // differs.
        SCOPED_TRACE(i);
        EXPECT_EQ(textOf(actual.getType(i)), textOf(expected.getType(i)));
        EXPECT_EQ(actual.getQuality(i), expected.getQuality(i));
        EXPECT_EQ(actual.getFriction(i), expected.getFriction(i));
        EXPECT_EQ(actual.getRestitution(i), expected.getRestitution(i));
        EXPECT_EQ(textOf(actual.getTrackTexture(i)), textOf(expected.getTrackTexture(i)));
        EXPECT_EQ(actual.isSolid(i), expected.isSolid(i));
    }
}

// The broker's surface table for the test's duration.
class BrokerSurfaceTable
{
public:
    // The broker takes ownership of the table, so a pointer to it must not be used once this
    // object has gone out of scope. There is one entry for the path, so two of these should not be
    // alive together.
    explicit BrokerSurfaceTable(std::unique_ptr<enParams> table)
    {
        enBroker::instance().setXmlData(path(), std::move(table));
    }
    ~BrokerSurfaceTable() { enBroker::instance().clearEntry(path()); }

    static enName path() { return enName(enSurfaceTypeParser::kBrokerPath); }
};
}

TEST(enSurfaceTypeParser, FreshTableWrittenAndReadBackHoldsSixteenDefaultSurfaces)
{
    const enSurfaceTypeParser fresh;
    const std::unique_ptr<enXmlElement> element = fresh.writeParams();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(textOf(element->getTag()), "enSurfaceTypeParser");
    EXPECT_EQ(element->countChildren(), 16 * 6);

    // Starts from a filled table so that the defaults must really be read: an entry that
    // readParams skipped would keep its numbered value.
    enSurfaceTypeParser read = numberedParser();
    read.readParams(element.get());
    for (int i = 0; i < enSurfaceTypeParser::kSurfaceCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(textOf(read.getType(i)), "No surface");
        EXPECT_EQ(read.getQuality(i), 1.0f);
        EXPECT_EQ(read.getFriction(i), 1.0f);
        EXPECT_EQ(read.getRestitution(i), 1.0f);
        EXPECT_EQ(textOf(read.getTrackTexture(i)), "Null");
        EXPECT_FALSE(read.isSolid(i));
    }
}

TEST(enSurfaceTypeParser, WritesSixNamedValuesPerSurfaceInOrderAndReadsThemBack)
{
    const enSurfaceTypeParser written = numberedParser();
    const std::unique_ptr<enXmlElement> element = written.writeParams();

    // Restitution is written before friction, whereas setSurface takes friction first. Each
    // element's first attribute holds its name, such as "Surface_Quality_3".
    const char* const fields[] = {"Type", "Quality", "Restitution", "Friction", "TrackTexture", "Solid"};
    const enXmlElement* value = element->getFirstChild();
    for (int i = 0; i < enSurfaceTypeParser::kSurfaceCount; ++i)
    {
        for (const char* field : fields)
        {
            // An assertion that ends the test, because the lines below dereference the pointer;
            // with too few children the walk would otherwise run off the end.
            ASSERT_NE(value, nullptr);
            const std::string expected = "Surface_" + std::string(field) + "_" + std::to_string(i);
            ASSERT_GE(value->getAttributeCount(), 1);
            EXPECT_EQ(textOf(value->getAttribute(0).value), expected);
            value = value->getNextSibling();
        }
    }

    enSurfaceTypeParser read;
    read.readParams(element.get());
    expectSameTable(read, written);

    // clone carries the entries over, while create gives a table with default entries whatever the
    // source holds.
    const std::unique_ptr<enParams> copy = written.clone();
    const auto* copied = dynamic_cast<const enSurfaceTypeParser*>(copy.get());
    ASSERT_NE(copied, nullptr);
    expectSameTable(*copied, written);
    const std::unique_ptr<enParams> made = written.create();
    expectSameTable(*dynamic_cast<const enSurfaceTypeParser*>(made.get()), enSurfaceTypeParser());
}

TEST(enSurfaceTypeParser, ValuesMissingOnReadingTakeTheirTypesDefault)
{
    enXmlElement element(enName("enSurfaceTypeParser"));
    enXmlValueCodec codec;
    element.appendChild(codec.writeFloat(enName("Surface_Quality_3"), 0.75f));

    // The old values would show if they survived: quality 4 was 4.5 and surface 0 was solid. A
    // missing value becomes zero, the null name or false, not the 1.0 or "No surface" of a fresh
    // table.
    enSurfaceTypeParser read = numberedParser();
    read.readParams(&element);
    EXPECT_EQ(read.getQuality(3), 0.75f);
    EXPECT_EQ(read.getQuality(4), 0.0f);
    EXPECT_EQ(read.getType(3).getId(), 0);
    EXPECT_FALSE(read.isSolid(0));
}

TEST(enSurfaceTypeParser, MaterialNamesMatchTheTagCaseSensitivelyLowestIndexFirst)
{
    enSurfaceTypeParser parser;
    // Surfaces 2 and 5 share a tag but differ in friction and restitution, so a result also tells
    // which of them was matched.
    parser.setSurface(2, kGravel, 1, 0.8f, 0.1f, enName(), true);
    parser.setSurface(5, kGravel, 1, 0.5f, 0.2f, enName(), true);
    parser.setSurface(7, kTarmac, 1, 1.2f, 0.3f, enName(), true);

    struct Case
    {
        const char* edge;
        const char* material;
        std::int32_t surface;
    };
    const Case cases[] = {
        {"text before and after the tag", "rally/road_$surfacetype(gravel)_wet.tga", 2},
        {"the tag alone", "$surfacetype(tarmac)", 7},
        {"capital letter in the tag", "$surfacetype(Gravel)", -1},
        {"no closing bracket", "road $surfacetype(gravel", -1},
        {"bracket only before the tag", ")$surfacetype(gravel", -1},
        {"no tag", "road_gravel", -1},
        {"tag no surface answers to", "$surfacetype(ice)", -1},
        {"plural spelling", "$surfacetypes(gravel)", -1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.edge);
        EXPECT_EQ(parser.findSurface(enName(test.material)), test.surface);
    }
    EXPECT_EQ(parser.findSurface(enName::fromId(0x7FFFFFF0)), -1) << "an id outside the name table";

    EXPECT_EQ(parser.getFrictionByTexture(enName("x$surfacetype(tarmac)")), 1.2f);
    // 0.1 belongs to surface 2; the later match, surface 5, would give 0.2.
    EXPECT_EQ(parser.getRestitutionByTexture(enName("$surfacetype(gravel)")), 0.1f);
    // With no match, the by-texture getters fall back to the values of surface 0, although
    // findSurface reports -1.
    EXPECT_EQ(parser.getFrictionByTexture(enName("$surfacetype(ice)")), parser.getFriction(0));
    EXPECT_EQ(parser.getRestitutionByTexture(enName("plain")), parser.getRestitution(0));
}

TEST(enSurfaceTypeParser, GetterIndicesOutsideTheTableAreClampedToItsEnds)
{
    const enSurfaceTypeParser parser = numberedParser();
    EXPECT_EQ(parser.getQuality(-1), parser.getQuality(0));
    EXPECT_EQ(parser.getFriction(-100), parser.getFriction(0));
    EXPECT_EQ(parser.getQuality(16), parser.getQuality(15));
    EXPECT_EQ(parser.getFriction(16), parser.getFriction(15));
    EXPECT_EQ(parser.getRestitution(1000), parser.getRestitution(15));
    EXPECT_EQ(parser.getTrackTexture(99), parser.getTrackTexture(15));
    // Guards the checks above: if neighbouring rows held equal values, clamping to the wrong row
    // would go unnoticed.
    EXPECT_NE(parser.getQuality(15), parser.getQuality(14));
}

TEST(enSurfaceTypeParser, SurfaceTypeOfTextureIsTheTextInsideTheTag)
{
    struct Case
    {
        const char* edge;
        const char* name;
        const char* type; // null: the null name
    };
    const Case cases[] = {
        {"tag at the start", "$surfacetype(gravel)rest", "gravel"},
        {"text before the tag", "road$surfacetype(mud)", "mud"},
        {"first bracket after the tag", "$surfacetype(a)b)", "a"},
        {"empty tag", "$surfacetype()", ""},
        {"no closing bracket", "$surfacetype(gravel", nullptr},
        {"no tag", "gravel", nullptr},
        {"null", nullptr, nullptr},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.edge);
        const enName type = enSurfaceTypeParser::surfaceTypeOfTexture(test.name);
        // The null name and an empty type are different results: a missing or unclosed tag gives
        // id 0, while "$surfacetype()" gives a name whose text is "".
        if (test.type == nullptr)
            EXPECT_EQ(type.getId(), 0);
        else
            EXPECT_EQ(textOf(type), test.type);
    }
}

TEST(enSurfaceTypeParser, InstanceIsTheBrokersTableOfThatClassOnly)
{
    // Empties the entry first, so the null result does not depend on which tests ran earlier.
    enBroker::instance().clearEntry(BrokerSurfaceTable::path());
    EXPECT_EQ(enSurfaceTypeParser::instance(), nullptr);
    EXPECT_EQ(enSurfaceTypeParser::findSurfaceByMaterial(kGravel), -1);
    {
        // A table of another class under the same path counts as no table. The inner scope clears
        // it before the real one is installed.
        BrokerSurfaceTable other(std::make_unique<enTestParams>());
        EXPECT_EQ(enSurfaceTypeParser::instance(), nullptr);
    }
    auto table = std::make_unique<enSurfaceTypeParser>();
    table->setSurface(4, kGravel, 1, 1, 1, enName(), false);
    // Taken before the move empties the unique_ptr; the comparison then shows that the broker
    // hands back the same object, not a copy.
    const enSurfaceTypeParser* own = table.get();
    BrokerSurfaceTable installed(std::move(table));
    EXPECT_EQ(enSurfaceTypeParser::instance(), own);
    EXPECT_EQ(enSurfaceTypeParser::findSurfaceByMaterial(enName("a$surfacetype(gravel)")), 4);
}
