#pragma once

#include "core/geometry/geF3v.h"
#include "game/drivers/control/gaIContLookAheadWalk.h"
#include "game/drivers/control/gaIContPedals.h"
#include "game/drivers/control/gaIContRecovery.h"
#include "game/drivers/control/gaIContSpeed.h"
#include "game/drivers/control/gaIContSteering.h"

#include <optional>
#include <vector>

class gaIContDriverLookUp;

// The control law of the computer drivers, one instance for all cars: for
// one car's look-up it walks a chain of points ahead along the flow
// direction grid, steers toward the near flow, picks a target speed from how
// much the far flow turns and how the ground ahead changes slope, sets
// throttle and brake from it, and writes them into the car's controller. A
// finished, held or stuck car gets fixed pedals instead. At most
// kPointCapacity pairs of flow samples and one landscape query per recorded
// point each step (none when the points are too few to judge a crest).
class gaIContDriver
{
public:
    static constexpr int kPointCapacity = gaIContLookAheadWalk::kPointCapacity;
    static constexpr float kHeldAccelerator = 8.0f; // the grid hold's engine-drag input

    gaIContDriver();

    // One control step for one car.
    void update(gaIContDriverLookUp& lookUp);
    // One control step for each of two cars, with the same results as
    // first's then second's: their look-ahead chains are walked side by side.
    void update(gaIContDriverLookUp& first, gaIContDriverLookUp& second);
    // The chain of look-ahead points: the recorded ones into path (with
    // ground heights when there are at least gaIContSpeed::kCrestPoints of
    // them, else with their own), the normalised far and near flow sums out.
    void lookAhead(gaIContDriverLookUp& lookUp, std::vector<geF3v>& path, geF3v& farDirection,
                   geF3v& nearDirection) const;

    // What the last step wrote (steering: the last computed, for any car).
    float getSteering() const { return m_steering; }
    float getAccelerator() const { return m_accelerator; }
    float getBrake() const { return m_brake; }
    const std::vector<geF3v>& getPath() const { return m_path; }
    const gaIContRecovery& getRecovery() const { return m_recovery; }

private:
    struct Pedals
    {
        float accelerator;
        float brake;
    };

    // The fixed pedals of a finished, held or stuck car; none for a car
    // driven this step.
    std::optional<Pedals> fixedPedals(gaIContDriverLookUp& lookUp);
    // The rest of a car's step once its chain is walked (none when fixed):
    // steering, pedals and the controls written.
    void complete(gaIContDriverLookUp& lookUp, const std::optional<Pedals>& fixed,
                  const std::optional<gaIContLookAheadWalk>& walk, const std::vector<geF3v>& path);

    gaIContPedals m_pedals;
    gaIContSpeed m_speed;
    gaIContSteering m_steeringLaw;
    gaIContRecovery m_recovery;
    float m_steering = 0.0f;
    float m_accelerator = 0.0f;
    float m_brake = 0.0f;
    std::vector<geF3v> m_path; // the last driven car's recorded points, kept between steps
    std::vector<geF3v> m_pairedPath; // the first car's of a pair, kept for its capacity
};
