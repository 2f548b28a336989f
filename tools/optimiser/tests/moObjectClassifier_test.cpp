/*
 * Runs moObjectClassifier over small trees and checks where it inserts moObject nodes. Tags in
 * node names choose the nodes to wrap; the wrapper takes the wrapped node's place and name, and
 * carries an intrasort flag and a bounding sphere. The table test turns the changed tree into
 * indented text and compares it together with the log, and the second test reads the spheres.
 */
#include "tools/optimiser/moObjectClassifier.h"
#include "resources/source/moDumpOptions.h"
#include "resources/tests/moTestModels.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// Three positions per triangle, triangle t at x = 10 t.
std::unique_ptr<moModel> root(int triangles)
{
    auto model = std::make_unique<moModel>();
    model->setName("Root");
    for (int t = 0; t < triangles; ++t)
    {
        const float x = 10.0f * static_cast<float>(t);
        moTest::addPoint(model->positions, x, 0, 0);
        moTest::addPoint(model->positions, x + 3, 0, 0);
        moTest::addPoint(model->positions, x, 3, 0);
        model->Triangles.push_back(moTest::triangle(3 * t, 3 * t + 1, 3 * t + 2));
    }
    return model;
}

// One line per node: its kind as the dump names it (brief) and, for
// objects, the intrasort flag.
std::string shape(const moNode& node, int depth = 0)
{
    // Two spaces for each level, so a wrapped mesh shows as the same name twice, the second time
    // one level deeper.
    std::string text(static_cast<std::size_t>(depth) * 2, ' ');
    text += node.getName();
    if (const moObject* object = node.asObject())
        text += object->intrasort ? " (object, intrasort)" : " (object)";
    text += "\n";
    for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        text += shape(*child, depth + 1);
    return text;
}
} // namespace

TEST(moObjectClassifier, whichNodesBecomeObjects)
{
    struct Case
    {
        const char* what;
        std::function<void(moModel&)> build;
        std::string shape;
        std::string log;
    };
    const Case cases[] = {
        {"one object per mesh below $object",
         [](moModel& r) {
             // The group itself is not wrapped; its tag works on the meshes below it.
             moGroup* g = moTest::add<moGroup>(r, "Lamps$object");
             moTest::addMesh(*g, "A", 0, 1);
             moTest::addMesh(*g, "B", 1, 1);
             moTest::addMesh(*g, "C", 2, 1);
         },
         "Root\n  Lamps$object\n    A (object)\n      A\n    B (object)\n      B\n    C (object)\n      C\n", ""},
        {"a tagged mesh wraps itself, intrasort",
         [](moModel& r) { moTest::addMesh(r, "Glass$objects(intrasort)", 0, 1); },
         "Root\n  Glass$objects(intrasort) (object, intrasort)\n    Glass$objects(intrasort)\n", ""},
        {"intrasort tags are case-sensitive",
         [](moModel& r) { moTest::addMesh(r, "Glass$Object(Intrasort)", 0, 1); },
         "Root\n  Glass$Object(Intrasort) (object)\n    Glass$Object(Intrasort)\n", ""},
        {"a nested $object takes the outer one's value",
         [](moModel& r) {
             // The inner tag does not say intrasort, but the value of the outer one reaches the
             // mesh, which is wrapped once and not once for each tag.
             moGroup* g = moTest::add<moGroup>(r, "Out$object(intrasort)");
             moGroup* inner = moTest::add<moGroup>(*g, "In$object");
             moTest::addMesh(*inner, "M", 0, 1);
         },
         "Root\n  Out$object(intrasort)\n    In$object\n      M (object, intrasort)\n        M\n", ""},
        {"$singleobject wraps each direct child",
         [](moModel& r) {
             // Walls is wrapped as a whole, so its two meshes share one object, while Roof gets
             // its own.
             moGroup* s = moTest::add<moGroup>(r, "House$singleobject");
             moGroup* g = moTest::add<moGroup>(*s, "Walls");
             moTest::addMesh(*g, "North", 0, 1);
             moTest::addMesh(*g, "South", 1, 1);
             moTest::addMesh(*s, "Roof", 2, 1);
         },
         "Root\n  House$singleobject\n    Walls (object)\n      Walls\n        North\n        South\n"
         "    Roof (object)\n      Roof\n",
         ""},
        {"$2d meshes are intrasort whatever their names say",
         [](moModel& r) {
             // Neither name says intrasort; the flag comes from $2d alone.
             moGroup* g = moTest::add<moGroup>(r, "Trees$2d");
             moTest::addMesh(*g, "Fir", 0, 1);
         },
         "Root\n  Trees$2d\n    Fir (object, intrasort)\n      Fir\n", ""},
        {"below $object and $2d: wrapped twice and warned",
         [](moModel& r) {
             // Both tags act on the same mesh, so one object ends up directly inside another, the
             // plain one outside and the intrasort one inside, and the nesting is logged.
             moGroup* g = moTest::add<moGroup>(r, "Sign$object$2d");
             moTest::addMesh(*g, "Face", 0, 1);
         },
         "Root\n  Sign$object$2d\n    Face (object)\n      Face (object, intrasort)\n        Face\n",
         "THIS IS VERY BAD: moObject node [Face] has children which are moObjects:\n"
         "\tChild node has name [Face]\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<moModel> model = root(3);
        c.build(*model);
        // Opened after the tree is built, so an empty expected log means that the run itself wrote
        // nothing.
        enLogCapture log;
        moObjectClassifier().run(*model);
        EXPECT_EQ(shape(*model), c.shape);
        EXPECT_EQ(log.text(), c.log);
    }
}

TEST(moObjectClassifier, boundingSpheres)
{
    std::unique_ptr<moModel> model = root(2);
    moGroup* s = moTest::add<moGroup>(*model, "$singleobject");
    moTest::addMesh(*s, "One", 0, 1);
    moGroup* both = moTest::add<moGroup>(*s, "Both");
    moTest::addMesh(*both, "First", 0, 1);
    moTest::addMesh(*both, "Second", 1, 1);
    // The range begins past the model's two triangles but has size 0, so it names none.
    moTest::addMesh(*s, "Nothing", 2, 0);

    moObjectClassifier().run(*model);
    std::vector<const moObject*> objects;
    for (const moNode* child = s->getFirstChild(); child != nullptr; child = child->getNextSibling())
        objects.push_back(child->asObject());
    ASSERT_EQ(objects.size(), 3u);

    // One triangle: the mean of its corners and the farthest corner.
    EXPECT_EQ(objects[0]->centre, geF3v(1, 1, 0));
    // From (1, 1) to (3, 0) or (0, 3) the squared distance is 4 + 1 = 5; the corner at the origin
    // is nearer.
    EXPECT_FLOAT_EQ(objects[0]->radius, std::sqrt(5.0f));
    EXPECT_FLOAT_EQ(objects[0]->radiusSquared, 5.0f);
    // moOptimiser::cleanTree replaces an optimisable node that has one child by that child, so a
    // wrapper needs this mark to stay.
    EXPECT_FALSE(objects[0]->optimisable);
    // Two meshes share one sphere.
    EXPECT_EQ(objects[1]->centre, geF3v(6, 1, 0));
    EXPECT_FLOAT_EQ(objects[1]->radius, std::sqrt(50.0f));
    // No triangles: no sphere.
    EXPECT_EQ(objects[2]->centre, geF3v(0, 0, 0));
    EXPECT_EQ(objects[2]->radius, -1.0f);
    // The square of -1 is 1, so only the radius itself tells that an object has no sphere.
    EXPECT_EQ(objects[2]->radiusSquared, 1.0f);
}
