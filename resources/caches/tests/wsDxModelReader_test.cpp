// The ".dx" cache: what the writer stores and the reader makes of it.
#include "resources/caches/wsDxModelReader.h"
#include "resources/caches/wsDxModelWriter.h"

#include "collision/bsp/moBspTree.h"
#include "collision/hulls/moConvexHull.h"
#include "collision/hulls/moConvexHullBuilder.h"
#include "collision/hulls/moHullFace.h"
#include "collision/hulls/moHullKernel.h"
#include "core/broker/enBroker.h"
#include "core/files/enByteReader.h"
#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "resources/caches/enCacheFile.h"
#include "render/model/wsDxBoindNode.h"
#include "render/model/wsDxGroupNode.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/model/wsDxObjectNode.h"
#include "render/model/wsDxSortPlaneNode.h"
#include "render/model/wsDxSphereNode.h"
#include "render/model/wsDxSwitchCaseNode.h"
#include "render/model/wsDxSwitchNode.h"
#include "resources/caches/moBspStream.h"
#include "resources/caches/moHullStream.h"
#include "resources/caches/tests/wsDxTestModels.h"
#include "resources/tests/moTestModels.h"
#include "resources/surfaces/wsDxTextureScroller.h"

#include <gtest/gtest.h>

#include <algorithm>

using wsDxTest::fullModel;
using wsDxTest::onePlaneTree;

namespace
{
constexpr const char* kFolder = "datagx\\cars\\";

// Texture handles stand for the names "tex<handle>"; the reader's lookups
// are recorded and answered with new handles.
struct FakeTextures
{
    wsDxModelWriter writer()
    {
        return wsDxModelWriter([](std::uint32_t handle) {
            return enName(("elsewhere\\tex" + std::to_string(handle)).c_str());
        });
    }
    wsDxModelReader reader()
    {
        return wsDxModelReader([this](enName name) {
            looked.push_back(name);
            return static_cast<std::uint32_t>(looked.size() + 100);
        });
    }
    std::vector<enName> looked;
};

std::unique_ptr<wsDxModel> parse(const std::vector<std::uint8_t>& bytes, FakeTextures& textures)
{
    enByteReader in(bytes.data(), bytes.size());
    return textures.reader().parse(in, kFolder);
}

class DxCacheTest : public testing::Test
{
protected:
    void SetUp() override { enBroker::instance().clear(); }
    void TearDown() override
    {
        enBroker::instance().clear();
        moHullKernel::setThickness(moHullKernel::kInitialThickness);
    }
    FakeTextures textures;
};

TEST_F(DxCacheTest, AFullModelReadsBackAsWrittenApartFromWhatTheFileDoesNotKeep)
{
    const std::unique_ptr<wsDxModel> original = fullModel();
    const std::vector<std::uint8_t> bytes = textures.writer().encode(*original);
    enLogCapture log;
    std::unique_ptr<wsDxModel> read = parse(bytes, textures);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(log.text(), "BSP memory : 52 \n"); // one plane node and two leaves
    EXPECT_EQ(read->size, bytes.size());

    // One group level more: the stored root is the new root's only child.
    ASSERT_NE(read->mesh, nullptr);
    wsDxNode& root = *read->mesh->root;
    ASSERT_NE(root.asGroup(), nullptr);
    ASSERT_EQ(root.countChildren(), 1);
    const wsDxNodeProcessor* meshNode = root.getFirstChild()->getFirstChild()->asMesh();
    ASSERT_NE(meshNode, nullptr);
    const auto* scroller = meshNode->effect ? meshNode->effect->asTextureScroller() : nullptr;
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->speedU, 0.0f);
    EXPECT_EQ(scroller->speedV, 1.0f);
    // Textures looked up again by the cache's folder and the stored file name;
    // layers without one stay empty.
    ASSERT_EQ(textures.looked.size(), 1u);
    EXPECT_EQ(textures.looked[0], [] {
        enName name;
        name.setFromPath("datagx\\cars\\tex3.tga");
        return name;
    }());
    EXPECT_EQ(meshNode->textures[0], 101u);
    EXPECT_EQ(meshNode->textures[1], 0u);
    // Frames: the empty one is missing.
    ASSERT_EQ(read->animation->size(), 2);
    EXPECT_EQ(read->animation->frame(1), nullptr);
    EXPECT_EQ((*read->animation->frame(0))[2], geF3v(1, 1, 1));
    // Squared radii come from the radii.
    EXPECT_EQ(read->bounds->radiusSquared, 0.5625f);
    // Surface names: each text once, in order of first use, case kept apart.
    EXPECT_EQ(wsDxModelWriter::collectSurfaceNames(*read->landDatabase),
              (std::vector<std::string>{"Grass", "grass"}));
    EXPECT_EQ(read->landDatabase->triangles()[2].name, enName("Grass").getId());
    EXPECT_EQ(read->switches->count(), 2);
    ASSERT_NE(read->switches->get(enName("lights")), nullptr);
    EXPECT_EQ(read->switches->get(enName("lights"))->index, 1);
    EXPECT_EQ(read->switches->get(enName("lights"))->stateCount, 3);

