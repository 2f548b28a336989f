#pragma once

class gaIContDriverLookUp;

// Backs a stuck computer car out: stuck (slow and pushing against something)
// in a forward gear or neutral, it asks for a lower gear, in mode 1 to turn
// back to the flow when the flow points away, else in mode 2 to back away
// from the obstacle; in reverse it counts steps until the car is free again,
// then asks for a higher gear. Gear requests last one step. The mode is the
// only state; it is shared by every car the module drives, as is the game's.
class gaIContRecovery
{
public:
    enum Mode
    {
        None = 0,
        TurnToFlow = 1,
        BackAway = 2,
    };

    static constexpr int kMostSteps = 90; // steps counted before giving up

    virtual ~gaIContRecovery() = default;

    // True when this step must only brake.
    bool update(gaIContDriverLookUp& lookUp);

    int getMode() const { return m_mode; }

private:
    int m_mode = None;
};
