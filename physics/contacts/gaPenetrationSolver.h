#pragma once
// The last contact solver: moves interpenetrating movable bodies apart
// along the contact normals, all contacts at once, as a complementarity
// problem over the coupled separations. Each body moves by no more than
// its contact's depth. Dense: n(n+1)/2 couplings for n contacts.

#include "physics/contacts/gaContactProblem.h"

#include <vector>

class gaContactFilter;
class gaContactRecord;
class gaContactSet;

class gaPenetrationSolver
{
public:
    // Added to every self coupling, so the correction falls a little short
    // of the depth and a pair of contacts never makes the problem singular.
    static constexpr float kSoftening = 0.1f;

    // Uses the set only.
    void solve(gaContactSet& set, gaContactFilter& filter, float threshold, float step);

private:
    gaContactProblem m_problem;
    std::vector<gaContactRecord*> m_working;
};
