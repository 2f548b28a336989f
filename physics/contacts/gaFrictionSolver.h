#pragma once
// The first contact solver of a sub-step: a Coulomb-style friction force
// for the first colliding contact of each pair of bodies, bounded by what
// stops the sliding within one game step. Every contact it handles is
// applied to its bodies and folded into their summaries; later contacts of
// a pair that already had friction are left out of both.

class gaContactFilter;
class gaContactRecord;
class gaContactSet;

class gaFrictionSolver
{
public:
    // Uses the set and the filter; threshold and step are not read.
    void solve(gaContactSet& set, gaContactFilter& filter, float threshold, float step);

    // The friction force and torque of one colliding contact into its
    // accumulators.
    static void addFriction(gaContactRecord& record);
};
