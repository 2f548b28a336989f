/*
 * Splits the triangles under a "$boind_split" node between two neighbouring unit squares and
 * checks who gets what. The fixture builds the boind volumes from a plan model and adds the split
 * node; each test then adds meshes, calls runSplit once and looks at the splitter's triangle list,
 * the per-boind copies and the log. Meshes have to be added before runSplit, as the copies are
 * made there. Expected boinds follow from the x and z of the triangles alone.
 */
#include "tools/optimiser/moBoindSplitter.h"
#include "tools/optimiser/moBoindVisibility.h"
#include "tools/optimiser/moBoindVolumeBuilder.h"
#include "tools/optimiser/tests/moBoindPlan.h"

#include "core/tests/enLogCapture.h"
#include "resources/source/moBoind.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{
// Boind 0 is the unit square in x-z, boind 1 the one beside it at x 1 to 2.
class BoindSplitTest : public testing::Test
{
protected:
    BoindSplitTest()
    {
        model = moBoindPlan::planModel({{0, 0, 0.0f}, {1, 0, 0.5f}});
        volumes.build(*model);
        // Only the construction counts: it is given the volumes before the split, and the object
        // is not used afterwards.
        moBoindVisibility seeded(volumes.volumes);
        split = moTest::add<moGroup>(*model, "scenery$boind_split");
    }

    // A mesh under the split node holding the given triangles (x, z pairs).
    moMesh* addMesh(const char* name, const std::vector<std::array<float, 6>>& triangles)
    {
        // A mesh names its triangles by first index and count, so they are appended in one
        // unbroken run.
        const int first = static_cast<int>(model->Triangles.size());
        for (const auto& t : triangles)
        {
            // Each triangle gets three positions of its own, at a height of 7 that differs from
            // the plan's 3.
            const int v = model->positions.size();
            for (int k = 0; k < 3; ++k)
                model->positions.append({t[static_cast<size_t>(2 * k)], 7.0f, t[static_cast<size_t>(2 * k + 1)]});
            moTriangle triangle = moTest::triangle(v, v + 1, v + 2);
            // A value to recognise in the copied triangle.
            triangle.M = 4;
            model->Triangles.push_back(triangle);
        }
        return moTest::addMesh(*split, name, first, static_cast<int>(triangles.size()));
    }

    void runSplit()
    {
        // Capturing starts here, so messages from building the volumes do not get into logText.
        enLogCapture log;
        splitter.split(volumes.volumes, *model, split);
        logText = log.text();
    }

    // Copies stand in boind order under the split node, so the boind's index is the child's
    // position; null if there are too few.
    moNode* copyOf(int boind) const
    {
        moNode* copy = splitter.splitNode()->getFirstChild();
        for (int i = 0; i < boind && copy; ++i)
            copy = copy->getNextSibling();
        return copy;
    }

    // Null when the copy has no such mesh, which is how the tests show that a boind without
    // triangles gets no empty mesh.
    static moMesh* meshNamed(moNode* copy, const std::string& name)
    {
        for (moNode* child = copy->getFirstChild(); child; child = child->getNextSibling())
            if (child->getName() == name)
                return child->asMesh();
        return nullptr;
    }

    std::unique_ptr<moModel> model;
    moBoindVolumeBuilder volumes;
    moGroup* split = nullptr;
    moBoindSplitter splitter;
    std::string logText;
};

// The centre is at x (0.8 + 1.6 + 1.6) / 3 = 1.33 and z 0.4, while the first corner lies in boind
// 0.
const std::array<float, 6> acrossTheEdge = {0.8f, 0.2f, 1.6f, 0.2f, 1.6f, 0.8f}; // centre in boind 1
const std::array<float, 6> insideZero = {0.1f, 0.1f, 0.4f, 0.1f, 0.4f, 0.4f};
const std::array<float, 6> insideOne = {1.1f, 0.1f, 1.4f, 0.1f, 1.4f, 0.4f};
// no corner inside boind 0, but an edge across its corner near the origin
const std::array<float, 6> edgeAcross = {-0.5f, 0.8f, 0.8f, -0.5f, -1.0f, -1.0f};
const std::array<float, 6> farAway = {5, 5, 6, 5, 6, 6};
}

TEST_F(BoindSplitTest, triangleAcrossTheSharedEdgeBelongsWhereItsCentreIs)
{
    addMesh("ground", {acrossTheEdge});
    runSplit();
    ASSERT_EQ(splitter.triangles().size(), 1u);
    // The owner comes first, then the other boind touched, so the list is not in rising order.
    EXPECT_EQ(splitter.triangles()[0].boinds, (std::vector<int32_t>{1, 0}));
    // Boind 0 also lists boind 1, whose triangle reaches into it; boind 1 lists only itself.
    EXPECT_EQ(volumes.volumes[0].nodes, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(volumes.volumes[1].nodes, (std::vector<int32_t>{1}));
    EXPECT_EQ(meshNamed(copyOf(0), "ground"), nullptr);
    const moMesh* held = meshNamed(copyOf(1), "ground");
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->Size, 1);
    const moTriangle& t = model->Triangles[static_cast<size_t>(held->Index)];
    EXPECT_EQ(model->positions[t.V[1]].x, 1.6f);
    EXPECT_EQ(model->positions[t.V[1]].y, 7.0f);
    EXPECT_EQ(t.M, 4);
    EXPECT_EQ(t.N[0], -1);
    EXPECT_EQ(t.C[0], -1);
}