    // Everything else is as it was: without the extra group the model writes
    // the same bytes again (texture handles map back to the same file names).
    std::unique_ptr<wsDxNode> added = std::move(read->mesh->root);
    wsDxNode* stored = added->getFirstChild();
    added->removeChild(stored);
    read->mesh->root.reset(stored);
    for (std::uint32_t& handle : read->mesh->root->getFirstChild()->asMesh()->textures)
        handle = handle == 101u ? 3u : handle;
    EXPECT_EQ(textures.writer().encode(*read), bytes);
}

TEST_F(DxCacheTest, ASectionsFieldsLandWhereTheFormatPutsThem)
{
    // One plane with two leaves: 20 bytes of counts and a 58-byte root record.
    enByteSink out;
    moBspStream::write(*onePlaneTree(), out);
    moTest::Bytes expected;
    expected.i32(1).i32(1).i32(1).i32(1).i32(0);
    expected.i32(0).i32(0).i8(1).f32(0).f32(1).f32(0).f32(-2).i32(7).i8(0);
    expected.i8(1).i8(1).i32(-1).i32(0).i32(0); // negative child: a solid leaf
    expected.i8(1).i8(1).i32(1).i32(0).i32(0);  // positive child: an empty leaf
    ASSERT_EQ(expected.data.size(), 20u + 58u);
    EXPECT_EQ(out.bytes, expected.data);

    // A model of a mesh alone: the header and one section.
    wsDxModel bare;
    bare.mesh = std::make_unique<wsDxMesh>();
    bare.mesh->root = std::make_unique<wsDxGroupNode>();
    moTest::Bytes meshOnly;
    meshOnly.i32(0xD00D).i32(135).i32(1337).i32(0).i32(0).i32(0).i32(1).i32(0);
    EXPECT_EQ(textures.writer().encode(bare), meshOnly.data);
}

TEST_F(DxCacheTest, BoindChildrenThatAreNoSpheresAreWrappedInSpheresAroundTheirVertices)
{
    moTest::Bytes bytes;
    bytes.i32(0xD00D).i32(135).i32(1337).i32(3);
    for (const geF3v& p : {geF3v(0, 0, 0), geF3v(4, 0, 0), geF3v(0, 0, 2)})
        bytes.f32(p.x).f32(p.y).f32(p.z);
    bytes.data.resize(bytes.data.size() + 3 * 12 + 3 * 4, 0); // normals, colours
    bytes.i32(0).i32(3).i16(0).i16(1).i16(2);
    const auto meshNode = [&bytes](int first, int count) {
        bytes.i32(2).i32(0).i32(-1).i32(first).i32(count).i32(1).i32(0).f32(1).i8(0).i8(0).i8(0).i8(0).i32(0).i32(0);
    };
    bytes.i32(4).i32(3);            // the boind node, children A, B and C
    meshNode(0, 2);                 // A: vertices 0 and 1
    bytes.i32(0);
    bytes.i32(3).f32(9).f32(9).f32(9).f32(1).i32(0); // B: already a sphere
    bytes.i32(1).i32(1);            // C: a group holding a mesh of vertex 2
    meshNode(2, 1);
    bytes.i32(0);
    std::unique_ptr<wsDxModel> model = parse(bytes.data, textures);
    ASSERT_NE(model, nullptr);
    wsDxNode* boind = model->mesh->root->getFirstChild();
    ASSERT_NE(boind->asBoind(), nullptr);
    EXPECT_TRUE(static_cast<wsDxBoindNode*>(boind)->tableBuilt());
    std::vector<wsDxSphereNode*> spheres;
    for (wsDxNode* child = boind->getFirstChild(); child != nullptr; child = child->getNextSibling())
        spheres.push_back(child->asSphere());
    ASSERT_EQ(spheres.size(), 3u);
    ASSERT_TRUE(spheres[0] && spheres[1] && spheres[2]);
    EXPECT_EQ(spheres[0]->centre, geF3v(9, 9, 9));
    EXPECT_EQ(spheres[1]->centre, geF3v(2, 0, 0));
    EXPECT_EQ(spheres[1]->radius, 2.0f);
    EXPECT_EQ(spheres[1]->radiusSquared, 4.0f);
    ASSERT_NE(spheres[1]->getFirstChild(), nullptr);
    EXPECT_NE(spheres[1]->getFirstChild()->asMesh(), nullptr);
    EXPECT_EQ(spheres[2]->centre, geF3v(0, 0, 2));
    EXPECT_EQ(spheres[2]->radius, 0.0f);
    EXPECT_NE(spheres[2]->getFirstChild()->asGroup(), nullptr);
}

