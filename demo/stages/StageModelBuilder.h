#pragma once
// A source model of quads, each of one material of the stage's set
// (StageMaterials) coloured by it; meshes go under the groups the caller
// makes, and the model is saved in the stage models' version.

#include "core/geometry/geF3v.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StageDescription;
class moGroup;
class moModel;
class moNode;

class StageModelBuilder
{
public:
    // A model of no stage gets the plain roadside and land colours.
    explicit StageModelBuilder(const char* name, const StageDescription* stage = nullptr);
    ~StageModelBuilder();

    moModel& root() { return *m_model; }
    moGroup* group(moNode& parent, const char* name);

    // Corners in the order low side near, low side far, high side far, high
    // side near: facing up for floors.
    void quad(const geF3v (&corners)[4], int material, bool floor);
    // A quad whose triangles face the given way, whatever the order of its
    // corners around it.
    void facingQuad(const geF3v (&corners)[4], const geF3v& facing, int material);
    // An axis-aligned box seen from outside.
    void box(const geF3v& low, const geF3v& high, int material);
    // The material drawn in another colour.
    void recolour(int material, const float (&rgb)[3]);

    // The triangles added since the last mesh, as one mesh.
    void mesh(moNode& parent, const char* name);

    std::vector<std::uint8_t> write() const;
    // Writes the model to the file; false (said on the standard error) when it cannot.
    bool save(const std::string& path) const;

private:
    std::unique_ptr<moModel> m_model;
    std::int32_t m_meshStart = 0;
};
