#pragma once
// The second contact solver: simultaneous collision impulses for every
// approaching contact, as a complementarity problem over the contacts'
// coupled normal velocities. Impulses that would create kinetic energy are
// undone, and the problem is solved again without its shallowest contacts
// until they no longer do. Dense: n² couplings for n approaching contacts.

#include "physics/contacts/gaContactProblem.h"

#include <vector>

class gaContactFilter;
class gaContactRecord;
class gaContactSet;

class gaCollisionSolver
{
public:
    // Impulses may raise the kinetic energy of their bodies by this factor.
    static constexpr float kEnergyGrowthLimit = 1.01f;

    // Uses the set only.
    void solve(gaContactSet& set, gaContactFilter& filter, float threshold, float step);

    // Whether impulses that took the energy from before to after must be
    // undone; an empty problem (0 to 0) needs no repair.
    static bool needsRepair(float before, float after);

    // Both bodies' responses to one contact's unit impulse, taken once per
    // contact while a problem is built.
    struct ContactResponse;

    gaCollisionSolver();
    ~gaCollisionSolver();
    gaCollisionSolver(const gaCollisionSolver&) = delete;
    gaCollisionSolver& operator=(const gaCollisionSolver&) = delete;

private:
    // Builds and solves the problem of the working list and applies it.
    void solveWorkingList();
    void applyImpulses(float sign);
    float energyOfWorkingList() const;

    gaContactProblem m_problem;
    float m_energyBefore = 0.0f;
    float m_energyAfter = 0.0f;
    std::vector<gaContactRecord*> m_working;
    std::vector<ContactResponse> m_responses; // one per working contact, while the problem is built
};
