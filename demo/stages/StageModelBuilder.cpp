/*
 * Collects quads as pairs of triangles in one model and cuts the growing triangle list into
 * meshes. The constructor first lays down the shared upward normal and the materials that the
 * triangles refer to by index. A caller then adds faces and calls mesh to claim those added since
 * the previous mesh, so faces still unclaimed when the model is written belong to no mesh.
 */
#include "demo/stages/StageModelBuilder.h"

#include "demo/files/DemoFiles.h"
#include "demo/stages/StageMaterials.h"
#include "resources/source/moGroup.h"
#include "resources/source/moGxmWriter.h"
#include "resources/source/moMaterial.h"
#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"

#include <utility>

namespace
{
constexpr int kStageModelVersion = 7;
// Both triangles share the diagonal from corner 0 to corner 2. The land's height lookup assumes
// this split, so another diagonal would part the drawn land from its heights.
constexpr std::int32_t kQuadTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
} // namespace

StageModelBuilder::StageModelBuilder(const char* name, const StageDescription* stage)
    : m_model(std::make_unique<moModel>())
{
    m_model->setName(name);
    m_model->normals.append(geF3v(0.0f, 1.0f, 0.0f));
    const std::array<StageColour, StageMaterials::kCount> colours = StageMaterials::colours(stage);
    // Materials and colours grow in step, so one number serves a triangle as both its M and its C.
    for (int m = 0; m < StageMaterials::kCount; ++m)
    {
        moMaterial material;
        material.name = StageMaterials::name(m).c_str();
        m_model->materials.push_back(material);
        const StageColour& c = colours[static_cast<std::size_t>(m)];
        m_model->colours.push_back({c.rgb[0], c.rgb[1], c.rgb[2], 1.0f});
    }
}

// Defined here, where moModel is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
StageModelBuilder::~StageModelBuilder() = default;

moGroup* StageModelBuilder::group(moNode& parent, const char* name)
{
    auto group = std::make_unique<moGroup>();
    group->setName(name);
    group->optimisable = false;
    return static_cast<moGroup*>(parent.appendChild(std::move(group)));
}

void StageModelBuilder::quad(const geF3v (&corners)[4], int material, bool floor)
{
    // Each quad appends its own four corners and shares none with its neighbours. With 8 positions
    // already stored, the triangles are 8, 9, 10 and 8, 10, 11.
    const auto first = static_cast<std::int32_t>(m_model->positions.size());
    for (const geF3v& corner : corners)
        m_model->positions.append(corner);
    for (const auto& shape : kQuadTriangles)
    {
        moTriangle triangle;
        for (int k = 0; k < 3; ++k)
        {
            triangle.V[k] = first + shape[k];
            triangle.C[k] = material;
            if (floor)
                triangle.N[k] = 0;
        }
        triangle.M = material;
        m_model->Triangles.push_back(triangle);
    }
}

// Only the sign of the dot product counts, so facing need not be of unit length. The normal comes
// from the first three corners, so the four should lie roughly in a plane. Reversing the corners
// also moves the diagonal to corners 1 and 3.
void StageModelBuilder::facingQuad(const geF3v (&corners)[4], const geF3v& facing, int material)
{
    const geF3v normal = cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (dot(normal, facing) >= 0.0f)
        quad(corners, material, false);
    else
        quad({corners[3], corners[2], corners[1], corners[0]}, material, false);
}

void StageModelBuilder::box(const geF3v& low, const geF3v& high, int material)
{
    const geF3v c[8] = {{low.x, low.y, low.z},   {high.x, low.y, low.z},   {high.x, high.y, low.z},
                        {low.x, high.y, low.z},  {low.x, low.y, high.z},   {high.x, low.y, high.z},
                        {high.x, high.y, high.z}, {low.x, high.y, high.z}};
    constexpr int kFaces[6][4] = {{3, 7, 6, 2}, {0, 1, 5, 4}, {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    const geF3v middle = (low + high) * 0.5f;
    for (const auto& face : kFaces)
    {
        // The way from the box's middle to the face's centre points outwards, so the corner order
        // in kFaces need not be consistent. For a box from 0 to 2 on each axis, the top gives (1,
        // 2, 1) - (1, 1, 1) = (0, 1, 0).
        const geF3v q[4] = {c[face[0]], c[face[1]], c[face[2]], c[face[3]]};
        facingQuad({q[0], q[1], q[2], q[3]}, (q[0] + q[1] + q[2] + q[3]) * 0.25f - middle, material);
    }
}

// Triangles hold the colour's index, so this also changes faces added earlier. The material's
// name, and the surface in it, stay as they were.
void StageModelBuilder::recolour(int material, const float (&rgb)[3])
{
    m_model->colours[static_cast<std::size_t>(material)] = {rgb[0], rgb[1], rgb[2], 1.0f};
}

void StageModelBuilder::mesh(moNode& parent, const char* name)
{
    auto mesh = std::make_unique<moMesh>();
    mesh->setName(name);
    mesh->Index = m_meshStart;
    mesh->Size = static_cast<std::int32_t>(m_model->Triangles.size()) - m_meshStart;
    mesh->optimisable = false;
    // Moved only after Size is taken. After one box of 12 triangles the mesh has Index 0 and Size
    // 12, and the next one starts at 12.
    m_meshStart = static_cast<std::int32_t>(m_model->Triangles.size());
    parent.appendChild(std::move(mesh));
}

std::vector<std::uint8_t> StageModelBuilder::write() const
{
    return moGxmWriter::write(*m_model, kStageModelVersion);
}

bool StageModelBuilder::save(const std::string& path) const
{
    const std::vector<std::uint8_t> bytes = write();
    return writeDemoFile(path, bytes.data(), bytes.size());
}