TEST_F(DxCacheTest, TextureNamesReadBackWholeWhateverTheirDots)
{
    // A material texture "Paint.V2.tga" has the resource name "cars\paint.v2".
    struct Case
    {
        const char* edge;
        const char* texture;
        const char* readBack; // "" for no texture
    };
    const Case cases[] = {
        {"no dot", "cars\\paint", "cars\\paint"},
        {"a dotted name", "cars\\paint.v2", "cars\\paint.v2"},
        {"two dots and a trailing one", "cars\\a.b.", "cars\\a.b."},
        {"a folder, no file: kept as it is", "cars\\", "cars\\"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        wsDxModel model;
        model.mesh = std::make_unique<wsDxMesh>();
        model.mesh->root = std::make_unique<wsDxNodeProcessor>();
        model.mesh->root->asMesh()->textures[0] = 1;
        const wsDxModelWriter writer([&c](std::uint32_t) { return enName(c.texture); });
        const std::vector<std::uint8_t> bytes = writer.encode(model);
        textures.looked.clear();
        std::unique_ptr<wsDxModel> read = parse(bytes, textures);
        ASSERT_NE(read, nullptr);
        std::vector<enName> expected;
        if (*c.readBack)
            expected.push_back(enName(c.readBack));
        EXPECT_EQ(textures.looked, expected);
        // Saved again under the name read back, the cache stays as it was.
        std::unique_ptr<wsDxNode> added = std::move(read->mesh->root);
        wsDxNode* stored = added->getFirstChild();
        added->removeChild(stored);
        read->mesh->root.reset(stored);
        const wsDxModelWriter again([&c](std::uint32_t) { return enName(c.readBack); });
        EXPECT_EQ(again.encode(*read), bytes);
    }
}

TEST_F(DxCacheTest, WhatTheWriterStoresForEmptyPartsReadsBack)
{
    // Texture sets of a mesh without vertices hold nothing: none are stored.
    wsDxModel empty;
    empty.mesh = std::make_unique<wsDxMesh>();
    empty.mesh->root = std::make_unique<wsDxGroupNode>();
    empty.mesh->textureSets.resize(2);
    const std::vector<std::uint8_t> bytes = textures.writer().encode(empty);
    moTest::Bytes expected;
    expected.i32(0xD00D).i32(135).i32(1337).i32(0).i32(0).i32(0).i32(1).i32(0);
    EXPECT_EQ(bytes, expected.data);
    std::unique_ptr<wsDxModel> read = parse(bytes, textures);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->mesh->textureSets.empty());
    // An older cache that stored such sets reads them as none.
    moTest::Bytes older;
    older.i32(0xD00D).i32(135).i32(1337).i32(0).i32(1000000).i32(0).i32(1).i32(0);
    read = parse(older.data, textures);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->mesh->textureSets.empty());
}