TEST_F(BoindSplitTest, ownerIsTheLowestOverlappedBoindWhenNoneHoldsTheCentre)
{
    // The first triangle's centre is at about (-0.23, -0.23), outside both squares, though one
    // edge cuts boind 0 from (0, 0.3) to (0.3, 0). The second touches neither.
    addMesh("ground", {edgeAcross, farAway});
    runSplit();
    EXPECT_EQ(splitter.triangles()[0].boinds, (std::vector<int32_t>{0}));
    EXPECT_TRUE(splitter.triangles()[1].boinds.empty());
    const moMesh* held = meshNamed(copyOf(0), "ground");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Size, 1); // the far triangle is in no copy
    EXPECT_EQ(meshNamed(copyOf(1), "ground"), nullptr);
}

TEST_F(BoindSplitTest, copiesHoldOnlyTheMeshesWithTrianglesOfTheirBoind)
{
    // Read before the run, which puts a new node in the split node's place.
    moNode* oldParent = split->getParent();
    addMesh("left", {insideZero});
    // The boinds alternate 1, 0, 1, so the triangles of boind 1 have to be brought together into
    // one run.
    addMesh("both", {insideOne, insideZero, insideOne});
    runSplit();

    moNode* boindNode = splitter.splitNode();
    ASSERT_NE(boindNode->asBoind(), nullptr);
    EXPECT_FALSE(boindNode->optimisable);
    EXPECT_EQ(boindNode->getParent(), oldParent);
    EXPECT_EQ(oldParent->getLastChild(), boindNode);
    ASSERT_EQ(boindNode->countChildren(), 2);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(copyOf(i)->getName(), "scenery$boind_split");
        EXPECT_FALSE(copyOf(i)->optimisable);
    }
    EXPECT_NE(meshNamed(copyOf(0), "left"), nullptr);
    EXPECT_EQ(meshNamed(copyOf(1), "left"), nullptr);
    const moMesh* both0 = meshNamed(copyOf(0), "both");
    const moMesh* both1 = meshNamed(copyOf(1), "both");
    ASSERT_NE(both0, nullptr);
    ASSERT_NE(both1, nullptr);
    EXPECT_EQ(both0->Size, 1);
    EXPECT_EQ(both1->Size, 2);
    // Each copy has a run of triangles of its own.
    EXPECT_NE(both0->Index, both1->Index);
    const moTriangle& first1 = model->Triangles[static_cast<size_t>(both1->Index)];
    EXPECT_EQ(model->positions[first1.V[0]].x, 1.1f);
}

TEST_F(BoindSplitTest, histogramCountsBoindsPerTriangle)
{
    addMesh("ground", {acrossTheEdge, insideZero, farAway, insideOne});
    runSplit();
    std::string expected;
    // farAway is in no boind, insideZero and insideOne are in one each, and acrossTheEdge is in
    // two: 1, 2, 1. Lines with a count of zero are printed as well.
    const int counts[10] = {1, 2, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int n = 0; n < 10; ++n)
        expected += "Num tris in " + std::to_string(n) + " boinds : " + std::to_string(counts[n]) + "\n";
    expected += "Num tris in 10 or more boinds : 0\n";
    EXPECT_EQ(logText, expected);
}

TEST_F(BoindSplitTest, cornerValuesAreCopiedIntoNewEntries)
{
    moMesh* mesh = addMesh("ground", {insideZero});
    // Good only until the run, which may grow the triangle array; the copy is therefore looked up
    // afresh afterwards.
    moTriangle& source = model->Triangles[static_cast<size_t>(mesh->Index)];
    model->normals.append({0, 1, 0});
    model->textureCoordinates.append({0.25f, 0.75f, 0});
    model->secondTextureCoordinates.append({0.5f, 0.5f, 0});
    model->colours.push_back({0.1f, 0.2f, 0.3f, 0.4f});
    // Each kind of value is set on a different corner, so a mix-up of corners or arrays would
    // show.
    source.N[0] = 0;
    source.Te[1] = 0;
    source.C[2] = static_cast<int32_t>(model->colours.size() - 1);
    const size_t coloursBefore = model->colours.size();
    runSplit();
    const moMesh* held = meshNamed(copyOf(0), "ground");
    ASSERT_NE(held, nullptr);
    const moTriangle& t = model->Triangles[static_cast<size_t>(held->Index)];
    // The source normal was entry 0, so its copy is entry 1. Corner 1 had none and stays at -1.
    EXPECT_EQ(t.N[0], 1);
    EXPECT_EQ(model->normals[t.N[0]].y, 1.0f);
    EXPECT_EQ(t.N[1], -1);
    // One index serves both texture coordinate arrays, so the copy must add an entry to each to
    // keep them level.
    EXPECT_EQ(t.Te[1], 1);
    EXPECT_EQ(model->textureCoordinates[t.Te[1]].y, 0.75f);
    EXPECT_EQ(model->secondTextureCoordinates[t.Te[1]].x, 0.5f);
    // The plan's two colours and the one added here make three, so the copied colour lands at
    // index 3.
    EXPECT_EQ(t.C[2], static_cast<int32_t>(coloursBefore));
    EXPECT_EQ(model->colours[coloursBefore].alpha, 0.4f);
}
