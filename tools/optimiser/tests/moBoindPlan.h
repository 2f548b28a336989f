#pragma once
// Test helper: a source model whose "$boinds" mesh holds a plan of unit
// squares in x-z (each square two triangles with its own four corners, so
// only welding joins them), coloured per square.

#include "resources/tests/moTestModels.h"

#include <memory>
#include <vector>

namespace moBoindPlan
{
struct Square
{
    float x = 0.0f;
    float z = 0.0f;
    float red = 0.0f;
};

inline std::unique_ptr<moModel> planModel(const std::vector<Square>& squares, bool clockwise = false)
{
    auto root = std::make_unique<moModel>();
    root->setName("Root");
    for (const Square& s : squares)
    {
        const int first = root->positions.size();
        const int colour = static_cast<int>(root->colours.size());
        root->colours.push_back({s.red, 0.5f, 0.5f, 1.0f});
        // y is dropped by the builder
        for (const geF3v& p : {geF3v(s.x, 3, s.z), geF3v(s.x + 1, 3, s.z), geF3v(s.x + 1, 3, s.z + 1),
                               geF3v(s.x, 3, s.z + 1)})
            root->positions.append(p);
        const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& c : corners)
        {
            moTriangle t = clockwise ? moTest::triangle(first + c[0], first + c[2], first + c[1])
                                     : moTest::triangle(first + c[0], first + c[1], first + c[2]);
            t.C[0] = t.C[1] = t.C[2] = colour;
            root->Triangles.push_back(t);
        }
    }
    moNode* group = moTest::add<moGroup>(*root, "plan$boinds");
    moTest::addMesh(*group, "squares", 0, static_cast<int>(root->Triangles.size()));
    return root;
}
}