TEST_F(DxCacheTest, SwitchesOfOneNameShareOneEntryAndKeepTheirOwnIndices)
{
    moTest::Bytes bytes;
    bytes.i32(0xD00D).i32(135).i32(1337).i32(0).i32(0).i32(0);
    bytes.i32(1).i32(2);
    bytes.i32(7).i32(4).i8('d').i8('o').i8('o').i8('r').i32(2).i32(0);
    bytes.i32(7).i32(4).i8('d').i8('o').i8('o').i8('r').i32(4).i32(0);
    std::unique_ptr<wsDxModel> model = parse(bytes.data, textures);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->switches->count(), 1);
    EXPECT_EQ(model->switches->get(enName("door"))->index, 1);
    EXPECT_EQ(model->switches->get(enName("door"))->stateCount, 4);
    wsDxNode* group = model->mesh->root->getFirstChild();
    EXPECT_EQ(group->getFirstChild()->asSwitch()->switchIndex, 0);
    EXPECT_EQ(group->getLastChild()->asSwitch()->switchIndex, 1);
}

// The lengths of the file after each section: the writer's order, found by
// taking the parts away from the back.
std::vector<std::size_t> sectionEnds(FakeTextures& textures)
{
    std::unique_ptr<wsDxModel> model = fullModel();
    std::vector<std::size_t> ends;
    const auto mark = [&] { ends.push_back(textures.writer().encode(*model).size()); };
    mark();
    model->boinds.reset();
    mark();
    model->landDatabase.reset();
    mark();
    model->bounds.reset();
    mark();
    model->collision->cylinder.reset();
    mark();
    model->collision->hulls.reset();
    mark();
    model->collision->bspTree.reset();
    mark();
    model->collision->triangleGrid.reset();
    mark();
    model->collision->triangles.reset();
    mark();
    model->animation.reset();
    mark();
    ends.push_back(8); // the header alone
    return ends;
}

TEST_F(DxCacheTest, AFileCutBetweenSectionsReadsAsTheSectionsBeforeAndOneCutInsideAsNothing)
{
    const std::vector<std::uint8_t> bytes = textures.writer().encode(*fullModel());
    std::vector<std::size_t> ends = sectionEnds(textures);
    std::sort(ends.begin(), ends.end());
    ASSERT_EQ(ends.back(), bytes.size());
    enLogCapture log; // the BSP memory lines
    const auto readsAs = [&](std::size_t length) {
        return parse({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)}, textures) != nullptr;
    };
    for (std::size_t length = 0; length < 8; ++length)
        EXPECT_FALSE(readsAs(length)) << length;
    // Each section cut on its boundary, in its tag (which ends the data),
    // and inside its payload: first bytes, middle and last byte.
    for (std::size_t s = 0; s + 1 < ends.size(); ++s)
    {
        const std::size_t start = ends[s];
        const std::size_t next = ends[s + 1];
        SCOPED_TRACE(start);
        for (std::size_t length : {start, start + 1, start + 3})
            EXPECT_TRUE(readsAs(length)) << length;
        for (std::size_t length : {start + 4, start + 5, (start + next) / 2, next - 1})
            EXPECT_FALSE(readsAs(length)) << length;
    }
    const std::unique_ptr<wsDxModel> headerOnly = parse({bytes.begin(), bytes.begin() + 8}, textures);
    ASSERT_NE(headerOnly, nullptr);
    EXPECT_EQ(headerOnly->mesh, nullptr);
    EXPECT_EQ(headerOnly->size, 8u);
}

