/*
 * Checks reading of .gxm bytes, mostly by a round trip: a model is built in memory, written at a
 * chosen version, read back and compared with its source. Files with faults are put together field
 * by field with Bytes instead, since they hold headers and counts that no sound model gives. A
 * fault shows as a null result, so the tests assert the pointer before they look inside. The later
 * tests cut or spoil good bytes, and the last one reads from disk by file name.
 */
#include "resources/source/moGxmReader.h"
#include "resources/source/moGxmWriter.h"
#include "resources/tests/moTestModels.h"

#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using moTest::Bytes;

namespace
{
// Positions, normals and frame points are turned between file and memory, so they are compared
// within this distance per component. Values that are not turned are compared exactly.
constexpr float kTolerance = 1e-5f;

// Only the writer is told the version; the reader has to find it in the bytes. The result is null
// when the bytes are refused, and the model outlives the local reader, so it must own what it
// holds.
std::unique_ptr<moModel> readBack(const moNode& root, int version)
{
    moGxmReader reader;
    return reader.readBytes(moGxmWriter::write(root, version));
}

void expectNear(const geF3v& actual, const geF3v& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Comparing raw memory works because moTriangle is thirteen 32-bit integers in 52 bytes, with no
// padding to hold stray values. The sizes are compared first, so memcmp never reads past the
// shorter vector.
bool sameTriangles(const std::vector<moTriangle>& a, const std::vector<moTriangle>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(moTriangle)) == 0;
}
} // namespace

TEST(moGxmReader, versionTwoHasNoNamesAndOneLayerMaterials)
{
    std::unique_ptr<moModel> source = moTest::fullModel();
    std::unique_ptr<moModel> model = readBack(*source, 2);
    ASSERT_NE(model, nullptr);

    // All four nodes fall back to the same default name, although the source names each of them.
    EXPECT_EQ(moTest::names(*model), (std::vector<std::string>{"NoName", "NoName", "NoName", "NoName"}));
    ASSERT_EQ(model->materials.size(), 2u);
    for (const moMaterial& material : model->materials)
    {
        EXPECT_TRUE(material.layerUsed[0]);
        EXPECT_FALSE(material.layerUsed[1]);
        EXPECT_FALSE(material.layerUsed[2]);
        EXPECT_EQ(material.name, "");
        // Clamp mode, mip value and alpha test come from tags in the material name. With no name
        // in the file they must stay at their defaults.
        EXPECT_EQ(material.clampMode, moMaterial::kClampNone);
        EXPECT_EQ(material.mipValue, 1.0f);
        EXPECT_FALSE(material.alphaTest);
    }
    // Texture names, unlike material names, are present even at this version.
    EXPECT_EQ(model->materials[1].layers[0].textureName, "glass.tga");
    ASSERT_EQ(model->Triangles.size(), 3u);
    // Normal indices come back only from version 6 on, as the next test shows, so each corner here
    // holds kNone. The position and material indices below still have to survive.
    for (const moTriangle& t : model->Triangles)
    {
        EXPECT_EQ(t.N[0], -1);
        EXPECT_EQ(t.N[1], -1);
        EXPECT_EQ(t.N[2], -1);
    }
    EXPECT_EQ(model->Triangles[1].V[0], 1);
    EXPECT_EQ(model->Triangles[1].M, 1);
}

TEST(moGxmReader, materialFormsOfEachVersion)
{
    struct Case
    {
        int version;
        bool flagA, flagB; // layer 0 of the glass material as read
        bool secondLayerUsed;
        std::string name;
    };
    // The glass material has flag A on layer 0 and flag B on layer 1 only.
    const Case cases[] = {
        {3, false, false, false, ""},
        {4, true, true, false, ""},   // one byte sets both flags
        {5, true, false, false, ""},  // the second byte replaces flag B
        {6, true, false, true, ""},   // layers used where named
        {7, true, false, true, "glass$alphatest(1)"},
    };
    // One source serves every case, so a difference between the rows can come only from the
    // version it was written at.
    std::unique_ptr<moModel> source = moTest::fullModel();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        std::unique_ptr<moModel> model = readBack(*source, c.version);
        ASSERT_NE(model, nullptr);
        const moMaterial& glass = model->materials[1];
        EXPECT_EQ(glass.layers[0].flagA, c.flagA);
        EXPECT_EQ(glass.layers[0].flagB, c.flagB);
        EXPECT_EQ(glass.layerUsed[1], c.secondLayerUsed);
        EXPECT_EQ(glass.layerUsed[2], false); // a third layer named "Null"
        EXPECT_EQ(glass.name, c.name);
        // The alpha test follows from the tag in the name "glass$alphatest(1)", and version 7 is
        // the only row that reads a material name back.
        EXPECT_EQ(glass.alphaTest, c.version == 7);
        EXPECT_EQ(model->getName(), "Full");
        // The same triangle gives 0 where the file has normal indices and -1 where it has none.
        EXPECT_EQ(model->Triangles[0].N[0], c.version >= 6 ? 0 : -1);
    }
}

