#pragma once
// What surfaces ask of a model's land database: the ground triangles under
// a point of the x-z plane, with their heights there. The land database
// answers it; tests fake it.

#include <string>
#include <vector>

struct wsDxLandHit
{
    float height = 0.0f;     // y of the triangle at the point
    std::string surfaceName; // the surface (material) name of the triangle
};

class wsDxLandQuery
{
public:
    virtual ~wsDxLandQuery() = default;
    // Replaces hits with the triangles under (x, z), in the database's order.
    virtual void queryPoint(float x, float z, std::vector<wsDxLandHit>& hits) const = 0;
};