TEST_F(DxCacheTest, CorruptFilesGiveNoModel)
{
    const auto header = [] {
        moTest::Bytes b;
        b.i32(0xD00D).i32(135);
        return b;
    };
    // A mesh of three vertices and one triangle in one mesh node.
    const auto withMesh = [&](int lastIndex, std::int64_t largest = -1) {
        moTest::Bytes b = header();
        b.i32(1337).i32(3);
        b.data.resize(b.data.size() + 3 * 12 * 2 + 3 * 4, 0);
        b.i32(0).i32(3).i16(0).i16(1).i16(lastIndex);
        b.i32(2).i32(0).i32(largest).i32(0).i32(3).i32(1).i32(0).f32(1).i8(0).i8(0).i8(0).i8(0).i32(0).i32(0).i32(0);
        return b;
    };
    struct Case
    {
        const char* what;
        moTest::Bytes bytes;
    };
    std::vector<Case> cases = {
        {"wrong magic", moTest::Bytes().i32(0xD00E).i32(135)},
        {"wrong version", moTest::Bytes().i32(0xD00D).i32(134)},
        {"negative vertex count", header().i32(1337).i32(-1)},
        {"vertex count beyond the data", header().i32(1337).i32(1000000)},
        {"index beyond the vertices", withMesh(3)},
        {"largest index beyond the ints' half", withMesh(2, 0x7FFFFFFF)},
        {"largest index above the indices' own", withMesh(2, 3)},
        {"largest index below the indices' own", withMesh(2, 1)},
        {"node range beyond the indices", [&] {
             moTest::Bytes b = header();
             b.i32(1337).i32(0).i32(0).i32(0);
             b.i32(2).i32(0).i32(-1).i32(0).i32(3).i32(1).i32(0).f32(1).i32(0).i32(0).i32(0).i32(0);
             return b;
         }()},
        {"unknown node kind", header().i32(1337).i32(0).i32(0).i32(0).i32(9).i32(0)},
        {"switch name of length 0", header().i32(1337).i32(0).i32(0).i32(0).i32(7).i32(0).i32(2).i32(0)},
        // A name whose first byte is 0 read as empty, and was then written with length 0.
        {"switch name holding a zero byte", header().i32(1337).i32(0).i32(0).i32(0).i32(7).i32(2).i8(0).i8('d')
                                                .i32(2).i32(0)},
        {"texture name holding a separator", header().i32(1337).i32(0).i32(0).i32(0)
                                                 .i32(2).i32(0).i32(-1).i32(0).i32(0).i32(1).i32(0).f32(1)
                                                 .i8(0).i8(0).i8(0).i8(0).i32(0).i32(1).i32(5)
                                                 .i8('c').i8('a').i8('r').i8('s').i8('\\').i32(0)},
        {"texture name holding a zero byte", header().i32(1337).i32(0).i32(0).i32(0)
                                                 .i32(2).i32(0).i32(-1).i32(0).i32(0).i32(1).i32(0).f32(1)
                                                 .i8(0).i8(0).i8(0).i8(0).i32(0).i32(1).i32(2)
                                                 .i8('a').i8(0).i32(0)},
        {"land surface name holding a zero byte", header().i32(1400).f32(20).i32(1).i32(1)
                                                      .f32(0).f32(0).f32(0).f32(0).f32(0).f32(0)
                                                      .i32(0).i32(1).i32(2).i8(0).i8('m').i32(0)},
        {"negative child count", header().i32(1337).i32(0).i32(0).i32(0).i32(1).i32(-1)},
        {"collision index beyond the vertices", withMesh(2).i32(1).i32(3).i32(0).i32(1).i32(3)},
        {"negative frame count", withMesh(2).i32(1338).i32(-2)},
        {"frame of another vertex count", withMesh(2).i32(1338).i32(1).i32(1).f32(0).f32(0).f32(0)},
        {"too few BSP plane nodes", header().i32(100).i32(2).i32(1).i32(0).i32(0).i32(0)
                                        .i32(0).i32(0).i8(0).i8(0) // the root, no plane
                                        .i8(1).i8(0)               // a plane node behind it
                                        .i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0)},
        {"BSP counts beyond the data", header().i32(100).i32(1000).i32(0).i32(0).i32(0).i32(0)},
        {"grid cell count unlike its counts", header().i32(2).f32(1).f32(1).f32(1).f32(1)
                                                  .i32(0).i32(0).i32(0).i32(0).i32(0).i32(0)
                                                  .f32(0).f32(0).f32(0).f32(1).f32(1).f32(1)
                                                  .i32(1).i32(1).i32(1).i32(1).i32(2).i32(0).i32(0)},
        {"land triangle naming no surface", header().i32(1400).f32(20).i32(1).i32(1)
                                                .f32(0).f32(0).f32(0).f32(0).f32(0).f32(0)
                                                .i32(0).i32(0).i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0)
                                                .i32(0).i32(0).i32(0).i32(0).i32(0).f32(0).f32(1).f32(0).f32(0)},
        {"land cell naming no triangle", header().i32(1400).f32(20).i32(1).i32(1)
                                             .f32(0).f32(0).f32(0).f32(0).f32(0).f32(0)
                                             .i32(1).i32(0).i32(0).i32(0)},
        // 56 bytes whose corners ask for 60 GB of cells, or for more than an int counts.
        {"land corners a million units apart", header().i32(1400).f32(20).i32(0).i32(0)
                                                   .f32(0).f32(0).f32(0).f32(1e6f).f32(0).f32(1e6f)
                                                   .i32(0).i32(0)},
        {"land corners beyond the ints", header().i32(1400).f32(20).i32(0).i32(0)
                                             .f32(0).f32(0).f32(0).f32(1e30f).f32(0).f32(1e30f)
                                             .i32(0).i32(0)},
        {"land corners unlike the stored grid", header().i32(1400).f32(20).i32(1).i32(1)
                                                    .f32(0).f32(0).f32(0).f32(800000).f32(0).f32(800000)
                                                    .i32(0).i32(0).i32(0)},
        {"land corners not finite", header().i32(1400).f32(20).i32(1).i32(1)
                                        .f32(0).f32(0).f32(0).f32(INFINITY).f32(0).f32(1)
                                        .i32(0).i32(0).i32(0)},
        {"boind neighbour out of range", header().i32(1500).i32(1).i32(1).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0)
                                             .i32(1).i32(0)},
        {"repeated section", header().i32(102).f32(1).f32(1).i32(102).f32(1).f32(1)},
    };
    // Hulls of one vertex on one point; the last numbers of the record vary.
    const auto hullSection = [&](int vertexPoint, int edgeEnd) {
        moTest::Bytes b = header();
        b.i32(101).i32(1).i32(0).f32(0).f32(0).f32(0).f32(1); // the sphere
        for (int hull = 0; hull < 2; ++hull)
        {
            b.i32(1).i32(0).f32(0).f32(0).f32(0); // vertex positions
            b.i32(1).i32(0).f32(0).f32(0).f32(0); // centre
            b.i32(1).i32(vertexPoint);            // vertices
            b.i32(1).i32(0).i32(edgeEnd);         // edges
            b.i32(0);                             // faces
            b.i32(-1).i32(-1);                    // the edge's faces
        }
        return b;
    };
    ASSERT_NE(parse(hullSection(0, 0).data, textures), nullptr); // the well-formed one
    ASSERT_NE(parse(withMesh(2, 2).data, textures), nullptr);    // the largest index as it is
    cases.push_back({"hull vertex on no point", hullSection(1, 0)});
    {
        // Three vertices all on point 0 of three points: a copy of the hull
        // would leave vertices 1 and 2 without a position.
        moTest::Bytes b = header();
        b.i32(101).i32(1).i32(0).f32(0).f32(0).f32(0).f32(1);
        for (int hull = 0; hull < 2; ++hull)
        {
            b.i32(3).i32(0).f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(0).f32(1).f32(0);
            b.i32(1).i32(0).f32(0).f32(0).f32(0);
            b.i32(3).i32(0).i32(0).i32(0);
            b.i32(0).i32(0);
        }
        cases.push_back({"hull vertices all on point 0", b});
    }
    cases.push_back({"hull edge naming no vertex", hullSection(0, 1)});
    // Node records nested deeper than anything the compiler writes.
    {
        moTest::Bytes b = header();
        b.i32(1337).i32(0).i32(0).i32(0);
        for (int depth = 0; depth < 5000; ++depth)
            b.i32(1).i32(1);
        cases.push_back({"nesting too deep", b});
    }
    enLogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parse(c.bytes.data, textures), nullptr);
    }
}
// A cache file is saved whole or not at all: more bytes than a file's
// 32-bit length holds are refused before anything is written.
class CacheFile : public fileTest::TempFolder
{
};

TEST_F(CacheFile, BytesBeyondAFilesLengthAreNotSavedCut)
{
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    enLogCapture log;
    // The size alone is looked at: nothing is read when it is refused.
    EXPECT_FALSE(enCacheFile::save("big.dx", bytes, std::size_t{enCacheFile::kMostBytes} + 1));
    EXPECT_FALSE(std::filesystem::exists(m_root / "big.dx"));
    EXPECT_EQ(log.text(), "enCacheFile: [big.dx] would hold 4294967296 bytes, more than a file can - not saved\n");

    log.clear();
    EXPECT_TRUE(enCacheFile::save("small.dx", bytes, sizeof bytes));
    EXPECT_EQ(fileTest::readAll(m_root / "small.dx"), std::string("\1\2\3\4", 4));
    EXPECT_EQ(log.text(), "");
}
} // namespace