TEST(moGxmReader, versionSevenRoundTripKeepsTheTree)
{
    std::unique_ptr<moModel> source = moTest::fullModel();
    std::unique_ptr<moModel> model = readBack(*source, 7);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(moTest::names(*model), (std::vector<std::string>{"Full", "Body", "Left", "Right"}));
    EXPECT_TRUE(sameTriangles(model->Triangles, source->Triangles));
    // The sizes are asserted, not just expected, because the loop below indexes frame 1 and four
    // positions.
    ASSERT_EQ(model->Animation.size(), 2u);
    ASSERT_EQ(model->positions.size(), 4);
    for (int v = 0; v < 4; ++v)
    {
        expectNear(model->positions[v], source->positions[v]);
        expectNear(model->Animation[1][v], source->Animation[1][v]);
    }
    expectNear(model->normals[0], source->normals[0]);
    EXPECT_EQ(model->textureCoordinates[0], source->textureCoordinates[0]); // never turned
    // The path is Full, then its first child Body, then Body's last child Right.
    const moMesh* right = model->getFirstChild()->getLastChild()->asMesh();
    ASSERT_NE(right, nullptr);
    // Index 2 with size 1 is the last of the model's three triangles, so this range ends exactly
    // at the triangle count and must still be accepted.
    EXPECT_EQ(right->Index, 2);
    EXPECT_EQ(right->Size, 1);
    EXPECT_EQ(model->colours[0].green, 0.5f);
    EXPECT_EQ(model->materials[0].clampMode, moMaterial::kClampU);
    EXPECT_EQ(model->materials[0].mipValue, 0.5f);
}

TEST(moGxmReader, theWritersFramesAlwaysReadBack)
{
    // Frames without vertices are written as none; frames of another size
    // than the positions take the positions' size.
    struct Case
    {
        const char* edge;
        // Number of positions in the model, which is also the size each frame must have after
        // reading.
        int positions;
        std::vector<int> framePoints;
        std::size_t framesRead;
    };
    const Case cases[] = {
        {"frames of no vertices", 0, {0, 0, 0}, 0},
        {"frames with points but no vertices", 0, {2}, 0},
        {"a short and a long frame", 3, {1, 5}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        moModel source;
        source.setName("Frames");
        for (int v = 0; v < c.positions; ++v)
            moTest::addPoint(source.positions, static_cast<float>(v), 0, 0);
        for (const int points : c.framePoints)
        {
            geF3vArray frame;
            // The points start at y = 1, so a point that was kept cannot be mistaken for the
            // default point that fills up a short frame.
            for (int v = 0; v < points; ++v)
                moTest::addPoint(frame, 0, static_cast<float>(v + 1), 0);
            source.Animation.push_back(frame);
        }
        std::unique_ptr<moModel> model = readBack(source, 7);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->Animation.size(), c.framesRead);
        for (std::size_t f = 0; f < c.framesRead; ++f)
        {
            ASSERT_EQ(model->Animation[f].size(), c.positions);
            // With 3 positions, the frame of 1 point reads as (0, 1, 0) and two default points.
            // The frame of 5 reads as y = 1, 2, 3 and loses its last two points.
            for (int v = 0; v < c.positions; ++v)
                expectNear(model->Animation[f][v], v < source.Animation[f].size() ? source.Animation[f][v] : geF3v());
        }
    }
}

