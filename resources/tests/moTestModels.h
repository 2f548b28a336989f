/*
 * Builds the inputs that model tests need, on two separate paths. The free functions assemble a
 * moNode tree in memory, where each new node is handed to its parent and the caller gets back a
 * plain pointer for further changes. Bytes instead writes the fields of a record one after another
 * and checks nothing, so a test can also produce counts that do not match what follows. names
 * flattens a tree into a list, and fullModel combines the helpers into a model whose indices stay
 * within its own arrays.
 */
#pragma once
// Test helpers for source-model trees: nodes made in one line, a raw byte
// builder for hand-made ".gxm" records, and a small complete model.

#include "resources/source/moBoind.h"
#include "resources/source/moGroup.h"
#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"
#include "resources/source/moObject.h"
#include "resources/source/moSortPlane.h"
#include "resources/source/moSwitch.h"
#include "resources/source/moSwitchCase.h"
#include "resources/source/moUnknown.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace moTest
{
// The parent takes ownership, so the returned pointer must not be deleted; the cast relies on
// appendChild returning the node it was given.
template <class Node>
Node* add(moNode& parent, const std::string& name)
{
    auto node = std::make_unique<Node>();
    node->setName(name);
    return static_cast<Node*>(parent.appendChild(std::move(node)));
}

// The callers below pass the first triangle as index and the number of triangles as size.
inline moMesh* addMesh(moNode& parent, const std::string& name, int index, int size)
{
    moMesh* mesh = add<moMesh>(parent, name);
    mesh->Index = index;
    mesh->Size = size;
    return mesh;
}

// Sets the corners only; the other fields keep moTriangle's defaults until the caller fills them.
inline moTriangle triangle(int v0, int v1, int v2)
{
    moTriangle t;
    t.V[0] = v0;
    t.V[1] = v1;
    t.V[2] = v2;
    return t;
}

inline void addPoint(geF3vArray& points, float x, float y, float z)
{
    points.append(geF3v(x, y, z));
}

// One mesh "big" of triangles that share no corner: 3 x count distinct positions.
inline void addSeparateTriangles(moModel& root, int count)
{
    // Indices count from 0, so root must start without positions or triangles; a count of 2 gives
    // x from 0 to 5 and the triangles 0 1 2 and 3 4 5.
    for (int i = 0; i < 3 * count; ++i)
        root.positions.append({static_cast<float>(i), 1.0f, 0.0f});
    for (int i = 0; i < count; ++i)
        root.Triangles.push_back(triangle(3 * i, 3 * i + 1, 3 * i + 2));
    addMesh(root, "big", 0, count);
}

// Names of the nodes in depth-first order, to compare whole trees.
inline void collectNames(const moNode& node, std::vector<std::string>& names)
{
    // A parent comes before its children, so fullModel gives Full, Body, Left, Right.
    names.push_back(node.getName());
    for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        collectNames(*child, names);
}

inline std::vector<std::string> names(const moNode& node)
{
    std::vector<std::string> result;
    collectNames(node, result);
    return result;
}

// Little-endian fields appended in order.
struct Bytes
{
    std::vector<std::uint8_t> data;

    Bytes& i8(int v)
    {
        // Keeps the low 8 bits, so -1 is stored as 0xFF.
        data.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Bytes& i16(int v)
    {
        i8(v & 0xFF);
        return i8((v >> 8) & 0xFF);
    }
    // The wide parameter takes signed and unsigned 32-bit values alike; higher bits are dropped,
    // so -1 and 0xFFFFFFFF write the same four bytes.
    Bytes& i32(std::int64_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int s = 0; s < 32; s += 8)
            i8(static_cast<int>((u >> s) & 0xFF));
        return *this;
    }
    Bytes& f32(float v) { return i32(std::bit_cast<std::uint32_t>(v)); }
    Bytes& text(const std::string& s)
    {
        // A 16-bit length, then the characters without a closing zero: "ab" becomes 02 00 61 62.
        i16(static_cast<int>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // A model header and the seven counts of its body.
    Bytes& modelHeader(int version, int children, std::int64_t frames, std::int64_t colours,
                       std::int64_t materials, std::int64_t normals, std::int64_t texture,
                       std::int64_t triangles, std::int64_t vertices)
    {
        // Four bytes here and seven counts of four bytes each make 32 in total.
        i8(2).i8(version).i16(children);
        for (std::int64_t c : {frames, colours, materials, normals, texture, triangles, vertices})
            i32(c);
        return *this;
    }
};

// A model with every array filled: two frames, a colour, two materials,
// normals, texture coordinates, three triangles over four positions, and
// a group holding two meshes.
inline std::unique_ptr<moModel> fullModel()
{
    auto model = std::make_unique<moModel>();
    model->setName("Full");
    for (int f = 0; f < 2; ++f)
    {
        // A frame has four points, as many as the model has positions, and frame f lies at y = f.
        geF3vArray frame;
        for (int v = 0; v < 4; ++v)
            addPoint(frame, static_cast<float>(v), static_cast<float>(f), 1.0f);
        model->Animation.push_back(frame);
    }
    model->colours.push_back({1.0f, 0.5f, 0.25f, 1.0f});
    moMaterial wood;
    wood.name = "wood$clamp(u)$mip(0.5)";
    wood.parseTags();
    wood.layerUsed[0] = true;
    wood.layers[0].textureName = "wood.tga";
    moMaterial glass;
    glass.name = "glass$alphatest(1)";
    glass.parseTags();
    glass.layerUsed[0] = glass.layerUsed[1] = true;
    glass.layers[0].flagA = true;
    glass.layers[1].flagB = true;
    glass.layers[0].textureName = "glass.tga";
    glass.layers[1].textureName = "env.tga";
    model->materials = {wood, glass};
    addPoint(model->normals, 0.0f, 0.0f, 1.0f);
    addPoint(model->textureCoordinates, 0.5f, 0.25f, 0.0f);
    for (int v = 0; v < 4; ++v)
        addPoint(model->positions, static_cast<float>(v), 0.0f, static_cast<float>(v % 2));
    for (int t = 0; t < 3; ++t)
    {
        // Gives 0 1 2, 1 2 3 and 2 3 0; the remainder keeps the last corner inside the four
        // positions.
        moTriangle tri = triangle(t, t + 1, (t + 2) % 4);
        tri.C[0] = tri.C[1] = tri.C[2] = 0;
        tri.M = t % 2;
        tri.Te[0] = tri.Te[1] = tri.Te[2] = 0;
        tri.N[0] = tri.N[1] = tri.N[2] = 0;
        model->Triangles.push_back(tri);
    }
    moGroup* group = add<moGroup>(*model, "Body");
    // Left takes triangles 0 and 1 and Right takes triangle 2, so together they cover all three.
    addMesh(*group, "Left", 0, 2);
    addMesh(*group, "Right", 2, 1);
    return model;
}
} // namespace moTest
