#pragma once
// What the car keeps about its chassis besides the rigid body: the
// aerodynamic parameters, the drag from its collision hull and its water
// contact. Turns the description into the body's mass, inertia, gravity and
// centre of gravity, places the body and scales its speed after hard
// impacts. The rigid body itself belongs to the car.

#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"

#include <vector>

class gaCar;
class gaRigidBody;
struct gaVehicleDescription;

class gaVehicleBody
{
public:
    static constexpr float kOneTwelfth = 0.083333336f;

    explicit gaVehicleBody(gaRigidBody& body) : m_body(body) {}

    // Mass, inertia, gravity, surface and centre of gravity from the
    // description; the rigid body is reset first.
    void init();
    // TotalMass less the four unsprung masses (kg).
    float sprungMass() const { return sprungMassOf(*description); }
    // Body-space diagonal inertia (kg·m²).
    geF3v inertia() const { return inertiaOf(*description); }
    static float sprungMassOf(const gaVehicleDescription& description);
    static geF3v inertiaOf(const gaVehicleDescription& description);
    // Position and orientation from the transform, at rest, awake.
    void setTransform(const geF44m& transform);
    // Velocity × factor; momentum follows.
    void scaleVelocity(float factor);
    // Drag of the collision hull; zero without one.
    void updateDrag();
    // The waterline of the hull under the nearest water plane, if any.
    void updateWater();

    gaRigidBody& rigidBody() { return m_body; }
    const gaRigidBody& rigidBody() const { return m_body; }

    gaCar* vehicle = nullptr;
    const gaVehicleDescription* description = nullptr;
    float aerodynamicDragCoeff = 0.0f;
    geF3v dragForce;  // N, not part of the force sum
    geF3v dragTorque; // N·m
    float minDownForceSpeed = 0.0f; // m/s
    float maxDownForceSpeed = 0.0f; // m/s
    float downForceCoeff = 0.0f;
    bool inWater = false;
    std::vector<geF3v> waterlinePoints;
    std::vector<geF3v> waterlineVelocities; // mirrored at the surface when sinking
    geF3v waterNormal;

private:
    gaRigidBody& m_body;
};