TEST(moGxmReader, materialNameTags)
{
    struct Case
    {
        const char* name;
        std::int32_t clamp;
        float mip;
        bool alphaTest;
    };
    // The first clamp tag wins when there are two. Spaces around the mip number are accepted,
    // while text that is no number or a missing closing bracket leaves 1.0. The mip values are
    // exact in binary, so they can be compared without a tolerance.
    const Case cases[] = {
        {"plain", moMaterial::kClampNone, 1.0f, false},
        {"a$clamp(u)b$clamp(v)", moMaterial::kClampU, 1.0f, false},
        {"$clamp(v)", moMaterial::kClampV, 1.0f, false},
        {"$clamp(uv)", moMaterial::kClampUV, 1.0f, false},
        {"$mip(0.5)", moMaterial::kClampNone, 0.5f, false},
        {"$mip( 2.25 )x", moMaterial::kClampNone, 2.25f, false},
        {"$mip(abc)", moMaterial::kClampNone, 1.0f, false},
        {"$mip(0.5", moMaterial::kClampNone, 1.0f, false},
        {"$alphatest(1)", moMaterial::kClampNone, 1.0f, true},
        {"$ALPHATEST(1)", moMaterial::kClampNone, 1.0f, false}, // tags are case-sensitive
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        moModel source;
        moMaterial material;
        // Only the name is set, so the clamp mode, mip value and alpha test read back can have
        // come from nothing but its tags.
        material.name = c.name;
        source.materials.push_back(material);
        std::unique_ptr<moModel> model = readBack(source, 7);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->materials[0].clampMode, c.clamp);
        EXPECT_EQ(model->materials[0].mipValue, c.mip);
        EXPECT_EQ(model->materials[0].alphaTest, c.alphaTest);
    }
}

TEST(moGxmReader, pointsAreTurnedUpright)
{
    // Raw file points, as a modelling tool with z up writes them.
    Bytes file;
    // After the version come the child and frame counts, then colours and materials, all zero
    // here. The two ones stand for the normal and the texture coordinate, and the last number is
    // the vertex count.
    file.modelHeader(2, 0, 0, 0, 0, 1, 1, 0, 2);
    file.f32(0).f32(1).f32(0);       // normal
    file.f32(0.5f).f32(1).f32(0);    // texture coordinate
    file.f32(0).f32(1).f32(0);       // position 0
    file.f32(0).f32(0).f32(1);       // position 1
    moGxmReader reader;
    std::unique_ptr<moModel> model = reader.readBytes(file.data);
    ASSERT_NE(model, nullptr);
    // File y comes out as negative z, and file z as y: (0, 1, 0) becomes (0, 0, -1) and (0, 0, 1)
    // becomes (0, 1, 0). Normals turn the same way as positions, or lighting would no longer match
    // the shape.
    expectNear(model->positions[0], {0, 0, -1});
    expectNear(model->positions[1], {0, 1, 0});
    expectNear(model->normals[0], {0, 0, -1});
    EXPECT_EQ(model->textureCoordinates[0], geF3v(0.5f, 1, 0));
}

TEST(moGxmReader, recordsBeforeTheModelHaveNoName)
{
    moGroup group;
    group.setName("Outer");
    auto model = std::make_unique<moModel>();
    model->setName("Inner");
    moTest::add<moGroup>(*model, "Child");
    group.appendChild(std::move(model));

    moGxmReader reader;
    const std::vector<std::uint8_t> bytes = moGxmWriter::write(group, 7);
    std::unique_ptr<moNode> tree = reader.readTree(bytes);
    ASSERT_NE(tree, nullptr);
    // "Outer" is lost, while "Child", also a group, keeps its name because it lies inside the
    // version-7 model.
    EXPECT_EQ(moTest::names(*tree), (std::vector<std::string>{"NoName", "Inner", "Child"}));
    // A root that is not a model is no source model.
    EXPECT_EQ(reader.readBytes(bytes), nullptr);
}

TEST(moGxmReader, childCountsOfZeroOrBelowMeanNoChildren)
{
    // -32768 is the lowest value a signed 16-bit count can hold. A negative count must not be
    // taken as a large unsigned one.
    for (int count : {0, -1, -32768})
    {
        SCOPED_TRACE(count);
        Bytes file;
        file.modelHeader(2, count, 0, 0, 0, 0, 0, 0, 0);
        moGxmReader reader;
        std::unique_ptr<moModel> model = reader.readBytes(file.data);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getFirstChild(), nullptr);
    }
}

TEST(moGxmReader, faultyFilesReadAsNull)
{
    struct Case
    {
        const char* what;
        Bytes file;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", Bytes{}});
    // A record starts with a kind byte, a version byte and a 16-bit child count. Kind 0 is a group
    // and kind 1 a mesh in the cases below.
    cases.push_back({"unknown kind", Bytes{}.i8(4).i8(1).i16(0)});
    cases.push_back({"group version 2", Bytes{}.i8(0).i8(2).i16(0)});
    // Versions 2 to 7 are read by the tests above, so 8 and 1 are the nearest values on either
    // side.
    cases.push_back({"model version 8", Bytes{}.modelHeader(8, 0, 0, 0, 0, 0, 0, 0, 0)});
    cases.push_back({"model version 1", Bytes{}.modelHeader(1, 0, 0, 0, 0, 0, 0, 0, 0)});
    {
        Bytes b;
        // The calls on the left run before the argument is evaluated, so b.data.size() already
        // counts the header and the length field. Exactly 200 letters follow, and the name is
        // refused for its length, not for missing bytes.
        b.modelHeader(7, 0, 0, 0, 0, 0, 0, 0, 0).i16(200).data.resize(b.data.size() + 200, 'a');
        cases.push_back({"name of 200 bytes", b});
    }
    cases.push_back({"name running past the end", Bytes{}.modelHeader(7, 0, 0, 0, 0, 0, 0, 0, 0).i16(10).i8('a')});
    cases.push_back({"negative name length", Bytes{}.modelHeader(7, 0, 0, 0, 0, 0, 0, 0, 0).i16(-1)});
    // Two positions of three floats need 24 bytes, and only 4 are there.
    cases.push_back({"points running past the end", Bytes{}.modelHeader(2, 0, 0, 0, 0, 0, 0, 0, 2).f32(0)});
    cases.push_back({"count of 2^31", Bytes{}.modelHeader(2, 0, 0, 0, 0, 0, 0, 0x80000000LL, 0)});
    cases.push_back({"negative colour count", Bytes{}.modelHeader(2, 0, 0, -1, 0, 0, 0, 0, 0)});
    cases.push_back({"huge vertex count", Bytes{}.modelHeader(2, 0, 0, 0, 0, 0, 0, 0, 0x7FFFFFFF)});
    // 0x7FFFFFFF squared is about 4.6e18; at 12 bytes a point that makes about 5.5e19, more than
    // 64 bits hold. A size check that simply multiplies would wrap and could let the file through.
    cases.push_back({"frames times vertices overflowing",
                     Bytes{}.modelHeader(2, 0, 0x7FFFFFFF, 0, 0, 0, 0, 0, 0x7FFFFFFF)});
    cases.push_back({"many frames of no vertices", Bytes{}.modelHeader(2, 0, 0x7FFFFFFF, 0, 0, 0, 0, 0, 0)});
    // Frames of no vertices cost the file nothing but the compiler a frame
    // of the whole compiled mesh each.
    cases.push_back({"frames of no vertices", Bytes{}.modelHeader(7, 0, 4, 0, 0, 0, 0, 0, 0).text("frames")});
    cases.push_back({"version-6 layer count 4", Bytes{}.modelHeader(6, 0, 0, 0, 1, 0, 0, 0, 0).i8(4)});
    cases.push_back({"children running past the end", Bytes{}.modelHeader(2, 3, 0, 0, 0, 0, 0, 0, 0)});
    {
        // A mesh range beyond the model's triangles.
        Bytes b;
        // A mesh record with no children, index 0 and size 1, in a model whose triangle count is
        // 0.
        b.modelHeader(2, 1, 0, 0, 0, 0, 0, 0, 0).i8(1).i8(1).i16(0).i32(0).i32(1);
        cases.push_back({"mesh beyond the triangles", b});
    }
    {
        Bytes b;
        // The size is 0, so no triangle would be touched, yet a start below 0 is refused all the
        // same.
        b.modelHeader(2, 1, 0, 0, 0, 0, 0, 0, 0).i8(1).i8(1).i16(0).i32(-1).i32(0);
        cases.push_back({"mesh starting before the triangles", b});
    }
    {
        // Groups nested far deeper than any model.
        Bytes b;
        b.modelHeader(2, 1, 0, 0, 0, 0, 0, 0, 0);
        // Each group announces one child, and the group after the loop announces none. The file is
        // therefore complete, and its depth is the one reason to refuse it.
        for (int i = 0; i < 1000; ++i)
            b.i8(0).i8(1).i16(1);
        b.i8(0).i8(1).i16(0);
        cases.push_back({"nesting too deep", b});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        enLogCapture log;
        moGxmReader reader;
        EXPECT_EQ(reader.readBytes(c.file.data), nullptr);
        EXPECT_EQ(log.text(), ""); // the caller reports it
    }
}

TEST(moGxmReader, indicesOutsideTheirArraysReadAsNull)
{
    struct Case
    {
        const char* what;
        void (*spoil)(moTriangle&);
    };
    // The source has 4 positions and 2 materials, so 4 and 2 are the first indices past the end.
    // -2 is the first value below the permitted -1.
    const Case cases[] = {
        {"position index at the count", [](moTriangle& t) { t.V[2] = 4; }},
        {"colour index below -1", [](moTriangle& t) { t.C[1] = -2; }},
        {"material index at the count", [](moTriangle& t) { t.M = 2; }},
        {"texture index beyond", [](moTriangle& t) { t.Te[0] = 1; }},
        {"normal index beyond", [](moTriangle& t) { t.N[0] = 7; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<moModel> source = moTest::fullModel();
        // The last of the three triangles is spoilt, so a check that stops early would miss it.
        c.spoil(source->Triangles[2]);
        EXPECT_EQ(readBack(*source, 7), nullptr);
    }
    // -1 everywhere is no element, not a fault.
    std::unique_ptr<moModel> source = moTest::fullModel();
    source->Triangles[0] = moTriangle{};
    EXPECT_NE(readBack(*source, 7), nullptr);
}

TEST(moGxmReader, everyTruncationReadsAsNull)
{
    std::unique_ptr<moModel> source = moTest::fullModel();
    const std::vector<std::uint8_t> bytes = moGxmWriter::write(*source, 7);
    ASSERT_GT(bytes.size(), 200u);
    moGxmReader reader;
    // The whole file has to read first; otherwise the nulls below would prove nothing about the
    // cuts.
    ASSERT_NE(reader.readBytes(bytes), nullptr);
    // Runs from no bytes at all to one byte short of the full file. One reader serves all the
    // calls, so nothing left from the good read may make a cut file succeed.
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        EXPECT_EQ(reader.readBytes(std::span(bytes.data(), size)), nullptr);
    }
}

TEST(moGxmReader, spoiltBytesNeverCrash)
{
    // Seeded, so a failure repeats: every result is null or a model whose
    // meshes lie within its triangles.
    std::unique_ptr<moModel> source = moTest::fullModel();
    const std::vector<std::uint8_t> bytes = moGxmWriter::write(*source, 7);
    // The standard fixes the output of mt19937 for a given seed. Taking remainders of it directly,
    // not through a distribution, keeps the changes the same with every standard library.
    std::mt19937 random(20);
    for (int round = 0; round < 2000; ++round)
    {
        std::vector<std::uint8_t> spoilt = bytes;
        // One to four bytes are overwritten. A byte may be hit twice or receive its old value, so
        // a round can leave the file as it was.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c)
            spoilt[random() % spoilt.size()] = static_cast<std::uint8_t>(random());
        moGxmReader reader;
        std::unique_ptr<moModel> model = reader.readBytes(spoilt);
        if (!model)
            continue;
        // The stack holds plain pointers into the tree that model owns, so model must live until
        // the walk ends.
        std::vector<moNode*> stack{model.get()};
        while (!stack.empty())
        {
            const moNode* node = stack.back();
            stack.pop_back();
            if (const moMesh* mesh = node->asMesh())
            {
                EXPECT_TRUE(model->holdsTriangles(mesh->Index, mesh->Size)) << round;
            }
            for (moNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
                stack.push_back(child);
        }
    }
}

class moGxmFile : public fileTest::TempFolder
{
};

TEST_F(moGxmFile, readsTheFileByItsGameName)
{
    std::unique_ptr<moModel> source = moTest::fullModel();
    const std::vector<std::uint8_t> bytes = moGxmWriter::write(*source, 7);
    // On disk the names are lower case, while the read below asks in mixed case with a backslash;
    // the reader has to bring the two together.
    std::filesystem::create_directory(m_root / "datagx");
    // The string is built from an iterator range, so zero bytes in the model do not end it early.
    fileTest::writeAll(m_root / "datagx" / "car.gxm", std::string(bytes.begin(), bytes.end()));

    moGxmReader reader;
    std::unique_ptr<moModel> model = reader.read("DataGX\\Car.gxm");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getName(), "Full");
    EXPECT_EQ(reader.read("datagx\\no such model.gxm"), nullptr);
}
